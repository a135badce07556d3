// Orders between simulated devices and the real central database.
#include "controllers/OrdemServicoController.h"
#include "models/ConfigLocalModel.h"
#include "models/OrdemServicoModel.h"
#include "models/OrdemServicoTestHelpers.h"
#include "models/PendenciasSincModel.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"

#include <QTcpServer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The company that the devices and most seeded server rows belong to. Rows seeded with company 8
// play the other company, whose orders must never be numbered against or downloaded into this one.
const int kEmpresa = 7;
// The technician whose orders are sent and fetched. Rows and orders given "{TECNICO-B}" stand for
// another technician and must be left out of both directions.
const QString kTecnico = QStringLiteral("{TECNICO-A}");
// The key of device A. An upload passes it along, and the server row stores it as created_by.
// kChaveB marks rows that came from another device.
const QString kChaveA = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
const QString kChaveB = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");

// A port on which nothing listens.
int PortaFechada()
{
    // Listening on port 0 lets the system pick a free local port. Reading that port and closing at
    // once gives a port with no listener, which tests use to make the server unreachable.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}

// One simulated device: its own data folder and data module, bound to the company.
struct Dispositivo {
    // Members are built in declaration order, so the data folder from home exists before the
    // module is created. The global dm is switched to the new module before the company's config
    // is written.
    explicit Dispositivo(QString chaveDoAparelho) : chave(std::move(chaveDoAparelho))
    {
        modulo = std::make_unique<Tdm>();
        dm = modulo.get();
        TConfigLocalModel::InserirOuAtualizar(kEmpresa, QStringLiteral("12345678000195"));
    }
    // Points the global dm back at this device's module, as done when a test returns to device A
    // after working on another device.
    void Usar() { dm = modulo.get(); }

    // The device's key, passed as the creator to uploads.
    QString chave;
    // Declared before modulo, so the folder outlives the module: members are destroyed in reverse
    // order.
    TempHome home;
    // The device owns its data module; dm only borrows the raw pointer, and Usar can restore it.
    std::unique_ptr<Tdm> modulo;
};

// Each test gets a fresh server database seeded for kEmpresa and a fresh device A, with dm
// pointing at A's module.
class OrdemServicoSync : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before the server database and the device are built, so nothing is created when the
        // check stops the test.
        REQUIRE_MYSQL();
        // The server is created before the device, so it already exists when the device is built.
        servidor = std::make_unique<MySqlTestDatabase>(kEmpresa);
        a = std::make_unique<Dispositivo>(kChaveA);
    }
    // Clears the global dm before the fixture's members are destroyed, so it never points at a
    // module that is gone.
    void TearDown() override { dm = nullptr; }

    // The admin connection reads and writes server rows directly, without the code under test, so
    // seeding and checks do not depend on it.
    TMySqlConnection& Admin() { return servidor->admin(); }

    // Returns an empty table when the server has no row with that UUID. Tests use this to show
    // that an order was not sent.
    TMemTable LinhaServidor(const QString& uuid)
    {
        return Admin().query(QStringLiteral("SELECT * FROM ordem_servico WHERE ordem_uuid = :u"),
                             {{QStringLiteral("u"), uuid}});
    }

    // Seeds a server row with an explicit id, company, technician, creator and updated_on. The
    // client is fixed to '{CLI-S}', the status to ABERTA and created_on to a fixed instant. The
    // conclusion date and client signature default to null, so a row can stand for an order from
    // another device, company or technician.
    void InserirNoServidor(int id, int empresa, const QString& uuid, const QString& tecnico, const QString& criador,
                           const QString& descricao, const QString& atualizada,
                           const QVariant& concluida = NullDateTime(), const QVariant& assinatura = NullBlob())
    {
        Admin().exec(
            QStringLiteral("INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, cliente_uuid, tecnico_uuid, "
                           "status, descricao, data_concluida, assinatura_Cli, created_on, created_by, "
                           "updated_on) VALUES (:id, :emp, :uuid, '{CLI-S}', :tec, 'ABERTA', :desc, :conc, "
                           ":ass, '2025-05-05 05:05:05', :criador, :upd)"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("emp"), empresa},
             {QStringLiteral("uuid"), uuid},
             {QStringLiteral("tec"), tecnico},
             {QStringLiteral("desc"), descricao},
             {QStringLiteral("conc"), concluida},
             {QStringLiteral("ass"), assinatura},
             {QStringLiteral("criador"), criador},
             {QStringLiteral("upd"), atualizada}});
    }

    // An order of the technician created on device A.
    QString Criar(const QString& descricao) { return CriarOrdemLocal(kEmpresa, kTecnico, descricao, kChaveA); }

    // Uploads the new local orders of kTecnico as device A through the controller. Progress and
    // errors are collected in notas.
    bool Enviar(Notas& notas)
    {
        return TOrdemServicoController::EnviarOrdensLocais(kEmpresa, a->chave, kTecnico, notas.callback());
    }
    // Uploads the orders changed locally. By default it passes ZeroDateTime as the mark, and the
    // tests show a mark does not hide a change.
    bool EnviarAlteradas(Notas& notas, const QDateTime& marca = ZeroDateTime())
    {
        return TOrdemServicoController::SincronizarOrdensAtualizadas(kEmpresa, kTecnico, a->chave, marca,
                                                                     notas.callback());
    }

    // Closes the remote connection before swapping its settings. Tests use this to move the device
    // between a working server, a closed port and a wrong password in the middle of a test.
    void ApontarServidor(const MySqlSettings& s)
    {
        dm->conexao_Remota.close();
        dm->conexao_Remota.setSettings(s);
    }

    // Owns the server database for the whole test.
    std::unique_ptr<MySqlTestDatabase> servidor;
    // Device A, which the helpers above use for its key.
    std::unique_ptr<Dispositivo> a;
};

