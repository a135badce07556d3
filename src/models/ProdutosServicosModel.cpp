/*
 * Copies the company's product and service catalogue from the server into the local
 * produto_servico table and serves paged reads of its active entries. SincronizarProdutosServicos
 * fills a TBaixaTabela with the remote query pieces, parameters, progress and label texts and a
 * writer, then hands it to BaixarTabela. The writer upserts each remote row through kUpsertLocal,
 * keyed by prodserver_uuid. ParametrosDaLinhaRemota stores ativo as the text "True" or "False",
 * which is exactly what GetListar and GetCount compare against.
 */
#include "models/ProdutosServicosModel.h"

#include "db/Tdm.h"
#include "sync/BaixaSinc.h"
#include "sync/RotulosSinc.h"

namespace {

// Shared by the remote query and the local list, so dsLista gets the same columns the download
// writes.
const QString kColunas =
    QStringLiteral("id, empresa_id, prodserver_uuid, tipo, descricao, valor_unitario, ativo, updated_on, created_on");

// A row already on the device with the same prodserver_uuid is overwritten in full, id included;
// this needs a unique constraint on prodserver_uuid.
const QString kUpsertLocal = QStringLiteral(
    "INSERT INTO produto_servico ( id, empresa_id, prodserver_uuid, tipo, descricao, valor_unitario, ativo, "
    "updated_on, created_on ) "
    "VALUES ( :id, :empresa_id, :prodserver_uuid, :tipo, :descricao, :valor_unitario, :ativo, :updated_on, "
    ":created_on ) "
    "ON CONFLICT(prodserver_uuid) DO UPDATE SET id = :id, empresa_id = :empresa_id, "
    "prodserver_uuid = :prodserver_uuid, tipo = :tipo, descricao = :descricao, valor_unitario = :valor_unitario, "
    "ativo = :ativo, updated_on = :updated_on, created_on = :created_on");

// The server's Boolean reaches us as an integer; the device keeps the flag as the text every
// local read compares with.
QString AtivoComoTexto(bool ativo)
{
    return ativo ? QStringLiteral("True") : QStringLiteral("False");
}

// Numbers, the price and the dates go through the typed accessors, and the rest is read as text.
SqlParams ParametrosDaLinhaRemota(const TMemTable& remoto, int row)
{
    const auto texto = [&](const char* coluna) { return remoto.asString(row, QString::fromLatin1(coluna)); };
    return {{QStringLiteral("id"), remoto.asInteger(row, QStringLiteral("id"))},
            {QStringLiteral("empresa_id"), remoto.asInteger(row, QStringLiteral("empresa_id"))},
            {QStringLiteral("prodserver_uuid"), texto("prodserver_uuid")},
            {QStringLiteral("tipo"), texto("tipo")},
            {QStringLiteral("descricao"), texto("descricao")},
            {QStringLiteral("valor_unitario"), remoto.asFloat(row, QStringLiteral("valor_unitario"))},
            {QStringLiteral("ativo"), AtivoComoTexto(remoto.asBoolean(row, QStringLiteral("ativo")))},
            {QStringLiteral("updated_on"), remoto.asDateTime(row, QStringLiteral("updated_on"))},
            {QStringLiteral("created_on"), remoto.asDateTime(row, QStringLiteral("created_on"))}};
}

// The fixed clause for a kind of entry; empty for "every kind".
QString FiltroDoTipo(int tipo)
{
    // These are fixed literals, so no parameter is bound. Any tipo other than 1 or 2, such as 0 or
    // 3, adds no clause.
    switch (tipo) {
    case 1:
        return QStringLiteral(" AND tipo = 'produto' ");
    case 2:
        return QStringLiteral(" AND tipo = 'servico' ");
    default:
        return QString();
    }
}

} // namespace

bool TProdutosServicosModel::SincronizarProdutosServicos(int EmpresaID, const QDateTime& LastMod,
                                                         const TNotificaCallback& Notifica)
{
    // The base query ends in "AND " and is only complete once one of the two conditions that
    // follow is appended: the changed-since filter or the check of one uuid against LastMod.
    TBaixaTabela baixa{
        QStringLiteral("produto_servico"), TTipoRegistroSinc::ProdutoServico, QString(),
        QStringLiteral("SELECT ") + kColunas + QStringLiteral(" FROM produto_servico WHERE empresa_id = :empresa_id AND "),
        QStringLiteral("updated_on > :updated_on"), QStringLiteral("prodserver_uuid = :uuid AND updated_on <= :updated_on"),
        {{QStringLiteral("empresa_id"), EmpresaID}, {QStringLiteral("updated_on"), LastMod}},
        QStringLiteral("prodserver_uuid")};
    // The count starts at 1: i = 0 with n = 5 gives "Baixando Produto/Serviço 1 de 5".
    baixa.Progresso = [](const TMemTable&, int i, int n) {
        return QStringLiteral("Baixando Produto/Serviço %1 de %2").arg(i + 1).arg(n);
    };
    baixa.Rotulo = [](const TMemTable& t, int i) {
        return RotuloProdutoServico(t.asString(i, QStringLiteral("descricao")));
    };
    baixa.Gravar = [](const TMemTable& t, int i) { dm->conexao.exec(kUpsertLocal, ParametrosDaLinhaRemota(t, i)); };
    baixa.AvisarFalhaDaConsulta = true;
    return BaixarTabela(baixa, Notifica);
}

void TProdutosServicosModel::GetListar(int OffSet, int Limit, const QString& Filtro, int tipo, TMemTable& dsLista,
                                       const TNotificaCallback& Notifica)
{
    // desc is bound only when a search is present, so the query never names an unbound parameter.
    SqlParams p{{QStringLiteral("lim"), Limit}, {QStringLiteral("off"), OffSet}};
    QString sql = QStringLiteral("SELECT ") + kColunas + QStringLiteral(" FROM produto_servico WHERE ativo = 'True' ");
    const QString busca = Filtro.trimmed();
    // A filter of only spaces trims to empty and adds no description clause. ESCAPE '\' makes a
    // backslash in the pattern match the next character literally.
    if (!busca.isEmpty()) {
        sql += QStringLiteral(" AND descricao LIKE :desc ESCAPE '\\' ");
        p.set(QStringLiteral("desc"), PadraoBuscaLiteral(busca));
    }
    // Filtro " parafuso " with tipo 1 gives WHERE ativo = 'True' AND descricao LIKE :desc ESCAPE
    // '\' AND tipo = 'produto' ORDER BY descricao LIMIT :lim OFFSET :off.
    sql += FiltroDoTipo(tipo) + QStringLiteral(" ORDER BY descricao LIMIT :lim OFFSET :off");
    // On failure dsLista keeps its old contents, the error goes to Notifica as mtError, and
    // nothing is thrown to the caller.
    try {
        dsLista.assign(dm->conexao.query(sql, p));
    } catch (const std::exception& e) {
        Notificar(Notifica, QStringLiteral("Falha ao localizar Produtos/Serviços: \r\n") + QString::fromUtf8(e.what()),
                  mtError);
    }
}

int TProdutosServicosModel::GetCount()
{
    try {
        // The count ignores Filtro and tipo, so it can be larger than the rows a filtered
        // GetListar ever returns.
        return dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM produto_servico WHERE ativo = 'True'")).toInt();
    } catch (const std::exception&) {
        return -1;
    }
}
