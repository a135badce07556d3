/*
 * Listing and reading clients from the local file alone, through TClienteController's GetListar,
 * GetCount and GetCliente. SetUp stores five clients whose Razao and Cpf_Cnpj are chosen so that
 * paging order, text filters, typed wildcards and quotes can each be checked against a known list
 * of codes. Codigos reduces a listing to its cliente_id column in row order, which is what each
 * case compares. The last test drops the table to show how each call reports a local failure.
 */
#include "CadastrosTestFixture.h"

#include "controllers/ClienteController.h"
#include "db/Tdm.h"

namespace cadastros_test {
namespace {

class ClienteListaTest : public CadastrosLocalTest {
protected:
    void SetUp() override
    {
        CadastrosLocalTest::SetUp();
        // The Razao values hold a quote, '%', '&', accents and mixed case. Two CPFs share
        // '123.456' and two CNPJs share '0001', for the filter cases.
        const struct {
            int codigo;
            const char* razao;
            const char* cpfCnpj;
        } clientes[] = {
            {1, "Padaria Pão Dourado Ltda", "99.746.563/0001-90"},
            {2, "Ana Beatriz Silva", "076.635.493-84"},
            {3, "Oficina D'Ávila", "123.456.789-01"},
            {4, "Loja 100% Natural", "45.810.890/0001-35"},
            {5, "Mercado SILVA & Filhos", "123.456.000-99"},
        };
        for (const auto& c : clientes) {
            TClienteRecord r = ClienteExemplo(kEmpresa, c.codigo, NovoGUID(), QString::fromUtf8(c.razao));
            r.Cpf_Cnpj = QString::fromUtf8(c.cpfCnpj);
            GravarClienteLocal(r);
        }
    }

    static QList<int> Codigos(const TMemTable& t)
    {
        QList<int> out;
        for (int i = 0; i < t.rowCount(); ++i)
            out << t.asInteger(i, QStringLiteral("cliente_id"));
        return out;
    }
};

// Razao order: 2 Ana, 4 Loja, 5 Mercado, 3 Oficina, 1 Padaria.
TEST_F(ClienteListaTest, PagesFollowRazaoAndCarryTheContactAndAddressColumns)
{
    const struct {
        int offset;
        int limit;
        QList<int> codigos;
    } paginas[] = {{0, 2, {2, 4}}, {2, 2, {5, 3}}, {4, 2, {1}}, {6, 2, {}}, {0, 50, {2, 4, 5, 3, 1}}};
    for (const auto& pagina : paginas) {
        SCOPED_TRACE(pagina.offset);
        TMemTable lista;
        TClienteController::GetListar(pagina.offset, pagina.limit, QString(), 1, lista);
        EXPECT_EQ(Codigos(lista), pagina.codigos);
    }

    TMemTable lista;
    // Limit 1 with tipoFiltro 0 and no text gives the first client by Razao, client 2, whose
    // contact and address are checked below.
    TClienteController::GetListar(0, 1, QString(), 0, lista);
    EXPECT_EQ(lista.columns(), QStringList({"cliente_id", "Razao", "Fantasia", "Cpf_Cnpj", "cliente_uuid", "updated_on",
                                            "Contato", "endereco"}));
    // Contato joins the two phone numbers with ' - '. endereco joins street, number, district,
    // city and state with ', '.
    EXPECT_EQ(lista.asString(0, QStringLiteral("Contato")), QStringLiteral("(12) 3000-0002 - (12) 99000-0002"));
    EXPECT_EQ(lista.asString(0, QStringLiteral("endereco")),
              QStringLiteral("Rua das Acácias, 2, Jardim Satélite, São José dos Campos, SP"));
    EXPECT_EQ(TClienteController::GetCount(), 5);
}

TEST_F(ClienteListaTest, EachFilterFindsWhatItShouldAndUserTextNeverBecomesSql)
{
    // The kinds shown here: 0 matches text in Cpf_Cnpj, 1 matches text in Razao, 2 matches the
    // client number when the text is a positive whole number, and any other kind lists everything.
    // The injection texts find nothing, and the final count shows the table survived.
    const struct {
        int tipoFiltro;
        const char* filtro;
        QList<int> codigos;
    } casos[] = {
        {0, "123.456", {5, 3}},
        {0, "0001", {4, 1}},
        {0, "   ", {2, 4, 5, 3, 1}},
        {1, "silva", {2, 5}}, // LIKE ignores the case of ASCII letters
        {1, "D'Ávila", {3}},
        {1, "100%", {4}},
        {1, "%", {4}}, // typed wildcards are taken literally
        {1, "_", {}},
        {1, "'; DROP TABLE clientes; --", {}},
        {1, "x') OR ('1'='1", {}},
        {0, "%' OR 1=1 --", {}},
        {2, "3", {3}},
        {2, " 5 ", {5}},
        {2, "99", {}},
        {2, "abc", {2, 4, 5, 3, 1}}, // not a number: no filter
        {2, "0", {2, 4, 5, 3, 1}},
        {2, "-4", {2, 4, 5, 3, 1}},
        {2, "3 OR 1=1", {2, 4, 5, 3, 1}},
        {7, "silva", {2, 4, 5, 3, 1}}, // unknown kind of filter
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.tipoFiltro) + " [" + caso.filtro + "]");
        Notificacoes n;
        TMemTable lista;
        TClienteController::GetListar(0, 50, QString::fromUtf8(caso.filtro), caso.tipoFiltro, lista, n.callback());
        EXPECT_EQ(Codigos(lista), caso.codigos);
        // No case, however odd its text, produces a notice.
        EXPECT_TRUE(n.lista.isEmpty());
    }
    EXPECT_EQ(TClienteController::GetCount(), 5) << "the count ignores filters, and nothing was dropped";
}