// The server already holds id 41 for this company and id 90 for company 8. The two new orders must
// take 42 and 43, which continue after this company's highest number and ignore the other
// company's 90.
TEST_F(OrdemServicoSync, NewOrdersTakeTheCompanysNextNumbersAndAreNotSentAgain)
{
    // A row from another device and technician of the same company. It sets the highest number the
    // company already uses.
    InserirNoServidor(41, kEmpresa, QStringLiteral("{OUTRA-41}"), QStringLiteral("{TECNICO-B}"), kChaveB,
                      QStringLiteral("De outro aparelho"), QStringLiteral("2026-01-01 00:00:00"));
    // A higher id in company 8. It must not push this company's numbers to 91.
    InserirNoServidor(90, 8, QStringLiteral("{EMPRESA-8}"), kTecnico, kChaveA, QStringLiteral("Outra empresa"),
                      QStringLiteral("2026-01-01 00:00:00"));
    const QString u1 = Criar(QStringLiteral("Primeira"));
    const QString u2 = Criar(QStringLiteral("Segunda"));
    // Created on device A but for another technician. The upload must skip it, so the progress
    // messages count 2 and not 3.
    const QString alheia = CriarOrdemLocal(kEmpresa, QStringLiteral("{TECNICO-B}"), QStringLiteral("Alheia"), kChaveA);

    Notas notas;
    ASSERT_TRUE(Enviar(notas));
    EXPECT_TRUE(notas.erros().isEmpty()) << notas.erros().join("|").toStdString();
    // Progress reports each order as k of total, in order.
    EXPECT_EQ(notas.progresso(), (QStringList{"Enviando OS 1 de 2", "Enviando OS 2 de 2"}));

    QList<int> numeros;
    for (const QString& uuid : {u1, u2}) {
        const TMemTable local = LinhaLocal(uuid);
        const TMemTable remota = LinhaServidor(uuid);
        ASSERT_EQ(remota.rowCount(), 1);
        numeros << local.asInteger(0, "id");
        // Indic_Sync 1 marks the local row as matching the server.
        EXPECT_EQ(local.asInteger(0, "Indic_Sync"), 1);
        EXPECT_EQ(remota.asInteger(0, "id"), local.asInteger(0, "id"));
        EXPECT_EQ(remota.asInteger(0, "empresa_id"), kEmpresa);
        EXPECT_EQ(remota.asString(0, "tecnico_uuid"), kTecnico);
        EXPECT_EQ(remota.asString(0, "created_by"), kChaveA);
        EXPECT_EQ(remota.asString(0, "cliente_uuid"), local.asString(0, "cliente_uuid"));
        EXPECT_EQ(remota.asString(0, "descricao"), local.asString(0, "descricao"));
        EXPECT_EQ(remota.asString(0, "status"), "ABERTA");
        EXPECT_EQ(remota.asDateTime(0, "created_on"), local.asDateTime(0, "created_on"));
        // A new order travels with no dates or signatures set, so each of these columns is null on
        // the server.
        for (const char* vazia :
             {"data_inicio", "data_concluida", "data_cancelada", "assinatura_Tec", "assinatura_Cli"})
            EXPECT_TRUE(remota.isNull(0, vazia)) << vazia;
    }
    // The test does not fix which of the two orders gets which number, only the pair. Sorting lets
    // the comparison ignore that order.
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, (QList<int>{42, 43}));
    // The skipped order stays unnumbered locally (id 0) and absent on the server.
    EXPECT_EQ(LinhaLocal(alheia).asInteger(0, "id"), 0);
    EXPECT_TRUE(LinhaServidor(alheia).isEmpty());

    // The next run finds nothing new and nothing changed, whatever the mark says.
    Notas segunda;
    // Both orders now have numbers, so the new-order upload finds none. With a zero mark, the
    // changed-order upload also finds nothing to send.
    ASSERT_TRUE(Enviar(segunda));
    ASSERT_TRUE(EnviarAlteradas(segunda));
    EXPECT_EQ(segunda.progresso(),
              (QStringList{"Nenhuma nova ordem local a ser enviada.", "Nenhuma ordem atualizada para enviar."}));
}

