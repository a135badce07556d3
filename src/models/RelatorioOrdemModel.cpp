/*
 * Gathers everything a service report prints for one order from the local database, and keeps the
 * finished PDF as one of the order's attachments. GetDados reads the order row with its client,
 * technician and company through left joins, then fills in items, photos, checklist answers and
 * custom fields through the helpers in the anonymous namespace. RelatorioUUID turns an order into
 * a fixed attachment id. AnexarRelatorio upserts on that id, so a report made again replaces the
 * same row. RelatoriosANumerar finds provisional reports whose order has since been numbered; it
 * tells them apart from other attachments by the exact provisional description and by that same
 * id.
 */
#include "models/RelatorioOrdemModel.h"

#include "db/Tdm.h"
#include "models/ChecklistOrdemModel.h"

#include <QUuid>

namespace {

// The description of a report attached once its order had a number. RelatoriosANumerar finds the
// other kind by exact match on kDescricaoProvisorio, so the two texts must stay different.
const QString kDescricaoRelatorio = QStringLiteral("Relatório de serviço");
// A report made before the server numbered its order; the run that numbers it makes it again.
const QString kDescricaoProvisorio = QStringLiteral("Relatório de serviço (provisório)");
// Names the report attachment of every order: the same order gives the same attachment on any device.
const QUuid kEspacoRelatorios(QStringLiteral("{5B0E7C2A-3D41-4F6E-9A8B-1C2D3E4F5A6B}"));

// "Rua, número, complemento - bairro - cidade/UF - CEP", leaving out what is blank.
QString Endereco(const QString& Rua, const QString& Numero, const QString& Complemento, const QString& Bairro,
                 const QString& Cidade, const QString& UF, const QString& Cep = {})
{
    // Number and complement join the street with commas. A blank part is left out, and so is its
    // separator.
    QStringList linha;
    for (const QString& parte : {Rua, Numero, Complemento})
        if (!parte.trimmed().isEmpty())
            linha << parte.trimmed();
    // Example: Rua "Rua A", Numero "10", blank Complemento, Bairro "Centro", Cidade "Campinas", UF
    // "SP", blank Cep gives "Rua A, 10 - Centro - Campinas/SP".
    QStringList partes;
    if (!linha.isEmpty())
        partes << linha.join(QStringLiteral(", "));
    if (!Bairro.trimmed().isEmpty())
        partes << Bairro.trimmed();
    // City and state join with a slash only when both are present; with only one present it stands
    // alone, without the slash.
    QStringList cidade;
    for (const QString& parte : {Cidade, UF})
        if (!parte.trimmed().isEmpty())
            cidade << parte.trimmed();
    if (!cidade.isEmpty())
        partes << cidade.join(QLatin1Char('/'));
    // The client's address passes no Cep, so the default leaves the "CEP" part out.
    if (!Cep.trimmed().isEmpty())
        partes << QStringLiteral("CEP ") + Cep.trimmed();
    // All parts blank gives an empty string.
    return partes.join(QStringLiteral(" - "));
}

void LerItens(const QString& OrdemUUID, TDadosRelatorio& Dados)
{
    // Every item of the order goes in, in the order of its item number, with no limit on how many.
    const TMemTable itens = dm->conexao.query(
        QStringLiteral("SELECT descricao, tipo, quantidade, valor_unitario, total FROM ordem_servico_itens "
                       "WHERE ordem_uuid = :ordem_uuid ORDER BY item"),
        {{QStringLiteral("ordem_uuid"), OrdemUUID}});
    for (int i = 0; i < itens.rowCount(); ++i)
        Dados.Itens.append({itens.asString(i, QStringLiteral("descricao")), itens.asString(i, QStringLiteral("tipo")),
                            itens.asFloat(i, QStringLiteral("quantidade")),
                            itens.asFloat(i, QStringLiteral("valor_unitario")),
                            itens.asFloat(i, QStringLiteral("total"))});
}

void LerFotos(const QString& OrdemUUID, TDadosRelatorio& Dados)
{
    // Only attachments of type 'foto' count, first by item number, and at most
    // TDadosRelatorio::kMaxFotos of them. PDFs and other files attached to the order are left out.
    const TMemTable fotos = dm->conexao.query(
        QStringLiteral("SELECT descricao, arquivo_anexo FROM ordem_servico_anexos "
                       "WHERE ordem_uuid = :ordem_uuid AND tipo = 'foto' ORDER BY item LIMIT :limite"),
        {{QStringLiteral("ordem_uuid"), OrdemUUID}, {QStringLiteral("limite"), TDadosRelatorio::kMaxFotos}});
    for (int i = 0; i < fotos.rowCount(); ++i)
        Dados.Fotos.append(
            {fotos.asBytes(i, QStringLiteral("arquivo_anexo")), fotos.asString(i, QStringLiteral("descricao"))});
}

// The order's checklist, every item of its template with its answer (a photo's picture read), and
// the custom fields that hold a value.
void LerChecklist(const QString& OrdemUUID, int EmpresaID, TDadosRelatorio& Dados)
{
    // A result of zero or less means the order has no checklist template: name and answers stay
    // empty, but custom fields are still read below.
    const int modelo = TChecklistOrdemModel::ModeloDaOrdem(OrdemUUID);
    if (modelo > 0) {
        Dados.ChecklistNome = TChecklistOrdemModel::NomeDoModelo(modelo);
        for (const TPerguntaOrdem& p : TChecklistOrdemModel::Checklist(OrdemUUID)) {
            // The picture starts empty and is filled only for an answered photo question.
            TRespostaRelatorio r{p.Texto, TextoDaResposta(p), {}};
            // A photo answer stores the item_uuid of an attachment, so the picture's bytes are
            // fetched from ordem_servico_anexos by that id.
            if (p.Tipo == QLatin1String("foto") && p.Respondida())
                r.Foto = dm->conexao
                             .scalar(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE item_uuid = "
                                                    ":anexo"),
                                     {{QStringLiteral("anexo"), p.Resposta}})
                             .toByteArray();
            Dados.Checklist << r;
        }
    }
    // Custom fields come by company as well as order. Unanswered ones are skipped, whereas
    // unanswered checklist questions above are kept.
    for (const TPerguntaOrdem& p : TChecklistOrdemModel::CamposPersonalizados(OrdemUUID, EmpresaID))
        if (p.Respondida())
            Dados.Campos << TRespostaRelatorio{p.Texto, TextoDaResposta(p), {}};
}

} // namespace