TEST_F(ClienteListaTest, APageReplacesWhatTheTableHeldBefore)
{
    // The table starts with an unrelated column and three rows. The call must rebuild it, not add
    // to it.
    TMemTable lista({QStringLiteral("outra")}, {{1}, {2}, {3}});
    TClienteController::GetListar(0, 2, QStringLiteral("silva"), 1, lista);
    EXPECT_EQ(Codigos(lista), QList<int>({2, 5}));
    EXPECT_FALSE(lista.hasColumn(QStringLiteral("outra")));
}

TEST_F(ClienteListaTest, GetClienteFillsEveryFieldOrReturnsAnEmptyRecord)
{
    TClienteRecord esperado = ClienteExemplo(kEmpresa, 20, NovoGUID(), QStringLiteral("Cliente completo"));
    esperado.UpdatedOn = esperado.CreatedOn.addDays(2);
    esperado.Criado_Por_Disp_Key = QStringLiteral("0123456789abcdef0123456789abcdef");
    GravarClienteLocal(esperado);

    TClienteRecord lido;
    ASSERT_TRUE(TClienteController::GetCliente(esperado.UUID_Cliente, lido));
    EXPECT_EQ(lido, esperado);

    // An unknown uuid, an empty one and one full of quotes each return true and clear the record
    // that was filled beforehand.
    for (const QString& desconhecido : {NovoGUID(), QString(), QStringLiteral("' OR '1'='1")}) {
        lido = esperado;
        EXPECT_TRUE(TClienteController::GetCliente(desconhecido, lido));
        EXPECT_EQ(lido, TClienteRecord());
    }
}

TEST_F(ClienteListaTest, ALocalFailureIsReportedAndLeavesTheCallersTableAlone)
{
    TMemTable anterior;
    TClienteController::GetListar(0, 2, QString(), 0, anterior);
    // Dropping the table makes every later local query fail.
    dm->conexao.exec(QStringLiteral("DROP TABLE clientes"));

    Notificacoes n;
    TMemTable lista = anterior;
    TClienteController::GetListar(0, 2, QString(), 0, lista, n.callback());
    ASSERT_EQ(n.lista.size(), 1);
    EXPECT_EQ(n.lista.first().second, mtError);
    EXPECT_TRUE(n.lista.first().first.startsWith(QStringLiteral("Falha ao localizar clientes: \r\n")));
    EXPECT_TRUE(n.lista.first().first.contains(QStringLiteral("no such table"))) << n.lista.first().first.toStdString();
    // The caller's table still holds the earlier page.
    EXPECT_EQ(Codigos(lista), Codigos(anterior));

    // GetCount signals the failure with -1, and GetCliente with false.
    EXPECT_EQ(TClienteController::GetCount(), -1);
    TClienteRecord lido;
    EXPECT_FALSE(TClienteController::GetCliente(NovoGUID(), lido));
}

} // namespace
} // namespace cadastros_test