// Runs once with both signatures saved and once with none, so null blobs and filled blobs are both
// checked on the same path.
TEST_F(OrdemServicoSync, OrderConcludedOnTheDeviceReachesTheServerWithDatesAndSignatures)
{
    // Each pass makes its own order, so the second pass's changed-order upload has exactly one
    // order, which the progress check expects.
    for (const bool assinada : {true, false}) {
        SCOPED_TRACE(assinada);
        const QString uuid = Criar(assinada ? QStringLiteral("Assinada") : QStringLiteral("Sem assinaturas"));
        Notas envio;
        ASSERT_TRUE(Enviar(envio));

        ASSERT_TRUE(TOrdemServicoController::AtualizarStatus(uuid, QStringLiteral("EM_ANDAMENTO")));
        // The technician's signature gets 300 * 1024 as its second argument. The byte comparison
        // below shows that this blob arrives unchanged.
        const QByteArray tec = AssinaturaPng(11, 300 * 1024);
        const QByteArray cli = AssinaturaPng(12);
        if (assinada) {
            ASSERT_TRUE(TOrdemServicoController::SalvarAssinaturaTecnico(uuid, tec));
            ASSERT_TRUE(TOrdemServicoController::SalvarAssinaturaCliente(uuid, cli));
        }
        // Concluding after the signatures leaves the order changed locally and waiting for the
        // changed-order upload.
        ASSERT_TRUE(TOrdemServicoController::AtualizarStatus(uuid, QStringLiteral("CONCLUIDA")));
        // Stored dates of distinct seconds show that each column travels to its own column.
        dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET data_inicio = '2026-02-01 08:00:00', "
                                        "data_concluida = '2026-02-01 17:30:00' WHERE ordem_uuid = :u"),
                         {{QStringLiteral("u"), uuid}});

        // A mark far ahead (a device clock running fast) does not hide the change.
        Notas notas;
        // A mark set in the year 2100 would filter out every change if the upload went by the
        // mark. The check that one order is sent shows it does not.
        ASSERT_TRUE(EnviarAlteradas(notas, QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC)));
        EXPECT_TRUE(notas.erros().isEmpty()) << notas.erros().join("|").toStdString();
        EXPECT_EQ(notas.progresso(), QStringList{"Enviando ordem atualizada 1 de 1"});

        const TMemTable local = LinhaLocal(uuid);
        const TMemTable remota = LinhaServidor(uuid);
        EXPECT_EQ(local.asInteger(0, "Indic_Sync"), 1);
        EXPECT_EQ(remota.asString(0, "status"), "CONCLUIDA");
        // Start and conclusion dates differ by hours, so a swap of the two columns would fail one
        // of the two checks.
        EXPECT_EQ(remota.asDateTime(0, "data_inicio"), QDateTime(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC));
        EXPECT_EQ(remota.asDateTime(0, "data_concluida"), QDateTime(QDate(2026, 2, 1), QTime(17, 30), Qt::UTC));
        EXPECT_TRUE(remota.isNull(0, "data_cancelada"));
        // The server stamps updated_on with its own clock on arrival, so it cannot be earlier than
        // the device's value.
        EXPECT_GE(remota.asDateTime(0, "updated_on"), local.asDateTime(0, "updated_on"))
            << "stamped by the server's clock when it arrived";
        if (assinada) {
            EXPECT_TRUE(remota.asBytes(0, "assinatura_Tec") == tec) << "technician's signature changed";
            EXPECT_TRUE(remota.asBytes(0, "assinatura_Cli") == cli) << "client's signature changed";
        } else {
            EXPECT_TRUE(remota.isNull(0, "assinatura_Tec"));
            EXPECT_TRUE(remota.isNull(0, "assinatura_Cli"));
        }
    }
}

