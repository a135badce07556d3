/*
 * Keeps the items of a service order in the local ordem_servico_itens table and brings in the
 * server's changes to them. NewItem numbers each new item within its order, Inserir writes new
 * rows, and Atualizar sets Indic_Sync to 0 so the change still has to be sent.
 * SincronizarItensAtualizados fills a TBaixaTabela with callbacks for labelling, diverting and
 * writing rows, then runs it with BaixarTabela. Most methods catch every exception and report
 * failure through false, 0 or -1, with a notification only where a callback is given.
 */
#include "models/OrdemServicoItensModel.h"

#include "db/RegistroRecusado.h"
#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "models/OrdemNoDispositivo.h"
#include "models/OrdemServicoModel.h"
#include "sync/ExclusoesSinc.h"
#include "sync/BaixaSinc.h"
#include "sync/IsolamentoSinc.h"
#include "sync/RotulosSinc.h"

#include <QHash>
#include <QSet>

namespace {

// The trailing space lets callers append a WHERE clause directly; total is read here but never
// written by this file.
const QString kSelectItens = QStringLiteral(
    "SELECT item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, valor_unitario, quantidade, total, "
    "created_on, updated_on FROM ordem_servico_itens ");

// A product changed on another device arrives with the item's other columns. A change of the
// device's own that the server refused is not overwritten: it waits to be sent.
const QString kGravarRecebido = QStringLiteral(
    "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, valor_unitario, "
    "quantidade, created_on, updated_on, Indic_Sync, versao_servidor) VALUES (:item, :item_uuid, :ordem_uuid, "
    ":prodserver_uuid, :tipo, :descricao, :valor_unitario, :quantidade, :created_on, :updated_on, 1, :versao) "
    "ON CONFLICT(item_uuid) DO UPDATE SET item = :item, prodserver_uuid = :prodserver_uuid, descricao = :descricao, "
    "tipo = :tipo, valor_unitario = :valor_unitario, quantidade = :quantidade, updated_on = :updated_on, "
    "Indic_Sync = 1, versao_servidor = :versao "
    "WHERE IFNULL(ordem_servico_itens.Indic_Sync, 1) <> 0");

// Each name is both a column read from the server row and a parameter of kGravarRecebido, with
// versao stored locally as versao_servidor. A new parameter in the statement needs its entry here.
// Since total is absent, the upsert never writes it.
const char* const kColunasSincronizadas[] = {"item",           "item_uuid",  "ordem_uuid", "prodserver_uuid",
                                             "tipo",           "descricao",  "created_on", "updated_on",
                                             "valor_unitario", "quantidade", "versao"};

QString Falha(const QString& prefixo, const std::exception& e)
{
    return prefixo + QString::fromUtf8(e.what());
}

} // namespace

