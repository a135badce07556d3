/*
 * Sets up the Qt application once per TApplication: the name, the version from TARVIK_VERSION, the
 * Portuguese locale, the style, the shell resources, the window icon, and ReportarErro as Tdm's
 * error callback. notify catches any exception thrown while an event is delivered, reports it and
 * returns false, so the event loop goes on.
 */
#include "app/Application.h"

#include "app/IdiomaDoPrograma.h"
#include "db/Tdm.h"
#include "ui/AppStyle.h"
#include "ui/ErrorReport.h"
#include "views/ShellResources.h"

#include <QIcon>

#include <exception>

void InicializarAplicacao()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    AplicarIdiomaDoPrograma();
    InstallAppStyle();
    InitShellResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/logo.svg")));
    Tdm::SetErrorReport(&ReportarErro);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    InicializarAplicacao();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportarErro(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportarErro(QStringLiteral("Erro desconhecido"));
    }
    return false;
}
