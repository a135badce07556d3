/*
 * Tests of downloading the product/service catalogue from the server into the device's local
 * produto_servico table, on the CadastrosServidorTest fixture, which supplies servidor(), kEmpresa
 * and the failure simulation. Each test writes rows straight into the server's table, runs
 * SincronizarProdutosServicos with a company and a time mark, then reads the result back through
 * LerLocal for single rows and DescricoesListadas for what the catalogue screen would list.
 * Together they check that only the company's rows arrive, that the active flag lands as text,
 * that a known uuid takes over the local row, that a row the local CHECK refuses becomes a pending
 * entry without stopping the rest, and that a server failure leaves the local catalogue untouched.
 */
#include "CadastrosTestFixture.h"

#include "controllers/ProdutosServicosController.h"
#include "db/Tdm.h"
#include "models/PendenciasSincModel.h"

namespace cadastros_test {
namespace {

// Fixed UTC reference time; every updated_on is an offset from it, so the marks passed to the
// download can be placed before, at or after a row's change.
const QDateTime kBase(QDate(2024, 5, 10), QTime(9, 30, 0), Qt::UTC);

// One server row as GravarNoServidor writes it; alterado becomes updated_on, the value the
// download compares with the mark.
struct Entrada {
    int id;
    int empresa;
    QString uuid;
    QString tipo;
    QString descricao;
    double valor;
    bool ativo;
    QDateTime alterado;
};

// created_on is always kBase minus 30 days, so the tests can check that the download copies it
// from the server rather than stamping its own time.
void GravarNoServidor(TMySqlConnection& servidor, const Entrada& e)
{
    servidor.exec(QStringLiteral("INSERT INTO produto_servico (id, empresa_id, prodserver_uuid, tipo, descricao, "
                                 "valor_unitario, ativo, created_on, updated_on) VALUES (:id, :empresa, :uuid, :tipo, "
                                 ":descricao, :valor, :ativo, :criado, :alterado)"),
                  {{QStringLiteral("id"), e.id},
                   {QStringLiteral("empresa"), e.empresa},
                   {QStringLiteral("uuid"), e.uuid},
                   {QStringLiteral("tipo"), e.tipo},
                   {QStringLiteral("descricao"), e.descricao},
                   {QStringLiteral("valor"), e.valor},
                   {QStringLiteral("ativo"), e.ativo},
                   {QStringLiteral("criado"), kBase.addDays(-30)},
                   {QStringLiteral("alterado"), e.alterado}});
}

// The local row of an entry, with the active flag's stored type, or an empty table.
TMemTable LerLocal(const QString& uuid)
{
    // typeof(ativo) gives SQLite's storage class, which tells the text 'True' apart from an
    // integer 1.
    return dm->conexao.query(QStringLiteral("SELECT id, empresa_id, tipo, descricao, valor_unitario, ativo, "
                                            "typeof(ativo) AS tipo_ativo, created_on, updated_on "
                                            "FROM produto_servico WHERE prodserver_uuid = :uuid"),
                             {{QStringLiteral("uuid"), uuid}});
}

// Offset 0, limit 50, no filter and kind 0 (every kind): the whole active catalogue in the
// controller's order, reduced to descriptions.
QStringList DescricoesListadas()
{
    TMemTable lista;
    TProdutosServicosController::GetListar(0, 50, QString(), 0, lista);
    QStringList out;
    for (int i = 0; i < lista.rowCount(); ++i)
        out << lista.asString(i, QStringLiteral("descricao"));
    return out;
}

using ProdutosServicosDownloadTest = CadastrosServidorTest;

// ZeroDateTime as the mark lets every row of kEmpresa arrive, including the inactive one, while
// the kOutraEmpresa row is left on the server.
TEST_F(ProdutosServicosDownloadTest, TheCompanysEntriesArriveWithTheActiveFlagAsTextAndOnlyActiveOnesAreListed)
{
    const Entrada entradas[] = {
        {1, kEmpresa, NovoGUID(), QStringLiteral("produto"), QStringLiteral("Cabo flexível 2,5 mm"), 4.75, true,
         kBase.addSecs(1)},
        {2, kEmpresa, NovoGUID(), QStringLiteral("servico"), QStringLiteral("Instalação de tomada"), 85.0, true,
         kBase.addSecs(2)},
        {3, kEmpresa, NovoGUID(), QStringLiteral("produto"), QStringLiteral("Disjuntor antigo"), 19.9, false,
         kBase.addSecs(3)},
    };
    for (const Entrada& e : entradas)
        GravarNoServidor(servidor(), e);
    const Entrada alheia{4, kOutraEmpresa, NovoGUID(), QStringLiteral("produto"), QStringLiteral("De outra empresa"),
                         1.0, true, kBase};
    GravarNoServidor(servidor(), alheia);

    Notificacoes n;
    ASSERT_TRUE(TProdutosServicosController::SincronizarProdutosServicos(kEmpresa, ZeroDateTime(), n.callback()));

    // One progress message per fetched row, numbered "i de 3"; the other company's row is not
    // counted in N, and these three are the only notifications.
    EXPECT_EQ(n.textosDoTipo(mtInformation),
              QStringList({"Baixando Produto/Serviço 1 de 3", "Baixando Produto/Serviço 2 de 3",
                           "Baixando Produto/Serviço 3 de 3"}));
    EXPECT_EQ(n.lista.size(), 3);
    for (const Entrada& e : entradas) {
        SCOPED_TRACE(e.descricao.toStdString());
        const TMemTable local = LerLocal(e.uuid);
        ASSERT_EQ(local.rowCount(), 1);
        EXPECT_EQ(local.asInteger(0, QStringLiteral("id")), e.id);
        EXPECT_EQ(local.asInteger(0, QStringLiteral("empresa_id")), kEmpresa);
        EXPECT_EQ(local.asString(0, QStringLiteral("tipo")), e.tipo);
        EXPECT_EQ(local.asString(0, QStringLiteral("descricao")), e.descricao);
        EXPECT_DOUBLE_EQ(local.asFloat(0, QStringLiteral("valor_unitario")), e.valor);
        // The server's boolean is stored as the text "True" or "False", checked both by value and
        // by storage type.
        EXPECT_EQ(local.asString(0, QStringLiteral("ativo")),
                  e.ativo ? QStringLiteral("True") : QStringLiteral("False"));
        EXPECT_EQ(local.asString(0, QStringLiteral("tipo_ativo")), QStringLiteral("text"));
        EXPECT_EQ(local.asDateTime(0, QStringLiteral("updated_on")), e.alterado);
        EXPECT_EQ(local.asDateTime(0, QStringLiteral("created_on")), kBase.addDays(-30));
    }
    // The inactive "Disjuntor antigo" is stored locally but kept out of both the list and
    // GetCount.
    EXPECT_EQ(LerLocal(alheia.uuid).rowCount(), 0) << "another company's entry arrived";
    EXPECT_EQ(DescricoesListadas(), QStringList({"Cabo flexível 2,5 mm", "Instalação de tomada"}));
    EXPECT_EQ(TProdutosServicosController::GetCount(), 2);
}

// The local row has id 50 and the server row id 7 with the same uuid: matching is by
// prodserver_uuid, and the local id is overwritten with 7.
TEST_F(ProdutosServicosDownloadTest, AKnownUuidReplacesTheLocalEntryIdIncludedAndSwitchedOffEntriesLeaveTheList)
{
    const QString uuid = NovoGUID();
    dm->conexao.exec(QStringLiteral("INSERT INTO produto_servico (id, empresa_id, prodserver_uuid, tipo, descricao, "
                                    "ativo) VALUES (50, :empresa, :uuid, 'produto', 'Descrição antiga', 'True')"),
                     {{QStringLiteral("empresa"), kEmpresa}, {QStringLiteral("uuid"), uuid}});
    GravarNoServidor(servidor(), {7, kEmpresa, uuid, QStringLiteral("servico"), QStringLiteral("Visita técnica"),
                                  120.0, true, kBase});

    // The mark is one day before the server row's kBase, so the row is newer and is fetched.
    ASSERT_TRUE(TProdutosServicosController::SincronizarProdutosServicos(kEmpresa, kBase.addDays(-1)));
    TMemTable local = LerLocal(uuid);
    ASSERT_EQ(local.rowCount(), 1);
    EXPECT_EQ(local.asInteger(0, QStringLiteral("id")), 7);
    EXPECT_EQ(local.asString(0, QStringLiteral("descricao")), QStringLiteral("Visita técnica"));
    EXPECT_EQ(DescricoesListadas(), QStringList({"Visita técnica"}));

    // Switched off on the server later: the next download takes it out of the list and the count.
    servidor().exec(QStringLiteral("UPDATE produto_servico SET ativo = FALSE, updated_on = :quando WHERE id = 7"),
                    {{QStringLiteral("quando"), kBase.addDays(1)}});
    // A mark of kBase still picks up the change stamped kBase plus one day.
    ASSERT_TRUE(TProdutosServicosController::SincronizarProdutosServicos(kEmpresa, kBase));
    local = LerLocal(uuid);
    EXPECT_EQ(local.asString(0, QStringLiteral("ativo")), QStringLiteral("False"));
    EXPECT_TRUE(DescricoesListadas().isEmpty());
    EXPECT_EQ(TProdutosServicosController::GetCount(), 0);
}

// The row's updated_on equals the mark, so nothing is fetched: no local row, no notification, and
// the call still returns true.
TEST_F(ProdutosServicosDownloadTest, NothingChangedReturnsTrueAndReportsNothing)
{
    GravarNoServidor(servidor(), {1, kEmpresa, NovoGUID(), QStringLiteral("produto"), QStringLiteral("Cabo"), 1.0,
                                  true, kBase});
    Notificacoes n;
    EXPECT_TRUE(TProdutosServicosController::SincronizarProdutosServicos(kEmpresa, kBase, n.callback()));
    EXPECT_TRUE(n.lista.isEmpty());
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM produto_servico")).toInt(), 0);
}

// A kind the local CHECK refuses waits with its reason, the entries around it are stored, and once
// the back office mends it the next download takes it, whatever the mark.
TEST_F(ProdutosServicosDownloadTest, AKindTheLocalCheckRefusesWaitsAndTheOthersAreStored)
{
    // A row already on the device, which must survive a download that refuses one entry.
    const QString guardado = NovoGUID();
    dm->conexao.exec(QStringLiteral("INSERT INTO produto_servico (id, empresa_id, prodserver_uuid, tipo, descricao, "
                                    "ativo) VALUES (90, :empresa, :uuid, 'produto', 'Já no dispositivo', 'True')"),
                     {{QStringLiteral("empresa"), kEmpresa}, {QStringLiteral("uuid"), guardado}});
    const Entrada aceita{1, kEmpresa, NovoGUID(), QStringLiteral("produto"), QStringLiteral("Aceita"), 1.0, true,
                         kBase.addSecs(1)};
    GravarNoServidor(servidor(), aceita);
    // tipo 'outro' is the kind the local CHECK refuses; its time sits between the two accepted
    // rows, so the row after the refusal must still be stored.
    const Entrada recusada{2, kEmpresa, NovoGUID(), QStringLiteral("outro"), QStringLiteral("Recusada"), 1.0, true,
                           kBase.addSecs(2)};
    GravarNoServidor(servidor(), recusada);
    GravarNoServidor(servidor(), {3, kEmpresa, NovoGUID(), QStringLiteral("servico"), QStringLiteral("Depois"), 1.0,
                                  true, kBase.addSecs(3)});

    Notificacoes n;
    EXPECT_TRUE(TProdutosServicosController::SincronizarProdutosServicos(kEmpresa, ZeroDateTime(), n.callback()));
    // The refusal produces no error notification; it is recorded as exactly one pending entry
    // whose text names the description and the reason.
    EXPECT_TRUE(n.textosDoTipo(mtError).isEmpty());
    EXPECT_EQ(DescricoesListadas(), QStringList({"Aceita", "Depois", "Já no dispositivo"}));
    const QList<TPendenciaSinc> espera = TPendenciasSincModel::Listar();
    ASSERT_EQ(espera.size(), 1);
    EXPECT_TRUE(espera.at(0).Texto().startsWith(
        QStringLiteral("Produto/serviço «Recusada» (não recebido): valor de tipo não aceito pelo dispositivo")))
        << espera.at(0).Texto().toStdString();

    servidor().exec(QStringLiteral("UPDATE produto_servico SET tipo = 'servico', updated_on = :antes WHERE "
                                   "prodserver_uuid = :uuid"),
                    {{QStringLiteral("antes"), kBase.addSecs(2)}, {QStringLiteral("uuid"), recusada.uuid}});
    EXPECT_TRUE(TProdutosServicosController::SincronizarProdutosServicos(kEmpresa, kBase.addDays(1), n.callback()));
    EXPECT_EQ(DescricoesListadas(), QStringList({"Aceita", "Depois", "Já no dispositivo", "Recusada"}));
    EXPECT_TRUE(TPendenciasSincModel::Listar().isEmpty());
}

// Runs the same failure test once per FalhaServidor value; SimularFalha and TextoDaFalha come from
// the fixture.
class ProdutosServicosFalhaServidorTest : public CadastrosServidorTest,
                                          public ::testing::WithParamInterface<FalhaServidor> {};

TEST_P(ProdutosServicosFalhaServidorTest, AServerThatCannotBeUsedIsReportedAndTheCatalogueKept)
{
    const QString guardado = NovoGUID();
    dm->conexao.exec(QStringLiteral("INSERT INTO produto_servico (id, empresa_id, prodserver_uuid, tipo, descricao, "
                                    "ativo) VALUES (90, :empresa, :uuid, 'servico', 'Já no dispositivo', 'True')"),
                     {{QStringLiteral("empresa"), kEmpresa}, {QStringLiteral("uuid"), guardado}});
    SimularFalha(GetParam());

    Notificacoes n;
    // The download returns false and gives exactly one mtError notification, prefixed "Erro: "
    // with a CRLF and carrying the fixture's text for that failure; the stored row is still
    // listed.
    EXPECT_FALSE(TProdutosServicosController::SincronizarProdutosServicos(kEmpresa, ZeroDateTime(), n.callback()));

    ASSERT_EQ(n.lista.size(), 1);
    EXPECT_EQ(n.lista.first().second, mtError);
    const QString& msg = n.lista.first().first;
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro: \r\n")));
    EXPECT_TRUE(msg.contains(TextoDaFalha(GetParam()))) << msg.toStdString();
    EXPECT_EQ(DescricoesListadas(), QStringList({"Já no dispositivo"}));
}

// Closed port, wrong password and missing permission, each instance named by NomeDaFalha.
INSTANTIATE_TEST_SUITE_P(Falhas, ProdutosServicosFalhaServidorTest,
                         ::testing::Values(FalhaServidor::PortaFechada, FalhaServidor::SenhaErrada,
                                           FalhaServidor::SemPermissao),
                         NomeDaFalha);

} // namespace
} // namespace cadastros_test
