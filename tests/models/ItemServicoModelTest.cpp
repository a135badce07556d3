// Items kept on the device: numbering per order, writes, the generated total, lookups, pages, failures.
#include "ItensAnexosFixture.h"
#include "controllers/OrdemServicoItensController.h"
#include "models/OrdemServicoItensModel.h"

#include <gtest/gtest.h>

namespace {

// Two orders, so numbering, counts and lookups can be shown to stay within one order.
const QString kOrdem = QStringLiteral("{ORDEM-ITENS}");
const QString kOutraOrdem = QStringLiteral("{OUTRA-ORDEM}");
const QString kProduto = QStringLiteral("{PROD-1}");

class ItensLocaisTest : public LocalDbTest {
protected:
    // Both orders are stored locally first, because the table refuses items of an order that is
    // not on the device, as a case below shows.
    void SetUp() override
    {
        LocalDbTest::SetUp();
        InserirOrdemLocal(kOrdem);
        InserirOrdemLocal(kOutraOrdem);
    }

    // Inserts and returns the new item's UUID (the highest-numbered of the order).
    QString Inserir(const QString& descricao, double quantidade = 1, double valor = 10, const QString& ordem = kOrdem)
    {
        // EXPECT_TRUE inside the helper reports a failed insert at its call. The lookup that
        // follows relies on the new item having the order's highest number.
        EXPECT_TRUE(TItemServicoController::Inserir(ordem, kProduto, QStringLiteral("produto"), descricao, quantidade,
                                                    valor));
        return dm->conexao
            .scalar(QStringLiteral("SELECT item_uuid FROM ordem_servico_itens WHERE ordem_uuid = :o "
                                   "ORDER BY item DESC LIMIT 1"),
                    {{QStringLiteral("o"), ordem}})
            .toString();
    }

    // Returns an empty table for an unknown uuid.
    TMemTable Linha(const QString& itemUuid)
    {
        return dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico_itens WHERE item_uuid = :u"),
                                 {{QStringLiteral("u"), itemUuid}});
    }
};

// NewItem gives the order's highest number plus one, so a deleted gap is not refilled but a
// deleted top number is reused. With items 1, 2 and 3, removing 3 gives 3 and removing 2 gives 4.
TEST_F(ItensLocaisTest, NumbersItemsPerOrderAsHighestPlusOne)
{
    const struct {
        const char* caso;
        int inseridos;
        QList<int> excluidos;
        int proximo;
    } casos[] = {
        {"order without items", 0, {}, 1},
        {"first item", 1, {}, 2},
        {"three items", 3, {}, 4},
        {"middle one deleted: its number is not reused", 3, {2}, 4},
        {"highest deleted: its number comes back", 3, {3}, 3},
        {"all deleted", 3, {1, 2, 3}, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Clears the items of both orders, so each case starts from empty.
        dm->conexao.exec(QStringLiteral("DELETE FROM ordem_servico_itens"));
        QStringList uuids;
        for (int i = 0; i < caso.inseridos; ++i)
            uuids << Inserir(QStringLiteral("Item %1").arg(i + 1));
        // Items are numbered in insertion order, so number n is uuids.at(n - 1).
        for (int numero : caso.excluidos)
            ASSERT_TRUE(TItemServicoController::RemoverItem(uuids.at(numero - 1)));
        EXPECT_EQ(TItemServicoModel::NewItem(kOrdem), caso.proximo);
        // Each order counts on its own.
        EXPECT_EQ(TItemServicoModel::NewItem(kOutraOrdem), 1);
        // The other order starts at 1, and adding to it leaves kOrdem's next number unchanged.
        const QString outro = Inserir(QStringLiteral("Outra"), 1, 1, kOutraOrdem);
        EXPECT_EQ(Linha(outro).asInteger(0, "item"), 1);
        EXPECT_EQ(TItemServicoModel::NewItem(kOrdem), caso.proximo);
    }
}

// Covers zero quantity, zero price, and a large quantity times a small price.
TEST_F(ItensLocaisTest, StoresTheItemWithTheDatabaseComputedTotalAsNotYetSent)
{
    const struct {
        double quantidade, valor;
    } casos[] = {{1, 10}, {2.5, 4.2}, {0.333, 3}, {0, 99.9}, {3, 0}, {1000000, 0.01}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(caso.quantidade).arg(caso.valor).toStdString());
        const QString uuid = Inserir(QStringLiteral("Parafuso ½\" inox"), caso.quantidade, caso.valor);
        EXPECT_EQ(uuid.size(), 38);
        const TMemTable t = Linha(uuid);
        ASSERT_EQ(t.rowCount(), 1);
        EXPECT_EQ(t.asString(0, "ordem_uuid"), kOrdem);
        EXPECT_EQ(t.asString(0, "prodserver_uuid"), kProduto);
        EXPECT_EQ(t.asString(0, "tipo"), QStringLiteral("produto"));
        EXPECT_EQ(t.asString(0, "descricao"), QStringLiteral("Parafuso ½\" inox"));
        EXPECT_DOUBLE_EQ(t.asFloat(0, "quantidade"), caso.quantidade);
        EXPECT_DOUBLE_EQ(t.asFloat(0, "valor_unitario"), caso.valor);
        // The total is never passed in; the table computes it from quantidade and valor_unitario,
        // so 2.5 x 4.2 gives 10.5.
        EXPECT_DOUBLE_EQ(t.asFloat(0, "total"), caso.quantidade * caso.valor);
        // Indic_Sync 0 marks the new row as not yet sent to the server.
        EXPECT_EQ(t.asInteger(0, "Indic_Sync"), 0);
        // A new row gets the same created_on and updated_on.
        EXPECT_EQ(t.asString(0, "created_on"), t.asString(0, "updated_on"));
    }
}

