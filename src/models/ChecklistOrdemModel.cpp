/*
 * Reads and writes an order's checklist answers and custom field values. The checklist comes from
 * the template set on the order, and DefinirModelo sets it only while none is set. Answers and
 * field values go through the same upsert in Gravar, with only the table and column names changed.
 * Perguntas turns either query into TPerguntaOrdem, TextoDaResposta formats one answer for
 * display, and PrimeiraObrigatoriaSemResposta finds the first required question left blank.
 */
#include "models/ChecklistOrdemModel.h"

#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "models/OrdemServicoIAnexosModel.h"

#include <QDate>

namespace {

QList<TPerguntaOrdem> Perguntas(const TMemTable& t)
{
    QList<TPerguntaOrdem> perguntas;
    for (int i = 0; i < t.rowCount(); ++i) {
        TPerguntaOrdem p;
        p.Id = t.asInteger(i, QStringLiteral("id"));
        p.Texto = t.asString(i, QStringLiteral("texto"));
        p.Tipo = t.asString(i, QStringLiteral("tipo"));
        // Options are stored one per line. Empty lines are skipped, each option is trimmed and
        // options left empty by trimming are removed, so "A\n \nB " gives A and B.
        p.Opcoes = t.asString(i, QStringLiteral("opcoes")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& opcao : p.Opcoes)
            opcao = opcao.trimmed();
        p.Opcoes.removeAll(QString());
        p.Obrigatorio = t.asInteger(i, QStringLiteral("obrigatorio")) != 0;
        p.Resposta = t.asString(i, QStringLiteral("resposta"));
        perguntas << p;
    }
    return perguntas;
}

// Stores an answer of the order's record keyed by (ordem_uuid, Coluna): a new record gets its UUID;
// a change of an existing one waits to be sent, its earlier value noted by the local triggers.
void Gravar(const QString& Tabela, const QString& Chave, const QString& Coluna, const QString& ColunaValor,
            const QString& OrdemUUID, int Id, const QString& Valor)
{
    // Blank or whitespace-only input is stored as NULL, which the queries below treat as no
    // answer.
    const QString texto = Valor.trimmed();
    // A new UUID is bound on every call but kept only when a row is inserted. The WHERE clause
    // uses IS NOT, so NULL equals NULL and saving an unchanged value touches neither updated_on
    // nor Indic_Sync.
    dm->conexao.exec(QStringLiteral("INSERT INTO %1 (%2, ordem_uuid, %3, %4, Indic_Sync) VALUES (:uuid, :ordem, :id, "
                                    ":valor, 0) ON CONFLICT(ordem_uuid, %3) DO UPDATE SET %4 = excluded.%4, "
                                    "updated_on = CURRENT_TIMESTAMP, Indic_Sync = 0 WHERE %1.%4 IS NOT excluded.%4")
                         .arg(Tabela, Chave, Coluna, ColunaValor),
                     {{QStringLiteral("uuid"), NovoGUID()},
                      {QStringLiteral("ordem"), OrdemUUID},
                      {QStringLiteral("id"), Id},
                      {QStringLiteral("valor"), texto.isEmpty() ? QVariant() : QVariant(texto)}});
}

} // namespace

QString TextoDaResposta(const TPerguntaOrdem& Pergunta)
{
    const QString& r = Pergunta.Resposta;
    // A blank answer gives empty text for every type.
    if (r.trimmed().isEmpty())
        return QString();
    // "sim" gives Sim, "nao" gives Não, and any other value that is not blank gives N/A.
    if (Pergunta.Tipo == QLatin1String("sim_nao"))
        return r == QLatin1String("sim") ? QStringLiteral("Sim") : r == QLatin1String("nao") ? QStringLiteral("Não")
                                                                                              : QStringLiteral("N/A");
    // "2.5" gives "2,5". ISO dates show as day/month/year, and a date that cannot be read shows as
    // stored.
    if (Pergunta.Tipo == QLatin1String("numero"))
        return QString(r).replace(QLatin1Char('.'), QLatin1Char(','));
    if (Pergunta.Tipo == QLatin1String("data")) {
        const QDate d = QDate::fromString(r, Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : r;
    }
    // A photo answer holds an attachment key, so a fixed text is shown instead.
    if (Pergunta.Tipo == QLatin1String("foto"))
        return QStringLiteral("Foto anexada");
    return r;
}

int TChecklistOrdemModel::ModeloDaOrdem(const QString& OrdemUUID)
{
    // IFNULL makes an order with no template read as 0.
    return dm->conexao
        .scalar(QStringLiteral("SELECT IFNULL(checklist_modelo_id, 0) FROM ordem_servico WHERE ordem_uuid = :ordem"),
                {{QStringLiteral("ordem"), OrdemUUID}})
        .toInt();
}

QString TChecklistOrdemModel::NomeDoModelo(int ModeloId)
{
    return dm->conexao
        .scalar(QStringLiteral("SELECT nome FROM checklist_modelo WHERE id = :id"), {{QStringLiteral("id"), ModeloId}})
        .toString();
}

// The update applies only while the template is null or 0, so a choice once made is kept. The
// result compares the stored template afterwards, so it is also true when that same template was
// already set.
bool TChecklistOrdemModel::DefinirModelo(const QString& OrdemUUID, int ModeloId)
{
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET checklist_modelo_id = :modelo, updated_on = "
                                    "CURRENT_TIMESTAMP, Indic_Sync = 0 WHERE ordem_uuid = :ordem AND "
                                    "IFNULL(checklist_modelo_id, 0) = 0"),
                     {{QStringLiteral("modelo"), ModeloId}, {QStringLiteral("ordem"), OrdemUUID}});
    return ModeloDaOrdem(OrdemUUID) == ModeloId;
}