// Five server rows are in play, and only two should reach the device: the device's own order,
// changed in the back office, and an order made for the same technician on device B.
TEST_F(OrdemServicoSync, OrdersChangedOnTheServerArriveOnTheDevice)
{
    const QString minha = Criar(QStringLiteral("Minha"));
    Notas envio;
    ASSERT_TRUE(Enviar(envio));
    // Taken right after the upload, so the id and created_on can be compared once the download has
    // overwritten the row.
    const TMemTable antes = LinhaLocal(minha);

    // Changed in the back office: status, description, client and start date.
    Admin().exec(QStringLiteral("UPDATE ordem_servico SET status = 'EM_ANDAMENTO', descricao = 'Alterada no "
                                "escritório', cliente_uuid = '{CLI-NOVO}', data_inicio = '2026-04-01 09:00:00', "
                                "updated_on = '2026-04-01 09:00:01' WHERE ordem_uuid = :u"),
                 {{QStringLiteral("u"), minha}});
    const QByteArray assinatura = AssinaturaPng(21);
    const QDateTime concluida(QDate(2026, 4, 2), QTime(10, 0), Qt::UTC);
    // Comes from device B, is already concluded, and has only a client signature. The download
    // must keep its id 77, creator and blobs as they are.
    InserirNoServidor(77, kEmpresa, QStringLiteral("{DO-OUTRO-APARELHO}"), kTecnico, kChaveB,
                      QStringLiteral("Criada em outro aparelho"), QStringLiteral("2026-04-02 10:00:00"), concluida,
                      assinatura);
    // Belongs to another technician, so it is left out.
    InserirNoServidor(78, kEmpresa, QStringLiteral("{OUTRO-TECNICO}"), QStringLiteral("{TECNICO-B}"), kChaveB,
                      QStringLiteral("Outro técnico"), QStringLiteral("2026-04-02 10:00:00"));
    // Belongs to company 8, so it is left out although the technician matches.
    InserirNoServidor(79, 8, QStringLiteral("{OUTRA-EMPRESA}"), kTecnico, kChaveB, QStringLiteral("Outra empresa"),
                      QStringLiteral("2026-04-02 10:00:00"));
    // Was updated in 2020, before the 2021 mark passed to Sincronizar, so it is left out.
    InserirNoServidor(80, kEmpresa, QStringLiteral("{ANTIGA}"), kTecnico, kChaveB, QStringLiteral("Antiga"),
                      QStringLiteral("2020-01-01 00:00:00"));

    // Read before the run, to show that the order download alone does not move the mark.
    const QDateTime marcaAntes = TConfigLocalModel::ObterUltimaSync(QStringLiteral("ordens"));
    Notas notas;
    ASSERT_TRUE(TOrdemServicoController::Sincronizar(
        kEmpresa, kTecnico, QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC), notas.callback()));
    EXPECT_TRUE(notas.erros().isEmpty()) << notas.erros().join("|").toStdString();
    // Two orders: the device's own, updated on 2026-04-01, and row 77. Rows 78, 79 and 80 are
    // filtered out as described above.
    EXPECT_EQ(notas.progresso(), (QStringList{"Sincronizando OS 1 de 2", "Sincronizando OS 2 de 2"}));

    const TMemTable nova = LinhaLocal(QStringLiteral("{DO-OUTRO-APARELHO}"));
    ASSERT_EQ(nova.rowCount(), 1);
    EXPECT_EQ(nova.asInteger(0, "id"), 77);
    EXPECT_EQ(nova.asInteger(0, "Indic_Sync"), 1);
    EXPECT_EQ(nova.asString(0, "created_by"), kChaveB);
    // created_on keeps the server's text exactly.
    EXPECT_EQ(nova.asString(0, "created_on"), "2025-05-05 05:05:05");
    EXPECT_EQ(nova.asDateTime(0, "data_concluida"), concluida);
    EXPECT_TRUE(nova.isNull(0, "data_inicio"));
    EXPECT_TRUE(nova.isNull(0, "assinatura_Tec"));
    EXPECT_TRUE(nova.asBytes(0, "assinatura_Cli") == assinatura);

    const TMemTable alterada = LinhaLocal(minha);
    EXPECT_EQ(alterada.asString(0, "status"), "EM_ANDAMENTO");
    EXPECT_EQ(alterada.asString(0, "descricao"), "Alterada no escritório");
    EXPECT_EQ(alterada.asString(0, "cliente_uuid"), "{CLI-NOVO}");
    EXPECT_EQ(alterada.asString(0, "data_inicio"), "2026-04-01 09:00:00");
    EXPECT_EQ(alterada.asString(0, "updated_on"), "2026-04-01 09:00:01");
    // The download overwrites the back-office fields, but the id and created_on stay as they were
    // when the order was sent.
    EXPECT_EQ(alterada.asInteger(0, "id"), antes.asInteger(0, "id"));
    EXPECT_EQ(alterada.asString(0, "created_on"), antes.asString(0, "created_on"));
    EXPECT_EQ(alterada.asInteger(0, "Indic_Sync"), 1);

    for (const char* ausente : {"{OUTRO-TECNICO}", "{OUTRA-EMPRESA}", "{ANTIGA}"})
        EXPECT_TRUE(LinhaLocal(QString::fromLatin1(ausente)).isEmpty()) << ausente;

    // Only the run writes the mark, after the items and attachments of the group.
    EXPECT_EQ(TConfigLocalModel::ObterUltimaSync(QStringLiteral("ordens")), marcaAntes);
}