bool TRelatorioOrdemModel::GetDados(const QString& OrdemUUID, TDadosRelatorio& Dados, const TNotificaCallback& Notifica)
{
    // Cleared first so nothing from an earlier call remains in Dados.
    Dados = TDadosRelatorio();
    try {
        // Left joins keep the order's row even when its client, technician or company row is not
        // found. Only a missing order gives no row.
        const TMemTable o = dm->conexao.query(
            QStringLiteral(
                "SELECT o.id, o.empresa_id, o.status, o.descricao, o.created_on, o.data_inicio, o.data_concluida, "
                "o.assinatura_Tec, o.assinatura_Cli, c.Razao, c.Cpf_Cnpj, c.Endereco AS cliente_endereco, "
                "c.End_Numero AS cliente_numero, c.Complemento AS cliente_complemento, c.Bairro AS cliente_bairro, "
                "c.Cidade AS cliente_cidade, c.UF AS cliente_uf, f.Nome AS tecnico_nome, e.razaosocial, "
                "e.nomefantasia, e.cnpj, e.endereco AS empresa_endereco, e.end_numero AS empresa_numero, "
                "e.complemento AS empresa_complemento, e.bairro AS empresa_bairro, e.cidade AS empresa_cidade, "
                "e.uf AS empresa_uf, e.cep, e.fone "
                "FROM ordem_servico o "
                "LEFT JOIN clientes c ON c.cliente_uuid = o.cliente_uuid "
                "LEFT JOIN funcionario f ON f.funcionario_uuid = o.tecnico_uuid "
                "LEFT JOIN empresas e ON e.empresa_id = o.empresa_id "
                "WHERE o.ordem_uuid = :ordem_uuid"),
            {{QStringLiteral("ordem_uuid"), OrdemUUID}});
        if (o.isEmpty()) {
            Notificar(Notifica, QStringLiteral("Ordem não encontrada!"), mtWarning);
            return false;
        }
        // Column names are read without regard to case: the client's and the company's columns of the
        // same name ("End_Numero", "end_numero") each go by an alias of their own.
        auto texto = [&o](const char* coluna) { return o.asString(0, QString::fromLatin1(coluna)); };
        // Falls back to the trade name when the company's legal name is blank or only spaces.
        Dados.EmpresaNome = texto("razaosocial").trimmed().isEmpty() ? texto("nomefantasia") : texto("razaosocial");
        Dados.EmpresaCnpj = texto("cnpj");
        Dados.EmpresaEndereco =
            Endereco(texto("empresa_endereco"), texto("empresa_numero"), texto("empresa_complemento"),
                     texto("empresa_bairro"), texto("empresa_cidade"), texto("empresa_uf"), texto("cep"));
        Dados.EmpresaFone = texto("fone");
        Dados.OrdemUUID = OrdemUUID;
        Dados.OrdemNumero = o.asInteger(0, QStringLiteral("id"));
        Dados.OrdemStatus = texto("status");
        Dados.Descricao = texto("descricao");
        Dados.CriadaEm = o.asDateTime(0, QStringLiteral("created_on"));
        Dados.IniciadaEm = o.asDateTime(0, QStringLiteral("data_inicio"));
        Dados.ConcluidaEm = o.asDateTime(0, QStringLiteral("data_concluida"));
        Dados.ClienteNome = texto("Razao");
        Dados.ClienteDocumento = texto("Cpf_Cnpj");
        Dados.ClienteEndereco =
            Endereco(texto("cliente_endereco"), texto("cliente_numero"), texto("cliente_complemento"),
                     texto("cliente_bairro"), texto("cliente_cidade"), texto("cliente_uf"));
        Dados.TecnicoNome = texto("tecnico_nome");
        Dados.AssinaturaTecnico = o.asBytes(0, QStringLiteral("assinatura_Tec"));
        Dados.AssinaturaCliente = o.asBytes(0, QStringLiteral("assinatura_Cli"));
        // These helpers run only once the order is known to exist. An exception in any of them is
        // reported below as an error, and Dados may then already hold part of the order.
        LerItens(OrdemUUID, Dados);
        LerFotos(OrdemUUID, Dados);
        // The company id comes from the order row, because custom fields are defined per company.
        LerChecklist(OrdemUUID, o.asInteger(0, QStringLiteral("empresa_id")), Dados);
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
}

QString TRelatorioOrdemModel::RelatorioUUID(const QString& OrdemUUID)
{
    // A name-based (version 5) UUID of the order's UUID string within a fixed namespace, in braces
    // and upper case. Hashing the same text always gives the same id, but the same order written
    // in another case gives another id.
    return QUuid::createUuidV5(kEspacoRelatorios, OrdemUUID).toString(QUuid::WithBraces).toUpper();
}

bool TRelatorioOrdemModel::AnexarRelatorio(const QString& OrdemUUID, const QByteArray& Pdf,
                                           const TNotificaCallback& Notifica)
{
    // The item number (one past the order's highest) is computed only on insert. On conflict the
    // existing row keeps its item and created_on, and gets the new bytes, description and
    // updated_on.
    try {
        // The order counts as numbered once the server gave it an id above zero; until then the
        // report is stored as provisional.
        const bool numerada = dm->conexao
                                  .scalar(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :ordem_uuid"),
                                          {{QStringLiteral("ordem_uuid"), OrdemUUID}})
                                  .toInt() > 0;
        // Indic_Sync 0 sends the new bytes at the next run, where the server's row of the same
        // attachment is replaced as well.
        dm->conexao.exec(
            QStringLiteral(
                "INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, arquivo_anexo, "
                "created_on, updated_on, Indic_Sync) VALUES ((SELECT COALESCE(MAX(item), 0) + 1 FROM "
                "ordem_servico_anexos WHERE ordem_uuid = :ordem_uuid), :item_uuid, :ordem_uuid, 'pdf', :descricao, "
                ":arquivo_anexo, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 0) ON CONFLICT(item_uuid) DO UPDATE SET "
                "tipo = 'pdf', descricao = :descricao, arquivo_anexo = :arquivo_anexo, "
                "updated_on = CURRENT_TIMESTAMP, Indic_Sync = 0"),
            {{QStringLiteral("item_uuid"), RelatorioUUID(OrdemUUID)},
             {QStringLiteral("ordem_uuid"), OrdemUUID},
             {QStringLiteral("descricao"), numerada ? kDescricaoRelatorio : kDescricaoProvisorio},
             {QStringLiteral("arquivo_anexo"), Pdf}});
        return true;
    } catch (const std::exception& e) {
        // The database message follows a fixed prefix on its own line.
        Notificar(Notifica, QStringLiteral("Falha ao Salvar anexo do serviço: \r\n") + QString::fromUtf8(e.what()),
                  mtError);
        return false;
    }
}

bool TRelatorioOrdemModel::RelatoriosANumerar(QList<TRelatorioANumerar>& Relatorios, const TNotificaCallback& Notifica)
{
    Relatorios.clear();
    try {
        // Provisional PDF attachments whose order now has a server id, that is, reports the
        // numbering run must make again.
        const TMemTable t = dm->conexao.query(
            QStringLiteral("SELECT a.ordem_uuid, a.item_uuid, a.updated_on FROM ordem_servico_anexos a "
                           "JOIN ordem_servico o ON o.ordem_uuid = a.ordem_uuid "
                           "WHERE a.tipo = 'pdf' AND a.descricao = :provisorio AND o.id > 0"),
            {{QStringLiteral("provisorio"), kDescricaoProvisorio}});
        // True with an empty list when nothing qualifies. Relatorios is cleared at the start, so a
        // failed call also leaves it empty.
        for (int i = 0; i < t.rowCount(); ++i) {
            const QString ordem = t.asString(i, QStringLiteral("ordem_uuid"));
            // Only the order's own report: a file the technician attached under that description stays.
            if (t.asString(i, QStringLiteral("item_uuid")) == RelatorioUUID(ordem))
                Relatorios.append({ordem, t.asDateTime(i, QStringLiteral("updated_on"))});
        }
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
}
