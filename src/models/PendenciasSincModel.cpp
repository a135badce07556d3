/*
 * Keeps the device's table sinc_pendencias, one row per record the synchronisation set aside,
 * keyed by table, record uuid, direction and technician. Registrar adds a row or refreshes its
 * text, Resolver deletes it, Uuids returns the uuids still waiting for one table and direction,
 * and Listar turns rows into TPendenciaSinc entries, oldest first. Each read or delete for a
 * technician also matches rows whose technician is empty, so any technician's run sees and settles
 * those. SemNulo turns a null technician into empty text before every bind, which is what lets the
 * key and those matches work.
 */
#include "models/PendenciasSincModel.h"

#include "db/Tdm.h"

namespace {

// The company's own tables keep an empty technician, never NULL (a null text binds as NULL).
QString SemNulo(const QString& Tecnico)
{
    return Tecnico.isNull() ? QStringLiteral("") : Tecnico;
}

} // namespace

// The text stored in the direcao column; Lista compares each row with Recebimento to set the
// entry's flag.
const QString TPendenciasSincModel::Envio = QStringLiteral("envio");
const QString TPendenciasSincModel::Recebimento = QStringLiteral("recebimento");

// A repeated refusal of the same record, direction and technician keeps a single row and only
// rewrites descricao and motivo; SQLite's upsert needs a unique constraint on those four columns.
void TPendenciasSincModel::Registrar(const QString& Tabela, const QString& Uuid, const QString& Direcao,
                                     const QString& Tecnico, const QString& Descricao, const QString& Motivo)
{
    // The first refusal's time stays: it tells how long the record has waited.
    dm->conexao.exec(QStringLiteral("INSERT INTO sinc_pendencias (tabela, registro_uuid, direcao, tecnico_uuid, "
                                    "descricao, motivo) VALUES (:tabela, :uuid, :direcao, :tecnico, :descricao, "
                                    ":motivo) ON CONFLICT(tabela, registro_uuid, direcao, tecnico_uuid) DO UPDATE SET "
                                    "descricao = :descricao, motivo = :motivo"),
                     {{QStringLiteral("tabela"), Tabela},
                      {QStringLiteral("uuid"), Uuid},
                      {QStringLiteral("direcao"), Direcao},
                      {QStringLiteral("tecnico"), SemNulo(Tecnico)},
                      {QStringLiteral("descricao"), Descricao},
                      {QStringLiteral("motivo"), Motivo}});
}

void TPendenciasSincModel::Resolver(const QString& Tabela, const QString& Uuid, const QString& Direcao,
                                    const QString& Tecnico)
{
    // With Tecnico "t1" this deletes the rows for 't1' and the row with an empty technician; with
    // an empty Tecnico the list is ('', ''), so only empty rows go.
    dm->conexao.exec(QStringLiteral("DELETE FROM sinc_pendencias WHERE tabela = :tabela AND registro_uuid = :uuid "
                                    "AND direcao = :direcao AND tecnico_uuid IN (:tecnico, '')"),
                     {{QStringLiteral("tabela"), Tabela},
                      {QStringLiteral("uuid"), Uuid},
                      {QStringLiteral("direcao"), Direcao},
                      {QStringLiteral("tecnico"), SemNulo(Tecnico)}});
}

QStringList TPendenciasSincModel::Uuids(const QString& Tabela, const QString& Direcao, const QString& Tecnico)
{
    // DISTINCT is needed because one uuid can be waiting twice, once under the technician and once
    // under an empty one. No pending rows gives an empty list.
    const TMemTable t = dm->conexao.query(
        QStringLiteral("SELECT DISTINCT registro_uuid FROM sinc_pendencias WHERE tabela = :tabela AND direcao = "
                       ":direcao AND tecnico_uuid IN (:tecnico, '')"),
        {{QStringLiteral("tabela"), Tabela},
         {QStringLiteral("direcao"), Direcao},
         {QStringLiteral("tecnico"), SemNulo(Tecnico)}});
    QStringList uuids;
    for (int i = 0; i < t.rowCount(); ++i)
        uuids << t.asString(i, QStringLiteral("registro_uuid"));
    return uuids;
}

namespace {

// The flag is true only when direcao equals "recebimento"; "envio" or any other text gives false.
// Entries keep the query's order.
QList<TPendenciaSinc> Lista(const TMemTable& t)
{
    QList<TPendenciaSinc> lista;
    for (int i = 0; i < t.rowCount(); ++i)
        lista << TPendenciaSinc{t.asString(i, QStringLiteral("descricao")), t.asString(i, QStringLiteral("motivo")),
                                t.asString(i, QStringLiteral("direcao")) == TPendenciasSincModel::Recebimento};
    return lista;
}

} // namespace

QList<TPendenciaSinc> TPendenciasSincModel::Listar(const QString& Tecnico)
{
    // rowid breaks ties between rows with the same quando, so their order follows insertion.
    return Lista(dm->conexao.query(QStringLiteral("SELECT descricao, motivo, direcao FROM sinc_pendencias "
                                                  "WHERE tecnico_uuid IN (:tecnico, '') ORDER BY quando, rowid"),
                                   {{QStringLiteral("tecnico"), SemNulo(Tecnico)}}));
}

QList<TPendenciaSinc> TPendenciasSincModel::Listar()
{
    // No technician filter, so rows for every technician and empty ones all come back.
    return Lista(dm->conexao.query(
        QStringLiteral("SELECT descricao, motivo, direcao FROM sinc_pendencias ORDER BY quando, rowid")));
}