// With no rows to fetch, nothing is reported and the mark stays as stored.
TEST_F(OrdemServicoSync, DownloadWithoutRowsKeepsTheMark)
{
    const QDateTime marca(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    TConfigLocalModel::AtualizarUltimaSync(QStringLiteral("ordens"), marca);
    Notas notas;
    // The model is called directly, so only the download step runs and it cannot be mistaken for a
    // later step writing the mark.
    ASSERT_TRUE(TOrdemServicoModel::SincronizarOrdens(kEmpresa, kTecnico, marca, notas.callback()));
    EXPECT_TRUE(notas.todas.isEmpty());
    EXPECT_EQ(TConfigLocalModel::ObterUltimaSync(QStringLiteral("ordens")), marca);
}

// A row the local file refuses waits, named by its number, while the others are stored; the next
// download fetches it again whatever the mark, and once the device takes it, it waits no more.
TEST_F(OrdemServicoSync, ADownloadedRowTheDeviceRefusesWaitsAndTheOthersAreStored)
{
    // A local SQLite trigger aborts any insert whose description is 'Rejeitada'. This simulates
    // the device refusing one downloaded row.
    dm->conexao.exec(QStringLiteral("CREATE TRIGGER rejeita BEFORE INSERT ON ordem_servico WHEN NEW.descricao = "
                                    "'Rejeitada' BEGIN SELECT RAISE(ABORT, 'linha rejeitada'); END"));
    InserirNoServidor(70, kEmpresa, QStringLiteral("{ACEITA}"), kTecnico, kChaveB, QStringLiteral("Aceita"),
                      QStringLiteral("2026-01-01 00:00:00"));
    InserirNoServidor(71, kEmpresa, QStringLiteral("{REJEITADA}"), kTecnico, kChaveB, QStringLiteral("Rejeitada"),
                      QStringLiteral("2026-01-02 00:00:00"));
    InserirNoServidor(72, kEmpresa, QStringLiteral("{DEPOIS}"), kTecnico, kChaveB, QStringLiteral("Depois"),
                      QStringLiteral("2026-01-03 00:00:00"));

    Notas notas;
    // A zero mark fetches all three rows: 70, 71 and 72.
    EXPECT_TRUE(TOrdemServicoModel::SincronizarOrdens(kEmpresa, kTecnico, ZeroDateTime(), notas.callback()));
    // The refusal is not reported as an error. It is recorded as a pending item, and rows 70 and
    // 72 are stored anyway.
    EXPECT_TRUE(notas.erros().isEmpty()) << notas.erros().join(" | ").toStdString();
    EXPECT_EQ(LinhaLocal(QStringLiteral("{ACEITA}")).rowCount(), 1);
    EXPECT_EQ(LinhaLocal(QStringLiteral("{DEPOIS}")).rowCount(), 1);
    EXPECT_TRUE(LinhaLocal(QStringLiteral("{REJEITADA}")).isEmpty());
    const QList<TPendenciaSinc> espera = TPendenciasSincModel::Listar();
    ASSERT_EQ(espera.size(), 1);
    // The pending text names the order by its server number 71 and includes the reason from the
    // trigger.
    EXPECT_EQ(espera.at(0).Texto(),
              QStringLiteral("OS 71 (não recebido): recusado pelo dispositivo (linha rejeitada)"));

    dm->conexao.exec(QStringLiteral("DROP TRIGGER rejeita"));
    // This mark is later than every seeded updated_on, the latest being 2026-01-03. Row 71 still
    // arrives below, so a pending row is fetched whatever the mark says.
    const QDateTime marcaPosterior(QDate(2026, 6, 1), QTime(0, 0), Qt::UTC);
    EXPECT_TRUE(TOrdemServicoModel::SincronizarOrdens(kEmpresa, kTecnico, marcaPosterior, notas.callback()));
    EXPECT_EQ(LinhaLocal(QStringLiteral("{REJEITADA}")).asInteger(0, "id"), 71);
    // Once row 71 is stored, its pending item is gone.
    EXPECT_TRUE(TPendenciasSincModel::Listar().isEmpty());
}

// The server already holds the order from this device: an insert whose answer was lost (what the
// technician changed after it goes next, the rest stays as the server holds it), or the single-order
// send of the item upload (the order goes whole next). The upload takes the server's number and goes
// on, and the changed-order upload then sends the order.
TEST_F(OrdemServicoSync, OrderTheServerAlreadyHoldsFromThisDeviceIsTakenAsSent)
{
    // The two ways the server can already hold the order: a lost answer to an insert, or a
    // single-order send.
    enum class Origem { RespostaPerdida, EnvioAvulso };
    for (const Origem origem : {Origem::RespostaPerdida, Origem::EnvioAvulso}) {
        SCOPED_TRACE(int(origem));
        // Each pass uses its own description, so the orders of both passes can be told apart.
        const QString uuid = Criar(QStringLiteral("Já no servidor %1").arg(int(origem)));
        if (origem == Origem::RespostaPerdida) {
            // The insert went (its answer did not come back): version 1 on the server is the device's.
            dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET versao_servidor = 0 WHERE ordem_uuid = :u"),
                             {{QStringLiteral("u"), uuid}});
            // Seeded under this device's key and the same UUID, with id 60, as the row the lost
            // insert would have left.
            InserirNoServidor(60, kEmpresa, uuid, kTecnico, kChaveA, QStringLiteral("Como foi enviada"),
                              QStringLiteral("2026-01-01 00:00:00"));
        } else {
            EXPECT_FALSE(TOrdemServicoModel::OrdemExisteNoServidor(uuid));
            ASSERT_TRUE(TOrdemServicoModel::EnviarOrdemParaServidor(uuid));
            EXPECT_TRUE(TOrdemServicoModel::OrdemExisteNoServidor(uuid));
            // A single-order send leaves the local id at 0, so the bulk upload still treats the
            // order as new.
            EXPECT_EQ(LinhaLocal(uuid).asInteger(0, "id"), 0); // that send copies no number back
        }
        // Whichever way the row got there, this is the number the device must adopt.
        const int numeroServidor = LinhaServidor(uuid).asInteger(0, "id");
        // These changes come after the server copy, so they must go in the changed-order upload.
        ASSERT_TRUE(TOrdemServicoModel::SalvarAssinaturaCliente(uuid, AssinaturaPng(31)));
        ASSERT_TRUE(TOrdemServicoModel::AtualizarStatus(uuid, QStringLiteral("CONCLUIDA")));
        // Sent in the same run, to show the run goes on after finding the existing order.
        const QString outra = Criar(QStringLiteral("Nova junto %1").arg(int(origem)));

        Notas notas;
        ASSERT_TRUE(Enviar(notas));
        EXPECT_TRUE(notas.erros().isEmpty()) << notas.erros().join("|").toStdString();
        // The upload copies the server's number back. Indic_Sync stays 0 because the signature and
        // status are not yet on the server.
        EXPECT_EQ(LinhaLocal(uuid).asInteger(0, "id"), numeroServidor);
        EXPECT_EQ(LinhaLocal(uuid).asInteger(0, "Indic_Sync"), 0);
        // The new order is numbered after the existing one, so the taken number is not given out
        // twice.
        EXPECT_GT(LinhaLocal(outra).asInteger(0, "id"), numeroServidor);
        EXPECT_EQ(LinhaLocal(outra).asInteger(0, "Indic_Sync"), 1);

        Notas alteradas;
        // The changed-order upload now sends the held order with its local changes.
        ASSERT_TRUE(EnviarAlteradas(alteradas));
        EXPECT_EQ(alteradas.progresso(), QStringList{"Enviando ordem atualizada 1 de 1"});
        const TMemTable remota = LinhaServidor(uuid);
        EXPECT_EQ(remota.asString(0, "status"), "CONCLUIDA");
        EXPECT_FALSE(remota.isNull(0, "data_concluida"));
        EXPECT_TRUE(remota.asBytes(0, "assinatura_Cli") == AssinaturaPng(31));
        // The server row keeps its number after the update.
        EXPECT_EQ(remota.asInteger(0, "id"), numeroServidor);
        EXPECT_EQ(LinhaLocal(uuid).asInteger(0, "Indic_Sync"), 1);
    }
}

