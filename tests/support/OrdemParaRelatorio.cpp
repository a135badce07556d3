/*
 * Fills the open local database, through dm's connection, with one service order and everything
 * its report reads: company 1, a new client, technician 7, numbered items and photo attachments.
 * dm must already point at an open data module, as LocalDbTest arranges. The item helpers are also
 * exposed to tests, so the expected descriptions and amounts can be recomputed from the item
 * index.
 */
#include "support/OrdemParaRelatorio.h"

#include "db/Tdm.h"
#include "models/BaseModel.h"

QString DescricaoItem(int i)
{
    // Non-ASCII characters and a long text let tests check accents and wrapping in the report.
    return QStringLiteral("Peça de reposição nº %1 — filtro, vedação e ajuste").arg(i);
}

double QuantidadeItem(int i)
{
    // Cycles through 2, 3, 1: item 1 gives 2, item 2 gives 3, item 3 gives 1.
    return 1 + i % 3;
}

double ValorItem(int i)
{
    // Item 1 gives 12.85, item 2 gives 25.35, item 3 gives 37.85.
    return 12.5 * i + 0.35;
}

namespace {

// The address's parts as the statements below name them.
SqlParams ParametrosEndereco(const TEnderecoTeste& e)
{
    // The keys match the :rua ... :cep placeholders of both the company and the client inserts.
    return {{QStringLiteral("rua"), e.rua},
            {QStringLiteral("numero"), e.numero},
            {QStringLiteral("complemento"), e.complemento},
            {QStringLiteral("bairro"), e.bairro},
            {QStringLiteral("cidade"), e.cidade},
            {QStringLiteral("uf"), e.uf},
            {QStringLiteral("cep"), e.cep}};
}

} // namespace

QString GravarOrdemParaRelatorio(const TOrdemRelatorioTeste& Ordem)
{
    auto& db = dm->conexao;
    // An upsert on empresa_id 1: a repeat call rewrites the address, name and phone, while
    // nomefantasia, absent from the update list, keeps the existing row's value.
    db.exec(QStringLiteral(
                "INSERT INTO empresas (empresa_id, cnpj, razaosocial, nomefantasia, endereco, end_numero, complemento, "
                "bairro, cidade, uf, cep, fone) VALUES (1, '45723174000110', :razao, 'Frio Norte', :rua, :numero, "
                ":complemento, :bairro, :cidade, :uf, :cep, '1932324100') ON CONFLICT(empresa_id) DO UPDATE SET "
                "cnpj = excluded.cnpj, razaosocial = excluded.razaosocial, endereco = excluded.endereco, "
                "end_numero = excluded.end_numero, complemento = excluded.complemento, bairro = excluded.bairro, "
                "cidade = excluded.cidade, uf = excluded.uf, cep = excluded.cep, fone = excluded.fone"),
            ParametrosEndereco(Ordem.empresa).set(QStringLiteral("razao"), kEmpresaRelatorio));
    const QString cliente = NovoGUID();
    // cliente_id is one past the current maximum (1 in an empty table), and each call adds a new
    // client with a fresh UUID.
    db.exec(QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, Cpf_Cnpj, Endereco, "
                           "End_Numero, Complemento, Bairro, Cidade, UF) VALUES (1, (SELECT COALESCE(MAX(cliente_id), "
                           "0) + 1 FROM clientes), :uuid, :razao, '11222333000181', :rua, :numero, :complemento, "
                           ":bairro, :cidade, :uf)"),
            ParametrosEndereco(Ordem.enderecoCliente)
                .set(QStringLiteral("uuid"), cliente)
                .set(QStringLiteral("razao"), Ordem.cliente));
    // A fixed UUID with INSERT OR IGNORE, so repeat calls keep the first technician row.
    const QString tecnico = QStringLiteral("{7E2B1C44-0D8A-4F5B-A1E3-9C6D2B7A8F10}");
    db.exec(QStringLiteral("INSERT OR IGNORE INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome) "
                           "VALUES (1, 7, :uuid, :nome)"),
            {{QStringLiteral("uuid"), tecnico}, {QStringLiteral("nome"), kTecnicoRelatorio}});
    const QString ordem = NovoGUID();
    // The CASE has no ELSE, so data_concluida is NULL unless status is CONCLUIDA; an empty
    // signature is stored as NULL through an invalid QVariant.
    db.exec(
        QStringLiteral("INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, cliente_uuid, tecnico_uuid, status, "
                       "descricao, data_inicio, data_concluida, assinatura_Tec, assinatura_Cli, created_on, "
                       "updated_on) VALUES (:id, 1, :uuid, :cliente, :tecnico, :status, :descricao, "
                       "'2026-03-10 12:05:00', CASE WHEN :status = 'CONCLUIDA' THEN '2026-03-10 14:40:00' END, "
                       ":tec, :cli, '2026-03-09 18:30:00', '2026-03-10 14:40:00')"),
        {{QStringLiteral("id"), Ordem.numero},
         {QStringLiteral("uuid"), ordem},
         {QStringLiteral("cliente"), cliente},
         {QStringLiteral("tecnico"), tecnico},
         {QStringLiteral("status"), Ordem.status},
         {QStringLiteral("descricao"), Ordem.descricao},
         {QStringLiteral("tec"), Ordem.assinaturaTecnico.isEmpty() ? QVariant() : QVariant(Ordem.assinaturaTecnico)},
         {QStringLiteral("cli"), Ordem.assinaturaCliente.isEmpty() ? QVariant() : QVariant(Ordem.assinaturaCliente)}});
    // Items are numbered from 1; odd numbers are produto and even ones servico, all with the same
    // prodserver_uuid.
    for (int i = 1; i <= Ordem.itens; ++i)
        db.exec(QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                               "descricao, valor_unitario, quantidade) VALUES (:item, :uuid, :ordem, '{PS-01}', :tipo, "
                               ":descricao, :valor, :quantidade)"),
                {{QStringLiteral("item"), i},
                 {QStringLiteral("uuid"), NovoGUID()},
                 {QStringLiteral("ordem"), ordem},
                 {QStringLiteral("tipo"), i % 2 ? QStringLiteral("produto") : QStringLiteral("servico")},
                 {QStringLiteral("descricao"), DescricaoItem(i)},
                 {QStringLiteral("valor"), ValorItem(i)},
                 {QStringLiteral("quantidade"), QuantidadeItem(i)}});
    // Photo i is stored as attachment item i + 1, its bytes as a blob.
    for (int i = 0; i < Ordem.fotos.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, "
                               "arquivo_anexo) VALUES (:item, :uuid, :ordem, 'foto', :descricao, :bytes)"),
                {{QStringLiteral("item"), i + 1},
                 {QStringLiteral("uuid"), NovoGUID()},
                 {QStringLiteral("ordem"), ordem},
                 {QStringLiteral("descricao"), QStringLiteral("Foto %1 do equipamento").arg(i + 1)},
                 {QStringLiteral("bytes"), Ordem.fotos[i]}});
    // The order's UUID is returned, not its number.
    return ordem;
}
