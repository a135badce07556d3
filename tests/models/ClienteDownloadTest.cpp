/*
 * Downloading clients from the server database into the device's local file through
 * TClienteController::SincronizarClientes. Each test arranges rows on the server, and sometimes
 * locally, with the fixture's helpers, then runs one download. It then checks the stored records,
 * the progress notices, Indic_Sync and the stored 'clientes' mark. The mark is passed in as an
 * argument, and the tests expect the download to leave the stored mark unchanged. The cases are:
 * other companies' rows, rows not changed after the mark, a server row that replaces a local
 * client with the same number, and a row the local table refuses.
 */
#include "CadastrosTestFixture.h"

#include "controllers/ClienteController.h"
#include "db/Tdm.h"
#include "models/ConfigLocalModel.h"
#include "models/PendenciasSincModel.h"

namespace cadastros_test {
namespace {

using ClienteDownloadTest = CadastrosServidorTest;

// A fixed UTC base time, so the UpdatedOn values and marks compare exactly between the server and
// the local file.
const QDateTime kBase(QDate(2024, 3, 1), QTime(8, 0, 0), Qt::UTC);

// The tests read this mark before and after a download to show that SincronizarClientes does not
// write it.
QDateTime MarcaDosClientes()
{
    return TConfigLocalModel::ObterUltimaSync(QStringLiteral("clientes"));
}

TEST_F(ClienteDownloadTest, NewClientsArriveInStepWithProgressAndTheMarkIsLeftToTheRun)
{
    QVector<TClienteRecord> daEmpresa;
    // Three company-1 clients, changed one, two and three days after kBase. Only client 2 carries
    // a creator key, so the download must carry both the set and the empty case.
    for (int i = 1; i <= 3; ++i) {
        TClienteRecord c = ClienteExemplo(kEmpresa, i, NovoGUID(), QStringLiteral("Cliente %1").arg(i));
        c.UpdatedOn = kBase.addDays(i);
        c.Criado_Por_Disp_Key = i == 2 ? QStringLiteral("0123456789abcdef0123456789abcdef") : QString();
        GravarClienteServidor(servidor(), c);
        daEmpresa << c;
    }
    const TClienteRecord alheio =
        ClienteExemplo(kOutraEmpresa, 1, NovoGUID(), QStringLiteral("Cliente de outra empresa"));
    GravarClienteServidor(servidor(), alheio);
    Notificacoes n;
    // A zero mark takes every row of kEmpresa: the three clients, but not the one of
    // kOutraEmpresa.
    ASSERT_TRUE(TClienteController::SincronizarClientes(kEmpresa, ZeroDateTime(), n.callback()))
        << n.textos().join("|").toStdString();

    // Progress is one information notice per client, counted against a total of 3, and nothing
    // else is notified.
    EXPECT_EQ(
        n.textosDoTipo(mtInformation),
        QStringList({"Sincronizando cliente 1 de 3", "Sincronizando cliente 2 de 3", "Sincronizando cliente 3 de 3"}));
    EXPECT_EQ(n.lista.size(), 3);
    for (const TClienteRecord& c : daEmpresa)
        EXPECT_EQ(LerClienteLocal(c.UUID_Cliente), c);
    EXPECT_EQ(LerClienteLocal(alheio.UUID_Cliente), TClienteRecord()) << "another company's client arrived";
    EXPECT_EQ(TClienteController::GetCount(), 3);
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE Indic_Sync = 1")).toInt(), 3)
        << "a received client is in step: never sent back";
    EXPECT_EQ(MarcaDosClientes(), ZeroDateTime()) << "only the run, at the group's end, writes the mark";
}

TEST_F(ClienteDownloadTest, AClientWithTheSameNumberIsReplacedInPlaceUuidAndAuthorIncluded)
{
    // Local client number 5 with its own uuid and creator key, created two years before kBase.
    TClienteRecord local = ClienteExemplo(kEmpresa, 5, NovoGUID(), QStringLiteral("Razão antiga"));
    local.Criado_Por_Disp_Key = QStringLiteral("chave-antiga");
    local.CreatedOn = kBase.addYears(-2);
    GravarClienteLocal(local);

    // A server client with the same number 5 but another uuid, and every changeable field
    // different, the deactivated flag included.
    TClienteRecord noServidor = ClienteExemplo(kEmpresa, 5, NovoGUID(), QStringLiteral("Razão nova"));
    noServidor.Fantasia = QStringLiteral("Nova Fantasia");
    noServidor.Email_1 = QStringLiteral("novo@exemplo.com.br");
    noServidor.Sit_Desativado = 1;
    noServidor.Criado_Por_Disp_Key = QStringLiteral("chave-nova");
    noServidor.CreatedOn = kBase.addDays(-10);
    noServidor.UpdatedOn = kBase.addDays(3);
    GravarClienteServidor(servidor(), noServidor);

    // No callback: the result is the same without one.
    ASSERT_TRUE(TClienteController::SincronizarClientes(kEmpresa, ZeroDateTime()));

    // The local row must now equal the server's record field by field, so uuid, creator key and
    // dates are replaced rather than merged.
    EXPECT_EQ(LerClienteLocal(noServidor.UUID_Cliente), noServidor);
    EXPECT_EQ(LerClienteLocal(local.UUID_Cliente), TClienteRecord()) << "the old uuid must be gone";
    EXPECT_EQ(TClienteController::GetCount(), 1);
}

TEST_F(ClienteDownloadTest, OnlyRowsChangedAfterTheMarkArriveAndTheMarkIsLeftAlone)
{
    TClienteRecord c = ClienteExemplo(kEmpresa, 1, NovoGUID(), QStringLiteral("Cliente"));
    c.UpdatedOn = kBase;
    GravarClienteServidor(servidor(), c);
    // With the server clock fixed well after kBase, the outcomes must follow the mark that is
    // passed in, not the server's current time.
    const QDateTime relogioServidor(QDate(2031, 1, 2), QTime(3, 4, 5), Qt::UTC);
    FixarRelogioDoServidor(relogioServidor);

    // Worked cases against UpdatedOn = kBase 08:00:00. Marks of 08:01:00 and 08:00:00 bring
    // nothing, because the row must be strictly later. Marks of 07:59:59 and zero bring the one
    // row.
    const struct {
        QDateTime marca;
        bool chega;
    } casos[] = {
        {kBase.addSecs(60), false},
        {kBase, false}, // strictly later than the mark
        {kBase.addSecs(-1), true},
        {ZeroDateTime(), true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(DateTimeToSql(caso.marca).toStdString());
        // Emptying the local table on each round makes the count reflect only what that download
        // brought.
        dm->conexao.exec(QStringLiteral("DELETE FROM clientes"));
        // The stored mark is set to the case's mark, so the check after the download can show it
        // was not moved.
        TConfigLocalModel::AtualizarUltimaSync(QStringLiteral("clientes"), caso.marca);

        Notificacoes n;
        ASSERT_TRUE(TClienteController::SincronizarClientes(kEmpresa, caso.marca, n.callback()));

        EXPECT_EQ(TClienteController::GetCount(), caso.chega ? 1 : 0);
        EXPECT_EQ(n.lista.size(), caso.chega ? 1 : 0);
        EXPECT_EQ(MarcaDosClientes(), caso.marca);
    }
}

// A row the local table refuses waits with its reason; the rows around it are stored, and nothing
// the device held is touched.
TEST_F(ClienteDownloadTest, ARowTheLocalTableRefusesWaitsAndTheOthersAreStored)
{
    // Local client 50 holds the uuid that the refused server row reuses.
    TClienteRecord local = ClienteExemplo(kEmpresa, 50, NovoGUID(), QStringLiteral("Cliente local"));
    GravarClienteLocal(local);
    // The mark is 30 days before kBase, so all three server rows, dated kBase plus one to three
    // days, fall after it.
    const QDateTime marca = kBase.addDays(-30);
    TConfigLocalModel::AtualizarUltimaSync(QStringLiteral("clientes"), marca);

    TClienteRecord aceito = ClienteExemplo(kEmpresa, 3, NovoGUID(), QStringLiteral("Aceito"));
    aceito.UpdatedOn = kBase.addDays(1);
    GravarClienteServidor(servidor(), aceito);
    // Another number with the uuid the device already holds: the local unique key refuses it.
    TClienteRecord recusado = ClienteExemplo(kEmpresa, 4, local.UUID_Cliente, QStringLiteral("Recusado"));
    recusado.UpdatedOn = kBase.addDays(2);
    GravarClienteServidor(servidor(), recusado);
    TClienteRecord depois = ClienteExemplo(kEmpresa, 5, NovoGUID(), QStringLiteral("Depois"));
    depois.UpdatedOn = kBase.addDays(3);
    GravarClienteServidor(servidor(), depois);

    Notificacoes n;
    // The run still succeeds and sends no error notice: the refused row is parked, not reported as
    // a failure.
    EXPECT_TRUE(TClienteController::SincronizarClientes(kEmpresa, marca, n.callback()));
    EXPECT_TRUE(n.textosDoTipo(mtError).isEmpty());
    EXPECT_EQ(LerClienteLocal(aceito.UUID_Cliente), aceito);
    EXPECT_EQ(LerClienteLocal(depois.UUID_Cliente), depois);
    EXPECT_EQ(LerClienteLocal(local.UUID_Cliente), local);
    // Exactly one pending item, named by the refused client's Razao.
    const QList<TPendenciaSinc> espera = TPendenciasSincModel::Listar();
    ASSERT_EQ(espera.size(), 1);
    EXPECT_TRUE(espera.at(0).Texto().startsWith(
        QStringLiteral("Cliente «Recusado» (não recebido): registro duplicado no dispositivo")))
        << espera.at(0).Texto().toStdString();
}

} // namespace
} // namespace cadastros_test