// The server refuses an order whose UUID it holds for another device or company: that order waits,
// unnumbered, with the reason, and the run goes on; the server's row is left as it was.
TEST_F(OrdemServicoSync, UuidHeldForAnotherDeviceOrCompanyWaitsWithoutStoppingTheUpload)
{
    // One conflict case: the company and creator under which the server already holds the UUID.
    struct Caso {
        int empresa;
        QString criador;
    };
    // The first case is the same company with another device's key. The second is the same
    // device's key in company 8.
    const Caso casos[] = {{kEmpresa, kChaveB}, {8, kChaveA}};
    // The server ids start at 500 and go up by one per case. With the first case, the conflicting
    // order is "Em conflito 500" with id 500, then numero becomes 501 and the free order is "Livre
    // 501". That is why the pending text below uses numero - 1.
    int numero = 500;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empresa);
        const QString uuid = Criar(QStringLiteral("Em conflito %1").arg(numero));
        InserirNoServidor(numero++, c.empresa, uuid, kTecnico, c.criador, QStringLiteral("Do outro"),
                          QStringLiteral("2026-01-01 00:00:00"));
        const QString livre = Criar(QStringLiteral("Livre %1").arg(numero));

        Notas notas;
        EXPECT_TRUE(Enviar(notas));
        // A conflict is not reported as an error. It becomes a pending item, and the free order is
        // still numbered.
        EXPECT_TRUE(notas.erros().isEmpty()) << notas.erros().join(" | ").toStdString();
        EXPECT_GT(LinhaLocal(livre).asInteger(0, "id"), 0);
        EXPECT_EQ(LinhaLocal(uuid).asInteger(0, "id"), 0);
        EXPECT_EQ(LinhaLocal(uuid).asInteger(0, "Indic_Sync"), 0);
        // The server's row keeps its own description, so the conflicting upload overwrote nothing.
        EXPECT_EQ(LinhaServidor(uuid).asString(0, "descricao"), "Do outro");
        const QList<TPendenciaSinc> espera = TPendenciasSincModel::Listar();
        ASSERT_EQ(espera.size(), 1);
        // The pending text names the order by its description because it has no number. The check
        // matches the start only, so whatever reason follows is not checked.
        EXPECT_TRUE(
            espera.at(0).Texto().startsWith(QStringLiteral("OS «Em conflito %1» (não enviado): registro duplicado "
                                                           "no servidor")
                                                .arg(numero - 1)))
            << espera.at(0).Texto().toStdString();
        // Removes the conflicting order from the device. The next upload then clears its pending
        // item, and the next pass starts with an empty list.
        dm->conexao.exec(QStringLiteral("DELETE FROM ordem_servico WHERE ordem_uuid = :u"),
                         {{QStringLiteral("u"), uuid}});
        // Gone from the device, it waits no more after the next upload.
        EXPECT_TRUE(Enviar(notas));
        EXPECT_TRUE(TPendenciasSincModel::Listar().isEmpty());
    }
}