QList<TPerguntaOrdem> TChecklistOrdemModel::Checklist(const QString& OrdemUUID)
{
    // Items come from the order's template. An inactive item stays listed only while the order has
    // an answer for it, and id breaks ties in posicao.
    return Perguntas(dm->conexao.query(
        // A photo answers while its attachment is on the order.
        QStringLiteral("SELECT i.id, i.descricao AS texto, i.tipo, i.opcoes, i.obrigatorio, CASE WHEN i.tipo = 'foto' "
                       "AND a.item_uuid IS NULL THEN NULL ELSE r.resposta END AS resposta FROM ordem_servico o JOIN "
                       "checklist_itens i ON i.modelo_id = o.checklist_modelo_id LEFT JOIN checklist_resposta r ON "
                       "r.ordem_uuid = o.ordem_uuid AND r.item_id = i.id LEFT JOIN ordem_servico_anexos a ON "
                       "a.item_uuid = r.resposta AND a.ordem_uuid = o.ordem_uuid WHERE o.ordem_uuid = :ordem AND "
                       "(i.ativo <> 0 OR r.resposta IS NOT NULL) ORDER BY i.posicao, i.id"),
        {{QStringLiteral("ordem"), OrdemUUID}}));
}

// Fields belong to the company rather than to a template, and follow the same rule for inactive
// ones, matched by campo_id.
QList<TPerguntaOrdem> TChecklistOrdemModel::CamposPersonalizados(const QString& OrdemUUID, int EmpresaID)
{
    return Perguntas(dm->conexao.query(
        QStringLiteral("SELECT c.id, c.nome AS texto, c.tipo, c.opcoes, c.obrigatorio, v.valor AS resposta FROM "
                       "campos_personalizados c LEFT JOIN ordem_campos_valor v ON v.campo_id = c.id AND v.ordem_uuid "
                       "= :ordem WHERE c.empresa_id = :empresa AND (c.ativo <> 0 OR v.valor IS NOT NULL) ORDER BY "
                       "c.posicao, c.id"),
        {{QStringLiteral("ordem"), OrdemUUID}, {QStringLiteral("empresa"), EmpresaID}}));
}

void TChecklistOrdemModel::Responder(const QString& OrdemUUID, int ItemId, const QString& Resposta)
{
    Gravar(QStringLiteral("checklist_resposta"), QStringLiteral("resposta_uuid"), QStringLiteral("item_id"),
           QStringLiteral("resposta"), OrdemUUID, ItemId, Resposta);
}

// The attachment and the answer that names it are written in one local transaction; Confirmar is
// reached only when both writes return.
void TChecklistOrdemModel::ResponderComFoto(const QString& OrdemUUID, int ItemId, const QString& Descricao,
                                            const QByteArray& Foto)
{
    TTransacaoLocal transacao(dm->conexao);
    const QString anexo = TOrdemServicoIAnexosModel::InserirOuFalhar(OrdemUUID, QStringLiteral("foto"), Descricao, Foto);
    Responder(OrdemUUID, ItemId, anexo);
    transacao.Confirmar();
}

void TChecklistOrdemModel::PreencherCampo(const QString& OrdemUUID, int CampoId, const QString& Valor)
{
    Gravar(QStringLiteral("ordem_campos_valor"), QStringLiteral("valor_uuid"), QStringLiteral("campo_id"),
           QStringLiteral("valor"), OrdemUUID, CampoId, Valor);
}

TPendenciaObrigatoria TChecklistOrdemModel::PrimeiraObrigatoriaSemResposta(const QString& OrdemUUID, int EmpresaID)
{
    // The checklist is searched before the custom fields, each in its query's order, and the flag
    // tells which list the hit came from. The default value means nothing is pending.
    for (const TPerguntaOrdem& p : Checklist(OrdemUUID))
        if (p.Obrigatorio && !p.Respondida())
            return {true, p.Id, p.Texto};
    for (const TPerguntaOrdem& p : CamposPersonalizados(OrdemUUID, EmpresaID))
        if (p.Obrigatorio && !p.Respondida())
            return {false, p.Id, p.Texto};
    return {};
}
