#include "app/Application.h"

#include "db/Tdm.h"
#include "ui/AppStyle.h"
#include "ui/ErrorReport.h"
#include "views/ShellResources.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

void InicializarAplicacao()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));
    InstallAppStyle();
    // Qt's own dialogs and menus (the file dialog, an edit's context menu) in Portuguese too.
    auto* traducao = new QTranslator(QCoreApplication::instance());
    if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducao);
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