TEST_F(OrdemServicoSync, ServerLostMidRunKeepsWhatWasSentAndTheNextRunFinishes)
{
    // One statement's worth of orders, and one more that goes in the next statement.
    const int n = TOrdemServicoModel::kOrdensNovasPorComando + 1;
    for (int k = 0; k < n; ++k)
        Criar(QStringLiteral("Ordem %1").arg(k + 1));
    // Kept so the working server can be restored after the outage.
    const MySqlSettings bom = dm->conexao_Remota.settings();
    MySqlSettings fora = bom;
    fora.port = PortaFechada();

    Notas notas;
    // Records every message like Notas does. When progress reaches the last order, it points the
    // device at the closed port.
    auto callback = [&](const QString& Msg, TMsgDlgType Kind) {
        notas.todas.append({Msg, Kind});
        if (Msg == QStringLiteral("Enviando OS %1 de %1").arg(n))
            ApontarServidor(fora); // the server goes away between the two statements
    };
    // The run reports failure, with exactly one error for the order that did not go.
    EXPECT_FALSE(TOrdemServicoModel::UploadOrdensNaoEnviadas(kEmpresa, kChaveA, kTecnico, callback));
    ASSERT_EQ(notas.erros().size(), 1);

    // Which orders went first is the store's choice; a statement's worth is sent, the last waits.
    const TMemTable pendentes = dm->conexao.query(QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE id = 0"));
    ASSERT_EQ(pendentes.rowCount(), 1);
    const QString pendente = pendentes.asString(0, "ordem_uuid");
    EXPECT_TRUE(notas.erros().first().startsWith("Erro ao enviar OS UUID " + pendente + ": "))
        << notas.erros().first().toStdString();
    // Every order in the first statement got its number and was marked as synced, so the outage
    // undid nothing that was already sent.
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico WHERE id > 0 AND Indic_Sync = 1")),
              n - 1);
    // The order that failed has no row on the server.
    EXPECT_TRUE(LinhaServidor(pendente).isEmpty());

    ApontarServidor(bom);
    // Back on the working server, it holds exactly the n - 1 orders from device A.
    EXPECT_EQ(dm->conexao_Remota.scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico WHERE created_by = :chave"),
                                        {{QStringLiteral("chave"), kChaveA}}),
              n - 1);
    Notas depois;
    // The next run sends only the order that was left.
    ASSERT_TRUE(Enviar(depois));
    EXPECT_EQ(depois.progresso(), QStringList{"Enviando OS 1 de 1"});
    // The order that was left gets the highest local number, above every order sent in the first
    // statement.
    EXPECT_EQ(LinhaLocal(pendente).asInteger(0, "id"),
              dm->conexao.scalar(QStringLiteral("SELECT MAX(id) FROM ordem_servico")).toInt());
    EXPECT_EQ(LinhaServidor(pendente).rowCount(), 1);
}

TEST_F(OrdemServicoSync, UnreachableOrRefusingServerGivesAClearErrorAndLosesNothing)
{
    // Sets up both kinds of unsent work: an order already sent and then changed, and a new order.
    const QString enviada = Criar(QStringLiteral("Enviada e alterada"));
    Notas preparo;
    ASSERT_TRUE(Enviar(preparo));
    ASSERT_TRUE(TOrdemServicoModel::AtualizarStatus(enviada, QStringLiteral("EM_ANDAMENTO")));
    const QString nova = Criar(QStringLiteral("Nova"));
    const int numero = LinhaLocal(enviada).asInteger(0, "id");
    // A stored mark, checked after each failure to show it did not move.
    TConfigLocalModel::AtualizarUltimaSync(QStringLiteral("ordens"),
                                           QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));

    const MySqlSettings bom = dm->conexao_Remota.settings();
    MySqlSettings portaFechada = bom;
    portaFechada.port = PortaFechada();
    MySqlSettings senhaErrada = bom;
    senhaErrada.password = QStringLiteral("senha-errada");
    // One case cannot connect at all, and the other connects but is refused at login.
    const std::pair<const char*, MySqlSettings> casos[] = {{"porta fechada", portaFechada},
                                                           {"senha errada", senhaErrada}};
    for (const auto& [nome, config] : casos) {
        SCOPED_TRACE(nome);
        ApontarServidor(config);

        Notas notas;
        // Every operation returns false, and OrdemExisteNoServidor cannot confirm the order
        // exists.
        EXPECT_FALSE(Enviar(notas));
        EXPECT_FALSE(EnviarAlteradas(notas));
        EXPECT_FALSE(TOrdemServicoController::Sincronizar(kEmpresa, kTecnico, ZeroDateTime(), notas.callback()));
        EXPECT_FALSE(TOrdemServicoModel::EnviarOrdemParaServidor(nova, notas.callback()));
        EXPECT_FALSE(TOrdemServicoModel::OrdemExisteNoServidor(enviada));

        const QStringList erros = notas.erros();
        // Four messages come from the four calls given a callback. OrdemExisteNoServidor takes
        // none.
        ASSERT_EQ(erros.size(), 4);
        // The prefixes are in the same order as the calls above.
        const QString prefixos[] = {"Erro ao enviar OS UUID " + nova + ": ", "Erro ao enviar ordem: \r\n", "Erro: \r\n",
                                    "Erro ao salvar ordem no servidor: "};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(erros[i].startsWith(prefixos[i])) << erros[i].toStdString();
            // Each message must hold more than its prefix, so the server's reason is passed on.
            EXPECT_GT(erros[i].size(), prefixos[i].size()) << "the server's reason is missing";
        }

        // After each failure the new order is still unnumbered, and the changed order keeps its
        // number, its unsent flag and its status. The mark is unchanged.
        EXPECT_EQ(LinhaLocal(nova).asInteger(0, "id"), 0);
        EXPECT_EQ(LinhaLocal(enviada).asInteger(0, "id"), numero);
        EXPECT_EQ(LinhaLocal(enviada).asInteger(0, "Indic_Sync"), 0);
        EXPECT_EQ(LinhaLocal(enviada).asString(0, "status"), "EM_ANDAMENTO");
        EXPECT_EQ(TConfigLocalModel::ObterUltimaSync(QStringLiteral("ordens")),
                  QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
    }

    // Back in reach, the same run goes through.
    ApontarServidor(bom);
    Notas notas;
    EXPECT_TRUE(Enviar(notas));
    EXPECT_TRUE(EnviarAlteradas(notas));
    EXPECT_TRUE(notas.erros().isEmpty()) << notas.erros().join("|").toStdString();
    EXPECT_EQ(LinhaServidor(enviada).asString(0, "status"), "EM_ANDAMENTO");
    EXPECT_GT(LinhaLocal(nova).asInteger(0, "id"), numero);
}