// Starts from rows marked as sent and carrying a fixed date, so the reset of Indic_Sync and the
// newer updated_on are visible.
TEST_F(ItensLocaisTest, UpdateChangesTheLineRecomputesTheTotalAndMarksItForSending)
{
    const QString uuid = Inserir(QStringLiteral("Peça"), 2, 10);
    const QString outro = Inserir(QStringLiteral("Outra peça"), 1, 5);
    // As if both had been sent in an earlier run.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico_itens SET Indic_Sync = 1, "
                                    "created_on = '2025-01-02 03:04:05', updated_on = '2025-01-02 03:04:05'"));

    ASSERT_TRUE(TItemServicoController::Atualizar(uuid, QStringLiteral("{SERV-9}"), QStringLiteral("servico"),
                                                  QStringLiteral("Mão de obra"), 1.5, 80));
    const TMemTable t = Linha(uuid);
    EXPECT_EQ(t.asString(0, "prodserver_uuid"), QStringLiteral("{SERV-9}"));
    EXPECT_EQ(t.asString(0, "tipo"), QStringLiteral("servico"));
    EXPECT_EQ(t.asString(0, "descricao"), QStringLiteral("Mão de obra"));
    EXPECT_DOUBLE_EQ(t.asFloat(0, "total"), 1.5 * 80);
    // Any update marks the row for sending again.
    EXPECT_EQ(t.asInteger(0, "Indic_Sync"), 0);
    // The item number and the order are kept, and created_on keeps the earlier date.
    EXPECT_EQ(t.asInteger(0, "item"), 1);
    EXPECT_EQ(t.asString(0, "ordem_uuid"), kOrdem);
    EXPECT_EQ(t.asString(0, "created_on"), QStringLiteral("2025-01-02 03:04:05"));
    EXPECT_GT(t.asDateTime(0, "updated_on"), t.asDateTime(0, "created_on"));

    // The other item is untouched.
    const TMemTable o = Linha(outro);
    // Only the row with the given uuid is touched.
    EXPECT_EQ(o.asInteger(0, "Indic_Sync"), 1);
    EXPECT_DOUBLE_EQ(o.asFloat(0, "total"), 5);
}

