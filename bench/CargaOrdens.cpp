/*
 * Reads the demo company's clients and active catalogue from the server once, and from them
 * derives every order's client, items, descriptions and photograph purely from the order's index.
 * Because nothing here depends on time or on randomness other than fixed seeds, the device-side
 * load and the direct baseline produce the same content for the same order.
 */
#include "CargaOrdens.h"

#include "BancoCentral.h"

#include <QRandomGenerator>

namespace carga {

TCadastro LerCadastro(TMySqlConnection& Servidor)
{
    TCadastro c;
    const SqlParams empresa{{QStringLiteral("emp"), kEmpresaDemo}};
    // Ordered by cliente_id, and products by id, so that an index names the same row on every run.
    const TMemTable clientes = Servidor.query(
        QStringLiteral("SELECT cliente_uuid FROM clientes WHERE empresa_id = :emp ORDER BY cliente_id"), empresa);
    for (int r = 0; r < clientes.rowCount(); ++r)
        c.Clientes << clientes.asString(r, QStringLiteral("cliente_uuid"));
    const TMemTable produtos =
        Servidor.query(QStringLiteral("SELECT prodserver_uuid, tipo, descricao, valor_unitario FROM produto_servico "
                                      "WHERE empresa_id = :emp AND ativo ORDER BY id"),
                       empresa);
    for (int r = 0; r < produtos.rowCount(); ++r)
        c.Produtos << TProduto{
            produtos.asString(r, QStringLiteral("prodserver_uuid")), produtos.asString(r, QStringLiteral("tipo")),
            produtos.asString(r, QStringLiteral("descricao")), produtos.asFloat(r, QStringLiteral("valor_unitario"))};
    // Rejecting an empty list here also keeps the modulo in ClienteDaOrdem and ItemDaOrdem from
    // dividing by zero.
    if (c.Clientes.isEmpty() || c.Produtos.isEmpty())
        throw std::runtime_error("the benchmark database has no demo clients or catalogue");
    return c;
}

QString ClienteDaOrdem(const TCadastro& Cadastro, int Ordem)
{
    // Round-robin: with 3 clients, order 4 goes to client 4 % 3 = 1.
    return Cadastro.Clientes.at(Ordem % Cadastro.Clientes.size());
}

QString DescricaoOrdem(int Ordem)
{
    return QStringLiteral("MANUTENÇÃO PREVENTIVA Nº %1: LIMPEZA DOS FILTROS, VERIFICAÇÃO DA CARGA DE GÁS E DOS "
                          "COMPONENTES ELÉTRICOS DO EQUIPAMENTO")
        .arg(Ordem + 1);
}

TItem ItemDaOrdem(const TCadastro& Cadastro, int Ordem, int Item)
{
    // Walks the catalogue continuously across orders. With 7 products, order 2 item 3 takes
    // (2×5+3) % 7 = 6, and its quantity is 1 + (5 % 4) = 2; quantities always stay in 1..4.
    const int indice = (Ordem * kItensPorOrdem + Item) % int(Cadastro.Produtos.size());
    return {Cadastro.Produtos.at(indice), double(1 + (Ordem + Item) % 4)};
}

QString DescricaoAnexo(int Ordem)
{
    return QStringLiteral("Foto do equipamento da OS %1").arg(Ordem + 1);
}

QByteArray Anexo(int Ordem)
{
    QByteArray bytes(kBytesAnexo, Qt::Uninitialized);
    // Seeded with Ordem+1, so the same order always yields the same bytes.
    QRandomGenerator gerador(quint32(Ordem + 1));
    // 1,000,000 is a multiple of 4, so the 250,000 words cover the whole buffer, with no tail left
    // uninitialised.
    gerador.fillRange(reinterpret_cast<quint32*>(bytes.data()), kBytesAnexo / int(sizeof(quint32)));
    return bytes;
}

} // namespace carga