// One order's life across two devices of the same technician.
TEST_F(OrdemServicoSync, OrderTravelsBetweenTwoDevices)
{
    // Device A creates and sends the order, which takes its server number.
    const QString uuid = Criar(QStringLiteral("Entre aparelhos"));
    Notas notas;
    ASSERT_TRUE(TOrdemServicoController::EnviarOrdensLocais(kEmpresa, kChaveA, kTecnico, notas.callback()));
    const int numero = LinhaLocal(uuid).asInteger(0, "id");

    // Building b switches the global dm to B's own module and data folder, so the calls that
    // follow act on device B.
    Dispositivo b(kChaveB);
    // With a zero mark, B downloads the order and must keep the number A got.
    ASSERT_TRUE(TOrdemServicoController::Sincronizar(kEmpresa, kTecnico, ZeroDateTime(), notas.callback()));
    ASSERT_EQ(LinhaLocal(uuid).asInteger(0, "id"), numero);
    const QByteArray tec = AssinaturaPng(41), cli = AssinaturaPng(42);
    ASSERT_TRUE(TOrdemServicoController::SalvarAssinaturaTecnico(uuid, tec));
    ASSERT_TRUE(TOrdemServicoController::SalvarAssinaturaCliente(uuid, cli));
    ASSERT_TRUE(TOrdemServicoController::AtualizarStatus(uuid, QStringLiteral("CONCLUIDA")));
    // The order already has a number, so B's new-order upload has nothing to send. Its changes go
    // in the changed-order upload that follows.
    ASSERT_TRUE(TOrdemServicoController::EnviarOrdensLocais(kEmpresa, kChaveB, kTecnico, notas.callback()));
    ASSERT_TRUE(TOrdemServicoController::SincronizarOrdensAtualizadas(kEmpresa, kTecnico, kChaveB, ZeroDateTime(),
                                                                      notas.callback()));

    // Switches dm back to device A's module. A then downloads using its own stored mark.
    a->Usar();
    const QDateTime marca = TConfigLocalModel::ObterUltimaSync(QStringLiteral("ordens"));
    ASSERT_TRUE(TOrdemServicoController::Sincronizar(kEmpresa, kTecnico, marca, notas.callback()));
    EXPECT_TRUE(notas.erros().isEmpty()) << notas.erros().join("|").toStdString();
    const TMemTable t = LinhaLocal(uuid);
    // A now sees B's conclusion, its date and both signatures, byte for byte.
    EXPECT_EQ(t.asString(0, "status"), "CONCLUIDA");
    EXPECT_FALSE(t.isNull(0, "data_concluida"));
    EXPECT_EQ(t.asInteger(0, "Indic_Sync"), 1);
    QByteArray lida;
    ASSERT_TRUE(TOrdemServicoController::CarregarAssinaturaTecnico(uuid, lida));
    EXPECT_TRUE(lida == tec);
    ASSERT_TRUE(TOrdemServicoController::CarregarAssinaturaCliente(uuid, lida));
    EXPECT_TRUE(lida == cli);
    // A still holds exactly one order, so the download updated the existing row and did not add a
    // copy.
    EXPECT_EQ(TOrdemServicoController::GetCount(), 1);
}

} // namespace
