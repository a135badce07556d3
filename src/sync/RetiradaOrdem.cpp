/*
 * Takes an order off the device. Its unsent rows (Indic_Sync = 0), and those of each child table,
 * are first copied to the server's history. Then the order is deleted and, if anything was copied,
 * the summary gets a conflict line naming it.
 */
#include "sync/RetiradaOrdem.h"

#include "db/Tdm.h"
#include "sync/AlteracoesLocais.h"
#include "sync/HistoricoSinc.h"
#include "sync/ResumoSincronizacao.h"
#include "sync/RotulosSinc.h"

namespace {

// The records of the table that the device changed and did not send, as the selection names them.
// Returns how many went to the history.
int GuardarNaoEnviados(const TTabelaSincronizada& Tabela, const QString& Selecao, const QString& OrdemUuid,
                       const QString& Motivo, const SqlParams& Autoria)
{
    // The selection must bind :ordem_uuid.
    const TMemTable linhas = dm->conexao.query(Selecao, {{QStringLiteral("ordem_uuid"), OrdemUuid}});
    // Only the table and the authorship are filled; the other parts of the upload stay empty.
    const TEnvioTabela envio{Tabela, {}, {}, {}, Autoria};
    for (int i = 0; i < linhas.rowCount(); ++i)
        GuardarVersaoDoDispositivo(envio, RegistroDaLinha(Tabela, linhas, i), Motivo);
    return linhas.rowCount();
}

} // namespace

void RetirarOrdemDoDispositivo(const QString& OrdemUuid, const QString& Motivo, const QString& Desfecho,
                               const SqlParams& Autoria)
{
    // Read before the delete, because the label is built after it.
    const TMemTable ordem =
        dm->conexao.query(QStringLiteral("SELECT id, descricao FROM ordem_servico WHERE ordem_uuid = :ordem_uuid"),
                          {{QStringLiteral("ordem_uuid"), OrdemUuid}});
    if (ordem.isEmpty())
        return;
    int guardados = GuardarNaoEnviados(
        TabelaOrdens(), QStringLiteral("SELECT * FROM ordem_servico WHERE ordem_uuid = :ordem_uuid AND Indic_Sync = 0"),
        OrdemUuid, Motivo, Autoria);
    for (const TTabelaSincronizada* filha : TabelasFilhasDaOrdem())
        guardados += GuardarNaoEnviados(
            *filha, QStringLiteral("SELECT * FROM %1 WHERE ordem_uuid = :ordem_uuid AND Indic_Sync = 0").arg(filha->Nome),
            OrdemUuid, Motivo, Autoria);
    // Its children go with it (the local foreign keys cascade).
    dm->conexao.exec(QStringLiteral("DELETE FROM ordem_servico WHERE ordem_uuid = :ordem_uuid"),
                     {{QStringLiteral("ordem_uuid"), OrdemUuid}});
    // An order with nothing unsent leaves without a line. Otherwise the line is, for example, "OS
    // 42" followed by Desfecho.
    if (guardados > 0)
        TResumoSincronizacao::Conflito(
            RotuloOrdem(ordem.asInteger(0, QStringLiteral("id")), ordem.asString(0, QStringLiteral("descricao"))) +
            Desfecho);
}