// The numbers are counted per order: an order with items 1, 2 and 5 gets 6, and one with no items
// gets 1 because MAX is NULL.
int TItemServicoModel::NewItem(const QString& OrdemUUID)
{
    try {
        return dm->conexao
            .scalar(QStringLiteral("SELECT CASE WHEN MAX(item) IS NULL THEN 1 ELSE MAX(item) + 1 END AS maior_valor "
                                   "FROM ordem_servico_itens WHERE ordem_uuid = :uuid"),
                    {{QStringLiteral("uuid"), OrdemUUID}})
            .toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

// The statement leaves created_on, updated_on and Indic_Sync to the table. If NewItem fails it
// returns 0, and the row is still inserted with item 0.
bool TItemServicoModel::Inserir(const QString& OrdemUUID, const QString& ProdServUUID, const QString& Tipo,
                                const QString& Descricao, double Quantidade, double ValorUnitario)
{
    try {
        dm->conexao.exec(
            QStringLiteral("INSERT INTO ordem_servico_itens(item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                           "descricao, valor_unitario, quantidade) VALUES (:item, :item_uuid, :ordem_uuid, "
                           ":prodserver_uuid, :tipo, :descricao, :valor_unitario, :quantidade)"),
            {{QStringLiteral("item"), NewItem(OrdemUUID)},
             {QStringLiteral("item_uuid"), NovoGUID()},
             {QStringLiteral("ordem_uuid"), OrdemUUID},
             {QStringLiteral("prodserver_uuid"), ProdServUUID},
             {QStringLiteral("tipo"), Tipo},
             {QStringLiteral("descricao"), Descricao},
             {QStringLiteral("valor_unitario"), ValorUnitario},
             {QStringLiteral("quantidade"), Quantidade}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The affected-row count is not checked, so an item_uuid with no row still returns true.
bool TItemServicoModel::Atualizar(const QString& item_uuid, const QString& ProdServUUID, const QString& Tipo,
                                  const QString& Descricao, double Quantidade, double ValorUnitario)
{
    try {
        // Indic_Sync = 0: the change still has to reach the server.
        dm->conexao.exec(
            QStringLiteral("UPDATE ordem_servico_itens SET  prodserver_uuid = :prodserver_uuid, tipo = :tipo,  "
                           "descricao = :descricao, valor_unitario = :valor_unitario,  quantidade = :quantidade, "
                           "updated_on = CURRENT_TIMESTAMP, Indic_Sync = 0 WHERE item_uuid = :item_uuid"),
            {{QStringLiteral("item_uuid"), item_uuid},
             {QStringLiteral("prodserver_uuid"), ProdServUUID},
             {QStringLiteral("tipo"), Tipo},
             {QStringLiteral("descricao"), Descricao},
             {QStringLiteral("valor_unitario"), ValorUnitario},
             {QStringLiteral("quantidade"), Quantidade}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Deletion goes through TExclusoesSinc with the items table, and any exception it raises becomes
// false.
bool TItemServicoModel::Excluir(const QString& item_uuid)
{
    try {
        TExclusoesSinc::Excluir(TabelaItens(), item_uuid);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The page is ordered by item. dsLista is replaced only when the query succeeds, so on failure it
// keeps its earlier rows and the error goes to Notifica.
void TItemServicoModel::GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                                  const TNotificaCallback& Notifica)
{
    try {
        dsLista.assign(dm->conexao.query(
            kSelectItens + QStringLiteral("WHERE ordem_uuid = :uuid ORDER BY item LIMIT :lim OFFSET :off"),
            {{QStringLiteral("uuid"), OrdemUUID}, {QStringLiteral("lim"), Limit}, {QStringLiteral("off"), OffSet}}));
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao localizar ordens de serviço: \r\n"), e), mtError);
    }
}

// -1 marks a failed query, which keeps it apart from an order with 0 items.
int TItemServicoModel::GetCount(const QString& OrdemUUID)
{
    try {
        return dm->conexao
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE ordem_uuid = :uuid"),
                    {{QStringLiteral("uuid"), OrdemUUID}})
            .toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

// The outputs are emptied first, so after false they hold blanks or zeros, never stale values.
// Both UUIDs must match, so an item of another order gives false.
bool TItemServicoModel::GetItem(const QString& OrdemUUID, const QString& ItemUUID, QString& ProdServUUID, QString& Tipo,
                                QString& Descricao, double& Quantidade, double& ValorUnitario)
{
    ProdServUUID.clear();
    Tipo.clear();
    Descricao.clear();
    Quantidade = 0;
    ValorUnitario = 0;
    try {
        const TMemTable t =
            dm->conexao.query(kSelectItens + QStringLiteral("WHERE item_uuid = :item_uuid AND ordem_uuid = :uuid"),
                              {{QStringLiteral("item_uuid"), ItemUUID}, {QStringLiteral("uuid"), OrdemUUID}});
        if (t.isEmpty())
            return false;
        ProdServUUID = t.asString(0, QStringLiteral("prodserver_uuid"));
        Tipo = t.asString(0, QStringLiteral("tipo"));
        Descricao = t.asString(0, QStringLiteral("descricao"));
        Quantidade = t.asFloat(0, QStringLiteral("quantidade"));
        ValorUnitario = t.asFloat(0, QStringLiteral("valor_unitario"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// f.* fetches every server column, but Gravar binds only those in kColunasSincronizadas.
bool TItemServicoModel::SincronizarItensAtualizados(int EmpresaID, const QString& TecnicoUUID, const QDateTime& LastMod,
                                                    const TNotificaCallback& Notifica)
{
    TBaixaTabela baixa = BaixaDosFilhos(TabelaItens(), TTipoRegistroSinc::Item, QStringLiteral("f.*"), EmpresaID,
                                        TecnicoUUID, LastMod);
    baixa.Rotulo = [](const TMemTable& t, int i) {
        return RotuloItem(t.asString(i, QStringLiteral("descricao")), t.asString(i, QStringLiteral("ordem_uuid")));
    };
    // These name the local table and the version column on each side (local versao_servidor,
    // server versao) for BaixarTabela.
    baixa.TabelaLocal = QStringLiteral("ordem_servico_itens");
    baixa.VersaoLocal = QStringLiteral("versao_servidor");
    baixa.VersaoServidor = QStringLiteral("versao");
    // The lambda captures baixa by reference, which stays valid because BaixarTabela runs before
    // this function returns. Rotulo is wrapped in a lambda so the label is built only when
    // DesviarFilhoDaOrdem asks for it. A true result keeps the row from being written.
    baixa.Desviar = [&baixa](const TMemTable& t, int i, TIsolamentoSinc& isolamento) {
        return DesviarFilhoDaOrdem(
            TabelaItens(), t.asString(i, QStringLiteral("item_uuid")), t.asString(i, QStringLiteral("ordem_uuid")),
            [&] { return baixa.Rotulo(t, i); }, isolamento);
    };
    // Each server row goes through one upsert. A local row whose Indic_Sync is 0 fails the ON
    // CONFLICT condition, so it is left unchanged without raising an error.
    baixa.Gravar = [](const TMemTable& t, int i) {
        SqlParams params;
        for (const char* coluna : kColunasSincronizadas)
            params.set(QString::fromLatin1(coluna), t.value(i, QString::fromLatin1(coluna)));
        dm->conexao.exec(kGravarRecebido, params);
    };
    // The message for a failed row carries only the exception text behind a fixed prefix.
    baixa.Falha = [](const TMemTable&, int, const std::exception& e) {
        return Falha(QStringLiteral("Falha ao atualizar: "), e);
    };
    return BaixarTabela(baixa, Notifica);
}
