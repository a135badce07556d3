/*
 * Describes the four tracked tables as function-local statics built once, so each description
 * keeps one address that callers compare as identity. The helpers build SELECTs from a
 * description's table name, key column and followed fields, and run them on any TDbConnection,
 * whether a device's file or the server.
 */
#include "Registros.h"

#include "../views/EstadoSincronizado.h"

const TTabelaSim& TabOrdens()
{
    // Orders follow only descricao.
    static const TTabelaSim t{QStringLiteral("ordem_servico"), QStringLiteral("ordem_uuid"), {"descricao"}};
    return t;
}

const TTabelaSim& TabItens()
{
    static const TTabelaSim t{QStringLiteral("ordem_servico_itens"),
                              QStringLiteral("item_uuid"),
                              {"descricao", "quantidade", "valor_unitario"}};
    return t;
}

const TTabelaSim& TabAnexos()
{
    // Attachments are keyed by a column with the same name as the items' key.
    static const TTabelaSim t{
        QStringLiteral("ordem_servico_anexos"), QStringLiteral("item_uuid"), {"descricao", "arquivo_anexo"}};
    return t;
}

const TTabelaSim& TabClientes()
{
    // The false sets guardaVersoes off for clients; the other three keep the default true.
    static const TTabelaSim t{QStringLiteral("clientes"), QStringLiteral("cliente_uuid"), {"Razao"}, false};
    return t;
}

QList<const TTabelaSim*> TabelasSeguidas()
{
    // Returned in the order orders, items, attachments, clients.
    return {&TabOrdens(), &TabItens(), &TabAnexos(), &TabClientes()};
}

QMap<QString, QString> LerSeguidos(TDbConnection& Conexao, const TTabelaSim& Tabela, const QString& Uuid)
{
    const TMemTable linha =
        Conexao.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :u")
                          .arg(Tabela.seguidos.join(QStringLiteral(", ")), Tabela.nome, Tabela.chave),
                      {{QStringLiteral("u"), Uuid}});
    QMap<QString, QString> valores;
    // When the record is missing the map is empty, so a deletion built from it kills no version.
    if (linha.rowCount() == 0)
        return valores;
    for (const QString& campo : Tabela.seguidos)
        valores.insert(campo, ValorComparado(campo, linha.value(0, campo)));
    return valores;
}

QVariant Coluna(TDbConnection& Conexao, const TTabelaSim& Tabela, const QString& Campo, const QString& Uuid)
{
    return Conexao.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :u").arg(Campo, Tabela.nome, Tabela.chave),
                          {{QStringLiteral("u"), Uuid}});
}

// Filtro is placed into the SQL text and Params bind its placeholders, for example Filtro
// "ordem_uuid = :o" with o set; an always-true Filtro lists every key.
QStringList Chaves(TDbConnection& Conexao, const TTabelaSim& Tabela, const QString& Filtro, const SqlParams& Params)
{
    const TMemTable linhas = Conexao.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1").arg(Tabela.chave, Tabela.nome, Filtro), Params);
    QStringList chaves;
    for (int i = 0; i < linhas.rowCount(); ++i)
        chaves << linhas.value(i, 0).toString();
    return chaves;
}
