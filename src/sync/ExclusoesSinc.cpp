/*
 * Carries deletions in both directions through the sinc_exclusoes logs. Excluir moves a local row
 * into the local log. Enviar replays each logged deletion as a DELETE on the server and drops it
 * from the log once that succeeds. Receber downloads the server's log entries since Marca, plus
 * those still waiting. It retires orders through RetirarOrdemDoDispositivo and other records
 * through RetirarRegistro, which first saves any unsent local change to the server's history. Both
 * directions run under a TIsolamentoSinc keyed on the log's name, so one refused deletion waits
 * while the others proceed.
 */
#include "sync/ExclusoesSinc.h"

#include "db/DateTimeUtil.h"
#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "models/PendenciasSincModel.h"
#include "sync/AlteracoesLocais.h"
#include "sync/HistoricoSinc.h"
#include "sync/IsolamentoSinc.h"
#include "sync/ResumoSincronizacao.h"
#include "sync/RetiradaOrdem.h"
#include "sync/RotulosSinc.h"

namespace {

// Both directions use this name, which keys their waiting lists apart by direction.
const QString kLog = QStringLiteral("sinc_exclusoes");

// This is a linear search. A name matching no synchronised table gives nullptr, and both callers
// skip it.
const TTabelaSincronizada* TabelaDeNome(const QString& Nome)
{
    for (const TTabelaSincronizada* t : TabelasSincronizadas())
        if (t->Nome == Nome)
            return t;
    return nullptr;
}

QString Falha(const QString& Prefixo, const std::exception& e)
{
    return Prefixo + QString::fromUtf8(e.what());
}

// How the technician's list names a deleted child of an order, from its local row when there is one.
QString Rotulo(const TTabelaSincronizada& Tabela, const TMemTable& Linha, const QString& OrdemUuid)
{
    // When the table is empty, as Enviar passes it, every column reads as null, so the label gets
    // an empty description and id 0.
    const auto coluna = [&](const QString& nome) { return Linha.isEmpty() ? QVariant() : Linha.value(0, nome); };
    const QString descricao = coluna(QStringLiteral("descricao")).toString();
    // Tables are compared by address, so only the objects returned by these accessors match. Any
    // other table is labelled as an attachment.
    if (&Tabela == &TabelaItens())
        return RotuloItem(descricao, OrdemUuid);
    if (&Tabela == &TabelaRespostasChecklist())
        return RotuloResposta(coluna(QStringLiteral("item_id")).toInt(), OrdemUuid);
    if (&Tabela == &TabelaValoresCampos())
        return RotuloValorCampo(coluna(QStringLiteral("campo_id")).toInt(), OrdemUuid);
    return RotuloAnexo(descricao, 0, OrdemUuid);
}

// A record the server deleted leaves the device; the technician's unsent change to it goes to the
// server's history first, and the summary names it.
void RetirarRegistro(const TTabelaSincronizada& Tabela, const QString& Uuid, const SqlParams& Autoria)
{
    // Only an unsent local row (Indic_Sync = 0) is worth keeping. A synced row, or a missing one,
    // is simply deleted below.
    const TMemTable linha = dm->conexao.query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = :uuid AND Indic_Sync = 0").arg(Tabela.Nome, Tabela.Chave),
        {{QStringLiteral("uuid"), Uuid}});
    if (!linha.isEmpty()) {
        // Only the table and the authorship are filled in, since saving the device's version needs
        // nothing else.
        const TEnvioTabela envio{Tabela, {}, {}, {}, Autoria};
        // The history write on the server comes first. If it raises, nothing local has been
        // deleted yet, so the row is still there for the next run.
        GuardarVersaoDoDispositivo(envio, RegistroDaLinha(Tabela, linha, 0), MotivoHistorico::Excluida);
        TResumoSincronizacao::Conflito(Rotulo(Tabela, linha, linha.asString(0, QStringLiteral("ordem_uuid"))) +
                                       DesfechoConflito::ExcluidoNoEscritorio);
    }
    // The row and any device deletion of it still waiting in the local log go together. The server
    // no longer holds the record, so there is nothing left to send.
    TTransacaoLocal transacao(dm->conexao);
    dm->conexao.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :uuid").arg(Tabela.Nome, Tabela.Chave),
                     {{QStringLiteral("uuid"), Uuid}});
    dm->conexao.exec(QStringLiteral("DELETE FROM sinc_exclusoes WHERE tabela = :tabela AND registro_uuid = :uuid"),
                     {{QStringLiteral("tabela"), Tabela.Nome}, {QStringLiteral("uuid"), Uuid}});
    transacao.Confirmar();
}

} // namespace

// The row's ordem_uuid and versao_servidor are copied into the log, then the row is deleted, all
// in one transaction. If the row does not exist, the SELECT inserts nothing and the DELETE removes
// nothing.
void TExclusoesSinc::Excluir(const TTabelaSincronizada& Tabela, const QString& Uuid)
{
    TTransacaoLocal transacao(dm->conexao);
    dm->conexao.exec(QStringLiteral("INSERT OR REPLACE INTO sinc_exclusoes (tabela, registro_uuid, ordem_uuid, "
                                    "versao_servidor) SELECT :tabela, %2, ordem_uuid, versao_servidor FROM %1 "
                                    "WHERE %2 = :uuid")
                         .arg(Tabela.Nome, Tabela.Chave),
                     {{QStringLiteral("tabela"), Tabela.Nome}, {QStringLiteral("uuid"), Uuid}});
    dm->conexao.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :uuid").arg(Tabela.Nome, Tabela.Chave),
                     {{QStringLiteral("uuid"), Uuid}});
    transacao.Confirmar();
}

