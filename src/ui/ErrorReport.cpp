/*
 * Reports error messages as error dialogs on the UI thread, or logs them when no form is active.
 * Between SegurarRelatorios and LiberarRelatorios, messages are collected instead, then shown in
 * the order they were collected. Every step runs through Queue on the UI thread, the only thread
 * that touches the shared state.
 */
#include "ui/ErrorReport.h"

#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/UiThread.h"

#include <QStringList>
#include <QtDebug>

#include <utility>

namespace {

// Touched on the UI thread only.
struct TRelatorios {
    bool segurados = false;
    QStringList pendentes;
};

TRelatorios& Relatorios()
{
    static TRelatorios relatorios;
    return relatorios;
}

void Mostrar(const QString& Mensagem)
{
    if (ActiveForm())
        ShowMessageDialog(Mensagem, mtError, mbOK);
    else
        qCritical().noquote() << Mensagem;
}

} // namespace

void ReportarErro(const QString& Mensagem)
{
    Queue([Mensagem] {
        if (Relatorios().segurados)
            Relatorios().pendentes.append(Mensagem);
        else
            Mostrar(Mensagem);
    });
}

void SegurarRelatorios()
{
    Queue([] { Relatorios().segurados = true; });
}

void LiberarRelatorios()
{
    Queue([] {
        TRelatorios& r = Relatorios();
        r.segurados = false;
        // The list is emptied before showing, so a report made while showing goes into a fresh
        // list.
        const QStringList pendentes = std::exchange(r.pendentes, {});
        for (const QString& mensagem : pendentes)
            Mostrar(mensagem);
    });
}
