/*
 * Collects what a synchronisation run did. A thread-local pointer names the summary the running
 * thread fills. TEscopo installs it and puts the previous one back. The static Enviado, Recebido
 * and Conflito add to it, or do nothing when no scope is open.
 */
#include "sync/ResumoSincronizacao.h"

namespace {

// Each run has its own thread, so the summary being filled is the thread's.
thread_local TResumoSincronizacao* gResumoAtual = nullptr;

} // namespace

QString TPendenciaSinc::Texto() const
{
    // For example "Item «Parafuso» da OS 42 (não enviado): " followed by the reason.
    return Descricao + (Recebimento ? QStringLiteral(" (não recebido): ") : QStringLiteral(" (não enviado): ")) +
           Motivo;
}

void TResumoSincronizacao::setInterrompida(const QString& Motivo, const TAguardandoEnvio& Aguardando)
{
    FConcluida = false;
    FMotivo = Motivo;
    FAguardando = Aguardando;
}

QString TResumoSincronizacao::TextoInterrupcao() const
{
    return FConcluida ? QString() : QStringLiteral("A sincronização não terminou: ") + FMotivo;
}

QStringList TResumoSincronizacao::Linhas() const
{
    // What waits comes first, and only for a run that did not reach its end.
    QStringList linhas = FConcluida ? QStringList() : FAguardando.Linhas();
    linhas << FConflitos;
    for (const TPendenciaSinc& p : FPendencias)
        linhas << p.Texto();
    return linhas;
}

void TResumoSincronizacao::Enviado(TTipoRegistroSinc Tipo, const QString& Uuid)
{
    if (!gResumoAtual)
        return;
    ++gResumoAtual->FContagens[size_t(Tipo)].Enviados;
    gResumoAtual->FEnviados[size_t(Tipo)].insert(Uuid);
}

void TResumoSincronizacao::Recebido(TTipoRegistroSinc Tipo, const QString& Uuid)
{
    // A uuid of the same kind that this thread's run sent is not counted again.
    if (gResumoAtual && !gResumoAtual->FEnviados[size_t(Tipo)].contains(Uuid))
        ++gResumoAtual->FContagens[size_t(Tipo)].Recebidos;
}

void TResumoSincronizacao::Conflito(const QString& Texto)
{
    if (gResumoAtual && !gResumoAtual->FConflitos.contains(Texto))
        gResumoAtual->FConflitos << Texto;
}

TResumoSincronizacao::TEscopo::TEscopo(TResumoSincronizacao& Resumo) : FAnterior(gResumoAtual)
{
    gResumoAtual = &Resumo;
}

TResumoSincronizacao::TEscopo::~TEscopo()
{
    gResumoAtual = FAnterior;
}
