/*
 * Matches records by their natural-key columns as well as by UUID, on both the server connection
 * and the device's. CondicaoDaChave builds the equality clause that both lookups use.
 * UuidsDoServidor works on the upload side: it maps each local UUID to the server's UUID for the
 * same key. AdotarUuid then moves the local row and its change notes to that UUID.
 * ConciliarChaveNatural works on the download side, when a downloaded row meets a local row with
 * the same key. A table with an empty ChaveNatural makes both lookups return at once.
 */
#include "sync/ChaveNatural.h"

#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "sync/EnvioComVersao.h"

#include <QStringList>

// Each column becomes Prefixo+column = :column+Sufixo, so only the parameter name carries the
// suffix. With empty affixes and columns ordem_uuid and item_id this gives "ordem_uuid =
// :ordem_uuid AND item_id = :item_id". An empty ChaveNatural gives an empty string, which is why
// both callers test it first.
QString CondicaoDaChave(const TTabelaSincronizada& Tabela, const QString& Prefixo, const QString& Sufixo)
{
    QStringList partes;
    for (const QString& coluna : Tabela.ChaveNatural)
        partes << QStringLiteral("%1%2 = :%2%3").arg(Prefixo, coluna, Sufixo);
    return partes.join(QStringLiteral(" AND "));
}

QHash<QString, QString> UuidsDoServidor(const TTabelaSincronizada& Tabela, const QList<TRegistroLocal>& Registros)
{
    QHash<QString, QString> adotar;
    if (Tabela.ChaveNatural.isEmpty())
        return adotar;
    for (const TRegistroLocal& r : Registros) {
        // Each record gets its own query. The :uuid parameter leaves out the record's own row, so
        // a copy already on the server under the same UUID is not taken for a duplicate.
        SqlParams params{{QStringLiteral("uuid"), r.Uuid}};
        for (const QString& coluna : Tabela.ChaveNatural)
            params.set(coluna, ValorParaServidor(Tabela, coluna, r.Valores.value(coluna)));
        const TMemTable t = dm->conexao_Remota.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %1 <> :uuid")
                                                         .arg(Tabela.Chave, Tabela.Nome,
                                                              CondicaoDaChave(Tabela, QString(), QString())),
                                                     params);
        // Only the first matching row is used, and a record with no match is left out of the map.
        if (!t.isEmpty())
            adotar.insert(r.Uuid, t.asString(0, Tabela.Chave));
    }
    return adotar;
}

void AdotarUuid(const TTabelaSincronizada& Tabela, const QString& Local, const QString& DoServidor)
{
    const SqlParams params{{QStringLiteral("local"), Local},
                           {QStringLiteral("servidor"), DoServidor},
                           {QStringLiteral("tabela"), Tabela.Nome},
                           {QStringLiteral("incerta"), kVersaoIncerta}};
    // Both updates share one local transaction, so the row and its change notes never name
    // different UUIDs. Indic_Sync = 0 keeps the row pending, so it goes up again.
    TTransacaoLocal transacao(dm->conexao);
    dm->conexao.exec(QStringLiteral("UPDATE %1 SET %2 = :servidor, versao_servidor = :incerta, Indic_Sync = 0 "
                                    "WHERE %2 = :local")
                         .arg(Tabela.Nome, Tabela.Chave),
                     params);
    dm->conexao.exec(QStringLiteral("UPDATE sinc_alteracoes SET registro_uuid = :servidor WHERE tabela = :tabela AND "
                                    "registro_uuid = :local"),
                     params);
    transacao.Confirmar();
}

bool ConciliarChaveNatural(const TTabelaSincronizada& Tabela, const TMemTable& Linhas, int Linha)
{
    if (Tabela.ChaveNatural.isEmpty())
        return false;
    // The values come straight from the downloaded row, already in the server's form, so
    // ValorParaServidor is not applied.
    SqlParams params{{QStringLiteral("uuid"), Linhas.value(Linha, Tabela.Chave)}};
    for (const QString& coluna : Tabela.ChaveNatural)
        params.set(coluna, Linhas.value(Linha, coluna));
    const TMemTable local =
        dm->conexao.query(QStringLiteral("SELECT %1, Indic_Sync FROM %2 WHERE %3 AND %1 <> :uuid")
                              .arg(Tabela.Chave, Tabela.Nome, CondicaoDaChave(Tabela, QString(), QString())),
                          params);
    if (local.isEmpty())
        return false;
    const QString uuidLocal = local.asString(0, Tabela.Chave);
    // A local duplicate that is already in step is deleted. Returning false lets the downloaded
    // row be written in its place.
    if (local.asInteger(0, QStringLiteral("Indic_Sync")) != 0) {
        dm->conexao.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :local").arg(Tabela.Nome, Tabela.Chave),
                         {{QStringLiteral("local"), uuidLocal}});
        return false;
    }
    // A pending duplicate takes the incoming UUID. True stops the download from overwriting the
    // device's values before they are merged at the next upload.
    AdotarUuid(Tabela, uuidLocal, Linhas.asString(Linha, Tabela.Chave));
    return true;
}