bool TExclusoesSinc::ExclusaoPendente(const TTabelaSincronizada& Tabela, const QString& Uuid)
{
    // This is true when at least one log entry matches the table and uuid.
    return !dm->conexao
                .query(QStringLiteral("SELECT 1 FROM sinc_exclusoes WHERE tabela = :tabela AND registro_uuid = :uuid"),
                       {{QStringLiteral("tabela"), Tabela.Nome}, {QStringLiteral("uuid"), Uuid}})
                .isEmpty();
}

bool TExclusoesSinc::Enviar(const QString& TecnicoUUID, const TNotificaCallback& Notifica)
{
    TIsolamentoSinc isolamento(kLog, TPendenciasSincModel::Envio, TTipoRegistroSinc::Item, TecnicoUUID, Notifica);
    try {
        // The technician's own deletions: of the technician's orders, or of orders no longer on the device.
        const TMemTable exclusoes = dm->conexao.query(
            QStringLiteral("SELECT e.tabela, e.registro_uuid, e.ordem_uuid FROM sinc_exclusoes e LEFT JOIN "
                           "ordem_servico o ON o.ordem_uuid = e.ordem_uuid WHERE o.ordem_uuid IS NULL OR "
                           "o.tecnico_uuid = :tec"),
            {{QStringLiteral("tec"), TecnicoUUID}});
        for (int i = 0; i < exclusoes.rowCount(); ++i) {
            // An entry with an unknown table is skipped and stays in the log.
            const TTabelaSincronizada* tabela = TabelaDeNome(exclusoes.asString(i, QStringLiteral("tabela")));
            const QString uuid = exclusoes.asString(i, QStringLiteral("registro_uuid"));
            if (!tabela)
                continue;
            Notificar(Notifica, QStringLiteral("Enviando exclusão %1 de %2").arg(i + 1).arg(exclusoes.rowCount()),
                      mtInformation);
            // Passing false means deletions are not counted in the summary. A refused server
            // delete leaves the log entry in place and the record waiting.
            isolamento.Gravar(
                uuid, [&] { return Rotulo(*tabela, TMemTable(), exclusoes.asString(i, QStringLiteral("ordem_uuid"))); },
                [&] {
                    // The server's triggers keep the row it held (a change of the back office's included)
                    // in the history and log the deletion for the other devices.
                    dm->conexao_Remota.exec(
                        QStringLiteral("DELETE FROM %1 WHERE %2 = :uuid").arg(tabela->Nome, tabela->Chave),
                        {{QStringLiteral("uuid"), uuid}});
                    // The local entry goes only after the server's delete succeeded, so a failure
                    // between the two resends a delete that finds nothing.
                    dm->conexao.exec(
                        QStringLiteral("DELETE FROM sinc_exclusoes WHERE tabela = :tabela AND registro_uuid = :uuid"),
                        {{QStringLiteral("tabela"), tabela->Nome}, {QStringLiteral("uuid"), uuid}});
                },
                false);
        }
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao enviar exclusões: "), e), mtError);
        return false;
    }
    isolamento.Concluir();
    return true;
}

bool TExclusoesSinc::Receber(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                             const QDateTime& Marca, const TNotificaCallback& Notifica)
{
    TIsolamentoSinc isolamento(kLog, TPendenciasSincModel::Recebimento, TTipoRegistroSinc::Item, TecnicoUUID, Notifica);
    try {
        // Selecao ends with "AND ", and each second part completes the WHERE clause: for example
        // "... empresa_id = :empresa_id AND excluido_em > :marca".
        const TMemTable exclusoes = isolamento.BaixarComPendentes(
            QStringLiteral("SELECT tabela, registro_uuid, ordem_uuid FROM sinc_exclusoes WHERE empresa_id = "
                           ":empresa_id AND "),
            QStringLiteral("excluido_em > :marca"), QStringLiteral("registro_uuid = :uuid"),
            {{QStringLiteral("empresa_id"), EmpresaID}, {QStringLiteral("marca"), DateTimeToSql(Marca)}});
        for (int i = 0; i < exclusoes.rowCount(); ++i) {
            const QString nome = exclusoes.asString(i, QStringLiteral("tabela"));
            const QString uuid = exclusoes.asString(i, QStringLiteral("registro_uuid"));
            Notificar(Notifica, QStringLiteral("Recebendo exclusão %1 de %2").arg(i + 1).arg(exclusoes.rowCount()),
                      mtInformation);
            isolamento.Gravar(
                uuid, [&] { return uuid; },
                [&] {
                    // Orders use their own removal. Another known table goes through
                    // RetirarRegistro. An unknown table name writes nothing, yet the record still
                    // counts as written.
                    if (nome == TabelaOrdens().Nome)
                        RetirarOrdemDoDispositivo(uuid, MotivoHistorico::Excluida,
                                                  DesfechoConflito::ExcluidaNoEscritorio,
                                                  AutoriaSinc(DispKey, TecnicoUUID));
                    else if (const TTabelaSincronizada* tabela = TabelaDeNome(nome))
                        RetirarRegistro(*tabela, uuid, AutoriaSinc(DispKey, TecnicoUUID));
                },
                false);
        }
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao receber exclusões: "), e), mtError);
        return false;
    }
    isolamento.Concluir();
    return true;
}