// true means no database error, not that a row matched. An unknown uuid updates and deletes
// nothing, yet both calls succeed.
TEST_F(ItensLocaisTest, UnknownItemChangesNothingAndStillSucceeds)
{
    Inserir(QStringLiteral("Peça"));
    const TMemTable antes = dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico_itens"));
    EXPECT_TRUE(TItemServicoController::Atualizar(QStringLiteral("{NADA}"), kProduto, QStringLiteral("produto"),
                                                  QStringLiteral("x"), 1, 1));
    EXPECT_TRUE(TItemServicoController::RemoverItem(QStringLiteral("{NADA}")));
    const TMemTable depois = dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico_itens"));
    ASSERT_EQ(depois.rowCount(), 1);
    EXPECT_EQ(depois.row(0), antes.row(0));
}

// The refusals come from the table itself: one for a kind other than produto or servico, one for
// an order missing from the device. Each returns false and stores nothing.
TEST_F(ItensLocaisTest, RefusesWhatTheTableDoesNotAcceptAndKeepsTheStoredItem)
{
    const QString existente = Inserir(QStringLiteral("Peça"), 2, 10);
    const TMemTable antes = Linha(existente);
    const struct {
        const char* caso;
        QString ordem;
        QString tipo;
    } casos[] = {
        {"kind that is neither product nor service", kOrdem, QStringLiteral("brinde")},
        {"order not on the device", QStringLiteral("{ORDEM-INEXISTENTE}"), QStringLiteral("produto")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        EXPECT_FALSE(TItemServicoController::Inserir(caso.ordem, kProduto, caso.tipo, QStringLiteral("x"), 1, 1));
        EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 1);
    }
    // A refused update leaves the stored row exactly as it was.
    EXPECT_FALSE(TItemServicoController::Atualizar(existente, kProduto, QStringLiteral("brinde"),
                                                   QStringLiteral("alterado"), 9, 9));
    EXPECT_EQ(Linha(existente).row(0), antes.row(0));
}

