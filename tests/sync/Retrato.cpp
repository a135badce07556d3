/*
 * Reads one side's database into a TRetrato so the server and a device can be compared record by
 * record. One routine, Retrato, serves both sides. Only the deletion expression and the company
 * filter differ: the server keeps its company's orders and clients, while the device's filter
 * keeps every row. Every field passes through ValorComparado before it is stored. CamposComparados
 * hands back the same field list that Retrato used to read each part, so a comparison walks
 * exactly the fields that were read.
 */
#include "Retrato.h"

#include "../views/EstadoSincronizado.h"

namespace {

const QStringList kOrdem = {"id",           "status",         "descricao",     "cliente_uuid",
                            "tecnico_uuid", "assinatura_Tec", "assinatura_Cli"};
const QStringList kItem = {"ordem_uuid", "item",       "prodserver_uuid", "tipo",
                           "descricao",  "quantidade", "valor_unitario"};
const QStringList kAnexo = {"ordem_uuid", "item", "tipo", "descricao", "arquivo_anexo"};
const QStringList kCliente = {"Razao", "Fantasia", "Cidade"};

// Each row is keyed by its column 0, which Colunas always puts first as the record's key.
// QMap::insert replaces an existing key, so a duplicate key keeps the last row read.
TRetrato::TLinhas Ler(TDbConnection& Conexao, const QString& Sql, const SqlParams& Params, const QStringList& Campos)
{
    const TMemTable tabela = Conexao.query(Sql, Params);
    TRetrato::TLinhas linhas;
    for (int i = 0; i < tabela.rowCount(); ++i) {
        TRetrato::TCampos campos;
        for (const QString& c : Campos)
            campos.insert(c, ValorComparado(c, tabela.value(i, c)));
        linhas.insert(tabela.value(i, 0).toString(), campos);
    }
    return linhas;
}

// For example, Colunas("item_uuid", {"tipo", "item"}) gives "item_uuid, tipo, item".
QString Colunas(const QString& Chave, const QStringList& Campos)
{
    return Chave + QStringLiteral(", ") + Campos.join(QStringLiteral(", "));
}

TRetrato Retrato(TDbConnection& Conexao, const QString& Fora, const QString& DaEmpresa, const SqlParams& Params)
{
    TRetrato r;
    // The deletion expression is read as an extra field, fora, so an order deleted on one side
    // shows up as a difference. Params only bind what DaEmpresa names.
    r.ordens = Ler(Conexao,
                   QStringLiteral("SELECT %1, %2 AS fora FROM ordem_servico WHERE %3")
                       .arg(Colunas(QStringLiteral("ordem_uuid"), kOrdem), Fora, DaEmpresa),
                   Params, kOrdem + QStringList{QStringLiteral("fora")});
    // Items and attachments are read whole, with no company filter and no parameters.
    r.itens = Ler(Conexao,
                  QStringLiteral("SELECT %1 FROM ordem_servico_itens").arg(Colunas(QStringLiteral("item_uuid"), kItem)),
                  {}, kItem);
    r.anexos =
        Ler(Conexao,
            QStringLiteral("SELECT %1 FROM ordem_servico_anexos").arg(Colunas(QStringLiteral("item_uuid"), kAnexo)), {},
            kAnexo);
    r.clientes = Ler(Conexao,
                     QStringLiteral("SELECT %1 FROM clientes WHERE %2")
                         .arg(Colunas(QStringLiteral("cliente_uuid"), kCliente), DaEmpresa),
                     Params, kCliente);
    return r;
}

} // namespace

const QStringList& CamposComparados(const TRetrato::TLinhas TRetrato::*Parte)
{
    if (Parte == &TRetrato::ordens)
        return kOrdem;
    if (Parte == &TRetrato::itens)
        return kItem;
    if (Parte == &TRetrato::anexos)
        return kAnexo;
    // Any part other than orders, items or attachments gets the client fields.
    return kCliente;
}

TRetrato RetratoServidor(TDbConnection& Servidor, int Empresa)
{
    // On the server, the excluida column marks a deleted order, and :e binds the company id for
    // orders and clients.
    return Retrato(Servidor, QStringLiteral("excluida"), QStringLiteral("empresa_id = :e"),
                   {{QStringLiteral("e"), Empresa}});
}

TRetrato RetratoAparelho(TDbConnection& Local)
{
    // On the device, a null excluida_local counts as 0, and "1 = 1" fills the WHERE clause so that
    // every row is kept.
    return Retrato(Local, QStringLiteral("COALESCE(excluida_local, 0)"), QStringLiteral("1 = 1"), {});
}
