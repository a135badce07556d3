#include "models/PendenciasSincModel.h"

#include "db/Tdm.h"

const QString TPendenciasSincModel::Envio = QStringLiteral("envio");
const QString TPendenciasSincModel::Recebimento = QStringLiteral("recebimento");

void TPendenciasSincModel::Registrar(const QString& Tabela, const QString& Uuid, const QString& Direcao,
                                     const QString& Descricao, const QString& Motivo)
{
    // The first refusal's time stays: it tells how long the record has waited.
    dm->conexao.exec(QStringLiteral("INSERT INTO sinc_pendencias (tabela, registro_uuid, direcao, descricao, motivo) "
                                    "VALUES (:tabela, :uuid, :direcao, :descricao, :motivo) "
                                    "ON CONFLICT(tabela, registro_uuid, direcao) DO UPDATE SET "
                                    "descricao = :descricao, motivo = :motivo"),
                     {{QStringLiteral("tabela"), Tabela},
                      {QStringLiteral("uuid"), Uuid},
                      {QStringLiteral("direcao"), Direcao},
                      {QStringLiteral("descricao"), Descricao},
                      {QStringLiteral("motivo"), Motivo}});
}

void TPendenciasSincModel::Resolver(const QString& Tabela, const QString& Uuid, const QString& Direcao)
{
    dm->conexao.exec(QStringLiteral("DELETE FROM sinc_pendencias WHERE tabela = :tabela AND registro_uuid = :uuid "
                                    "AND direcao = :direcao"),
                     {{QStringLiteral("tabela"), Tabela},
                      {QStringLiteral("uuid"), Uuid},
                      {QStringLiteral("direcao"), Direcao}});
}

QStringList TPendenciasSincModel::Uuids(const QString& Tabela, const QString& Direcao)
{
    const TMemTable t = dm->conexao.query(
        QStringLiteral("SELECT registro_uuid FROM sinc_pendencias WHERE tabela = :tabela AND direcao = :direcao"),
        {{QStringLiteral("tabela"), Tabela}, {QStringLiteral("direcao"), Direcao}});
    QStringList uuids;
    for (int i = 0; i < t.rowCount(); ++i)
        uuids << t.asString(i, QStringLiteral("registro_uuid"));
    return uuids;
}

QList<TPendenciaSinc> TPendenciasSincModel::Listar()
{
    const TMemTable t = dm->conexao.query(
        QStringLiteral("SELECT descricao, motivo, direcao FROM sinc_pendencias ORDER BY quando, rowid"));
    QList<TPendenciaSinc> lista;
    for (int i = 0; i < t.rowCount(); ++i)
        lista << TPendenciaSinc{t.asString(i, QStringLiteral("descricao")), t.asString(i, QStringLiteral("motivo")),
                                t.asString(i, QStringLiteral("direcao")) == Recebimento};
    return lista;
}