// A lookup needs both the order and the item to match. On a miss, every output is reset to empty
// or 0, so the "antes" and -1 values must be gone.
TEST_F(ItensLocaisTest, GetItemFindsTheItemOnlyInItsOwnOrder)
{
    const QString uuid = Inserir(QStringLiteral("Filtro de óleo"), 2.5, 31.9);
    const struct {
        const char* caso;
        QString ordem;
        QString item;
        bool achado;
    } casos[] = {
        {"own order", kOrdem, uuid, true},
        {"another order", kOutraOrdem, uuid, false},
        {"unknown item", kOrdem, QStringLiteral("{NADA}"), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QString prod = QStringLiteral("antes"), tipo = QStringLiteral("antes"), descricao = QStringLiteral("antes");
        double quantidade = -1, valor = -1;
        EXPECT_EQ(TItemServicoController::GetItem(caso.ordem, caso.item, prod, tipo, descricao, quantidade, valor),
                  caso.achado);
        EXPECT_EQ(prod, caso.achado ? kProduto : QString());
        EXPECT_EQ(tipo, caso.achado ? QStringLiteral("produto") : QString());
        EXPECT_EQ(descricao, caso.achado ? QStringLiteral("Filtro de óleo") : QString());
        EXPECT_DOUBLE_EQ(quantidade, caso.achado ? 2.5 : 0);
        EXPECT_DOUBLE_EQ(valor, caso.achado ? 31.9 : 0);
    }
}

// GetCount counts only the order's own items, and an order without items gives 0.
TEST_F(ItensLocaisTest, ListsOnePageInNumberOrderReplacingThePreviousRows)
{
    for (int i = 1; i <= 5; ++i)
        Inserir(QStringLiteral("Item %1").arg(i), i, 2);
    Inserir(QStringLiteral("de outra ordem"), 1, 1, kOutraOrdem);
    EXPECT_EQ(TItemServicoController::GetCount(kOrdem), 5);
    EXPECT_EQ(TItemServicoController::GetCount(kOutraOrdem), 1);
    EXPECT_EQ(TItemServicoController::GetCount(QStringLiteral("{SEM-ITENS}")), 0);

    // offset and limit select within the order, in item-number order. Offset 4 with limit 2 leaves
    // only item 5; offset 5 or 50 gives an empty page.
    const struct {
        int offset, limit;
        QList<int> itens;
    } paginas[] = {{0, 2, {1, 2}}, {2, 2, {3, 4}}, {4, 2, {5}}, {0, 10, {1, 2, 3, 4, 5}}, {5, 2, {}}, {50, 2, {}}};
    // The page starts with a column and two rows of its own, and each call must replace both the
    // columns and the rows.
    TMemTable pagina(QStringList{QStringLiteral("antiga")}, {{QVariant(1)}, {QVariant(2)}});
    for (const auto& p : paginas) {
        SCOPED_TRACE(QStringLiteral("offset %1 limit %2").arg(p.offset).arg(p.limit).toStdString());
        TItemServicoController::GetListar(p.offset, p.limit, kOrdem, pagina);
        ASSERT_EQ(pagina.rowCount(), p.itens.size());
        EXPECT_FALSE(pagina.hasColumn(QStringLiteral("antiga")));
        for (int r = 0; r < pagina.rowCount(); ++r) {
            const int n = p.itens.at(r);
            EXPECT_EQ(pagina.asInteger(r, "item"), n);
            EXPECT_EQ(pagina.asString(r, "descricao"), QStringLiteral("Item %1").arg(n));
            // Item n was inserted with quantity n and price 2, so its total is n * 2.
            EXPECT_DOUBLE_EQ(pagina.asFloat(r, "total"), n * 2.0);
            EXPECT_EQ(pagina.asString(r, "ordem_uuid"), kOrdem);
        }
    }
}

TEST_F(ItensLocaisTest, DatabaseFailuresGiveTheFailureResultsAndKeepTheCallersData)
{
    const QString uuid = Inserir(QStringLiteral("existente"));
    TMemTable pagina;
    // Loads one row first, so a later failed listing can be seen to keep it.
    TItemServicoController::GetListar(0, 10, kOrdem, pagina);
    ASSERT_EQ(pagina.rowCount(), 1);
    // With the table gone, every statement below fails.
    dm->conexao.exec(QStringLiteral("DROP TABLE ordem_servico_itens"));

    Notificacoes avisos;
    // A failed listing leaves the caller's page untouched and sends exactly one error, whose text
    // begins with the listing's failure prefix.
    TItemServicoController::GetListar(0, 10, kOrdem, pagina, avisos.callback());
    EXPECT_EQ(pagina.rowCount(), 1);
    ASSERT_EQ(avisos.textos(mtError).size(), 1);
    EXPECT_TRUE(avisos.textos(mtError).at(0).startsWith(QStringLiteral("Falha ao localizar ordens de serviço: \r\n")));

    // -1 separates a failed count from an empty order's 0. NewItem's 0 is likewise outside the
    // valid numbers, which start at 1.
    EXPECT_EQ(TItemServicoController::GetCount(kOrdem), -1);
    EXPECT_EQ(TItemServicoModel::NewItem(kOrdem), 0);
    // Inserir, Atualizar, RemoverItem and GetItem all report the failure as false.
    EXPECT_FALSE(TItemServicoController::Inserir(kOrdem, kProduto, QStringLiteral("produto"), QStringLiteral("x"), 1, 1));
    EXPECT_FALSE(TItemServicoController::Atualizar(uuid, kProduto, QStringLiteral("produto"), QStringLiteral("x"), 1, 1));
    EXPECT_FALSE(TItemServicoController::RemoverItem(uuid));
    QString prod, tipo, descricao;
    double quantidade = 0, valor = 0;
    EXPECT_FALSE(TItemServicoController::GetItem(kOrdem, uuid, prod, tipo, descricao, quantidade, valor));
}

} // namespace
