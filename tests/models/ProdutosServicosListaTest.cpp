/*
 * Tests of the local catalogue listing in TProdutosServicosController, with no server involved.
 * SetUp fills produto_servico with seven rows of kEmpresa, five active and two with ativo 'False',
 * and the tests call GetListar with an offset, limit, filter text and kind code, reading back the
 * descriptions of the table it fills. They cover the kind codes, filtering that ignores case and
 * surrounding spaces, quotes and percent signs taken literally, paging, the result's columns, and
 * a missing table. GetCount is expected to count active rows regardless of filters, and to return
 * -1 when the query fails.
 */
#include "CadastrosTestFixture.h"

#include "controllers/ProdutosServicosController.h"
#include "db/Tdm.h"

namespace cadastros_test {
namespace {

class ProdutosServicosListaTest : public CadastrosLocalTest {
protected:
    void SetUp() override
    {
        CadastrosLocalTest::SetUp();
        // ativo is stored as the text 'True' or 'False', the form the download writes.
        const struct {
            const char* tipo;
            const char* descricao;
            const char* ativo;
        } catalogo[] = {
            {"produto", "Cabo flexível 2,5 mm", "True"},
            {"produto", "CABO PP 3x1,5", "True"},
            {"servico", "Instalação de cabo de rede", "True"},
            {"servico", "Desconto 50% na visita", "True"},
            {"produto", "Tomada O'Brien 20A", "True"},
            {"produto", "Cabo fora de linha", "False"},
            {"servico", "Serviço antigo", "False"},
        };
        // Pre-incremented, so the seven rows get ids 1 to 7.
        int id = 0;
        for (const auto& e : catalogo) {
            dm->conexao.exec(QStringLiteral("INSERT INTO produto_servico (id, empresa_id, prodserver_uuid, tipo, "
                                            "descricao, ativo) "
                                            "VALUES (:id, :empresa, :uuid, :tipo, :descricao, :ativo)"),
                             {{QStringLiteral("id"), ++id},
                              {QStringLiteral("empresa"), kEmpresa},
                              {QStringLiteral("uuid"), NovoGUID()},
                              {QStringLiteral("tipo"), QString::fromUtf8(e.tipo)},
                              {QStringLiteral("descricao"), QString::fromUtf8(e.descricao)},
                              {QStringLiteral("ativo"), QString::fromUtf8(e.ativo)}});
        }
    }

    // Descriptions in the row order GetListar returned.
    static QStringList Descricoes(const TMemTable& t)
    {
        QStringList out;
        for (int i = 0; i < t.rowCount(); ++i)
            out << t.asString(i, QStringLiteral("descricao"));
        return out;
    }
};

// Active entries by descricao: "CABO PP 3x1,5", "Cabo flexível 2,5 mm", "Desconto 50% na visita",
// "Instalação de cabo de rede", "Tomada O'Brien 20A".
TEST_F(ProdutosServicosListaTest, FiltersByDescriptionAndKindListOnlyActiveEntries)
{
    // Kind codes as the cases show: 0 and 3 give both kinds, 1 only 'produto', 2 only 'servico'.
    const struct {
        int tipo;
        const char* filtro;
        QStringList descricoes;
    } casos[] = {
        {0, "", {"CABO PP 3x1,5", "Cabo flexível 2,5 mm", "Desconto 50% na visita", "Instalação de cabo de rede",
                 "Tomada O'Brien 20A"}},
        {3, "", {"CABO PP 3x1,5", "Cabo flexível 2,5 mm", "Desconto 50% na visita", "Instalação de cabo de rede",
                 "Tomada O'Brien 20A"}},
        {1, "", {"CABO PP 3x1,5", "Cabo flexível 2,5 mm", "Tomada O'Brien 20A"}},
        {2, "", {"Desconto 50% na visita", "Instalação de cabo de rede"}},
        {0, "  cabo  ", {"CABO PP 3x1,5", "Cabo flexível 2,5 mm", "Instalação de cabo de rede"}},
        {1, "cabo", {"CABO PP 3x1,5", "Cabo flexível 2,5 mm"}},
        {2, "cabo", {"Instalação de cabo de rede"}},
        {0, "O'Brien", {"Tomada O'Brien 20A"}},
        {0, "50%", {"Desconto 50% na visita"}},
        {0, "%", {"Desconto 50% na visita"}}, // typed wildcards are taken literally
        {0, "antigo", {}},
        {0, "'; DROP TABLE produto_servico; --", {}},
        {0, "x' OR '1'='1", {}},
    };
    // "antigo" matches only the inactive "Serviço antigo", so it lists nothing; the quote-laden
    // filters match no description and leave the table in place, as the final GetCount of 5 shows.
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.tipo) + " [" + caso.filtro + "]");
        Notificacoes n;
        TMemTable lista;
        TProdutosServicosController::GetListar(0, 50, QString::fromUtf8(caso.filtro), caso.tipo, lista, n.callback());
        EXPECT_EQ(Descricoes(lista), caso.descricoes);
        // A successful listing gives no notification at all.
        EXPECT_TRUE(n.lista.isEmpty());
    }
    EXPECT_EQ(TProdutosServicosController::GetCount(), 5) << "active entries, whatever the filters";
}

TEST_F(ProdutosServicosListaTest, PagesReplaceThePreviousRowsAndCarryTheCatalogueColumns)
{
    // Starts with an unrelated column and four rows; each call must replace both the rows and the
    // columns.
    TMemTable lista({QStringLiteral("outra")}, {{1}, {2}, {3}, {4}});
    const struct {
        int offset;
        int limit;
        QStringList descricoes;
    } paginas[] = {
        {0, 2, {"CABO PP 3x1,5", "Cabo flexível 2,5 mm"}},
        {2, 2, {"Desconto 50% na visita", "Instalação de cabo de rede"}},
        {4, 2, {"Tomada O'Brien 20A"}},
        {5, 2, {}},
    };
    // Offset 4 with limit 2 yields only the fifth active row, and offset 5 yields none.
    for (const auto& pagina : paginas) {
        SCOPED_TRACE(pagina.offset);
        TProdutosServicosController::GetListar(pagina.offset, pagina.limit, QString(), 0, lista);
        EXPECT_EQ(Descricoes(lista), pagina.descricoes);
    }
    // Read after the empty last page: even with no rows the table carries the catalogue's columns,
    // with updated_on before created_on.
    EXPECT_EQ(lista.columns(), QStringList({"id", "empresa_id", "prodserver_uuid", "tipo", "descricao",
                                            "valor_unitario", "ativo", "updated_on", "created_on"}));
}

TEST_F(ProdutosServicosListaTest, ALocalFailureIsReportedAndTheCountIsMinusOne)
{
    // Dropping the table makes every following query fail with SQLite's "no such table".
    dm->conexao.exec(QStringLiteral("DROP TABLE produto_servico"));
    Notificacoes n;
    TMemTable lista({QStringLiteral("outra")}, {{1}});
    TProdutosServicosController::GetListar(0, 10, QString(), 0, lista, n.callback());
    ASSERT_EQ(n.lista.size(), 1);
    EXPECT_EQ(n.lista.first().second, mtError);
    EXPECT_TRUE(n.lista.first().first.startsWith(QStringLiteral("Falha ao localizar Produtos/Serviços: \r\n")));
    EXPECT_TRUE(n.lista.first().first.contains(QStringLiteral("no such table")));
    // On failure the previous single row is left as it was, and GetCount gives -1.
    EXPECT_EQ(lista.rowCount(), 1);
    EXPECT_EQ(TProdutosServicosController::GetCount(), -1);
}

} // namespace
} // namespace cadastros_test
