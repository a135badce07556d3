/*
 * Tracks the device's side of uploads through the sinc_alteracoes table, which holds, per record,
 * the changed columns and their values as of the server version. RegistroDaLinha builds the record
 * to send from a local row and those bases. MarcarInsercao and ConfirmarEnvio then set
 * versao_servidor and forget the noted changes once the server has the record.
 */
#include "sync/AlteracoesLocais.h"

#include "db/Tdm.h"
#include "db/TransacaoLocal.h"

#include <QStringList>

TRegistroLocal RegistroDaLinha(const TTabelaSincronizada& Tabela, const TMemTable& Linhas, int Linha)
{
    TRegistroLocal registro;
    registro.Uuid = Linhas.asString(Linha, Tabela.Chave);
    // A null versao_servidor marks a record the server has never acknowledged.
    registro.Versao = Linhas.value(Linha, QStringLiteral("versao_servidor"));
    for (const QString& coluna : Linhas.columns())
        registro.Valores.insert(coluna, Linhas.value(Linha, coluna));
    if (registro.Versao.isNull())
        return registro; // every column counts as changed
    // Each changed column comes with the value it had in the server version the device edited, so
    // the upload can tell the device's edits apart from the server's.
    const TMemTable bases = dm->conexao.query(
        QStringLiteral(
            "SELECT campo, valor_base FROM sinc_alteracoes WHERE tabela = :tabela AND registro_uuid = :uuid"),
        {{QStringLiteral("tabela"), Tabela.Nome}, {QStringLiteral("uuid"), registro.Uuid}});
    for (int i = 0; i < bases.rowCount(); ++i)
        registro.Bases.insert(bases.asString(i, QStringLiteral("campo")), bases.value(i, QStringLiteral("valor_base")));
    return registro;
}

void ConfirmarEnvio(const TTabelaSincronizada& Tabela, const QString& Uuid, qint64 Versao,
                    const QHash<QString, QVariant>& DoServidor)
{
    SqlParams params{{QStringLiteral("uuid"), Uuid}, {QStringLiteral("versao"), Versao}};
    // Indic_Sync = 1 marks the row as having nothing left to send.
    QStringList atribuicoes{QStringLiteral("versao_servidor = :versao"), QStringLiteral("Indic_Sync = 1")};
    for (auto c = DoServidor.cbegin(); c != DoServidor.cend(); ++c) {
        // Each column the server alone changed is written through a parameter of the same name.
        // For example, key "status" adds "status = :status".
        atribuicoes << QStringLiteral("%1 = :%1").arg(c.key());
        params.set(c.key(), c.value());
    }
    dm->conexao.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :uuid")
                         .arg(Tabela.Nome, atribuicoes.join(QStringLiteral(", ")), Tabela.Chave),
                     params);
    // Must follow the update: the new version becomes the base, and no earlier change may be sent
    // again.
    EsquecerAlteracoes(Tabela, Uuid);
}

void MarcarInsercao(const TTabelaSincronizada& Tabela, QList<TRegistroLocal>& Registros)
{
    // All new records are marked in one local transaction, confirmed only after every record has
    // been updated.
    TTransacaoLocal transacao(dm->conexao);
    for (TRegistroLocal& r : Registros) {
        // Records the server already knows keep their version and their noted changes.
        if (!r.Versao.isNull())
            continue;
        dm->conexao.exec(
            QStringLiteral("UPDATE %1 SET versao_servidor = :versao WHERE %2 = :uuid").arg(Tabela.Nome, Tabela.Chave),
            {{QStringLiteral("versao"), kVersaoEnviada}, {QStringLiteral("uuid"), r.Uuid}});
        EsquecerAlteracoes(Tabela, r.Uuid);
        r.Versao = kVersaoEnviada;
    }
    transacao.Confirmar();
}

void EsquecerAlteracoes(const TTabelaSincronizada& Tabela, const QString& Uuid)
{
    dm->conexao.exec(QStringLiteral("DELETE FROM sinc_alteracoes WHERE tabela = :tabela AND registro_uuid = :uuid"),
                     {{QStringLiteral("tabela"), Tabela.Nome}, {QStringLiteral("uuid"), Uuid}});
}
