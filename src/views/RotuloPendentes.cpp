/*
 * Counts pending changes on a worker thread and shows the result as a pill-shaped label. Atualizar
 * starts a count or, while one runs, marks that another must follow. Contado then either starts
 * that next count or shows the result.
 */
#include "views/RotuloPendentes.h"

#include "controllers/AlteracoesPendentesController.h"
#include "ui/AppStyle.h"

#include <QtConcurrent/QtConcurrentRun>

TRotuloPendentes::TRotuloPendentes(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblAlteracoesPendentes"));
    setTextFormat(Qt::PlainText);
    setFont(AppFont(12));
    setAlignment(Qt::AlignCenter);
    // A pill in the warning tone; the bottom margin keeps it off whatever comes under it.
    setStyleSheet(QStringLiteral("QLabel { color: #8A5A00; background: #FFF1D0; border-radius: 10px; "
                                 "padding: 2px 12px; margin-bottom: 6px; }"));
    hide();
    connect(&m_contagem, &QFutureWatcher<int>::finished, this, &TRotuloPendentes::Contado);
}

TRotuloPendentes::~TRotuloPendentes()
{
    m_contagem.waitForFinished();
}

QString TRotuloPendentes::Texto(int Pendentes)
{
    if (Pendentes <= 0)
        return {};
    if (Pendentes == 1)
        return QStringLiteral("1 alteração não enviada");
    // For example, 3 gives "3 alterações não enviadas". A zero or negative count gives empty text,
    // which Contado turns into a hidden label.
    return QStringLiteral("%1 alterações não enviadas").arg(Pendentes);
}

void TRotuloPendentes::Atualizar(int EmpresaID, const QString& FuncionarioUUID)
{
    m_empresa = EmpresaID;
    m_funcionario = FuncionarioUUID;
    if (m_contando) {
        m_deNovo = true;
        return;
    }
    Contar();
}

void TRotuloPendentes::Contar()
{
    m_contando = true;
    m_deNovo = false;
    // The company and employee are copied into the task, so the worker never reads members that a
    // later Atualizar may change.
    m_contagem.setFuture(QtConcurrent::run([empresa = m_empresa, funcionario = m_funcionario] {
        return TAlteracoesPendentesController::GetCount(empresa, funcionario);
    }));
}

void TRotuloPendentes::Contado()
{
    // A result made stale by a later Atualizar is discarded, and a new count starts with the
    // latest values. m_contando stays true throughout.
    if (m_deNovo) {
        Contar();
        return;
    }
    m_contando = false;
    const QString texto = Texto(m_contagem.result());
    setText(texto);
    setVisible(!texto.isEmpty());
}
