/*
 * Turns the server's answer to one uploaded record into local effects. Records deleted or
 * reassigned on the server are removed and noted in the run's summary. Other outcomes are handed
 * to the caller's Confirmar, and ConfirmarNoDispositivo is the usual Confirmar, wrapping
 * ConfirmarEnvio in one local transaction.
 */
#include "sync/DesfechoEnvio.h"

#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "sync/AlteracoesLocais.h"
#include "sync/HistoricoSinc.h"
#include "sync/ResumoSincronizacao.h"
#include "sync/RetiradaOrdem.h"

void AplicarDesfecho(const TEnvioTabela& Envio, const TRegistroLocal& Registro, const TResultadoEnvio& Resultado,
                     const TTextosDesfecho& Textos, const std::function<void(const TResultadoEnvio&)>& Confirmar)
{
    const bool excluido = Resultado.Desfecho == TResultadoEnvio::TDesfecho::ExcluidoNoServidor;
    if (excluido || Resultado.Desfecho == TResultadoEnvio::TDesfecho::Reatribuido) {
        // The deletion, or the new owner, wins; what the technician changed is kept in the server's
        // history. An order takes its items and attachments with it, their unsent changes too.
        const QString motivo = excluido ? MotivoHistorico::Excluida : MotivoHistorico::Reatribuida;
        // An order leaves through RetirarOrdemDoDispositivo with its children, and that call is
        // handed the outcome. So no summary line is written here.
        if (Envio.Ordem) {
            RetirarOrdemDoDispositivo(Registro.Uuid, motivo,
                                      excluido ? DesfechoConflito::ExcluidaNoEscritorio : DesfechoConflito::Reatribuida,
                                      Envio.Autoria);
            return;
        }
        // The device's version is saved before the delete, because the delete loses its values.
        GuardarVersaoDoDispositivo(Envio, Registro, motivo);
        dm->conexao.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :uuid").arg(Envio.Tabela.Nome, Envio.Tabela.Chave),
                         {{QStringLiteral("uuid"), Registro.Uuid}});
        TResumoSincronizacao::Conflito(excluido ? Textos.Excluido : Textos.Reatribuido);
        return;
    }
    // Confirmar runs for Gravado and Conflito alike; only Conflito adds a summary line.
    Confirmar(Resultado);
    if (Resultado.Desfecho == TResultadoEnvio::TDesfecho::Conflito)
        TResumoSincronizacao::Conflito(Textos.Alterado);
}

void ConfirmarNoDispositivo(const TTabelaSincronizada& Tabela, const QString& Uuid, const TResultadoEnvio& Resultado)
{
    TTransacaoLocal transacao(dm->conexao);
    ConfirmarEnvio(Tabela, Uuid, Resultado.Versao, Resultado.DoServidor);
    transacao.Confirmar();
}
