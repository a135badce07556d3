// Attachments between two devices and the central database: bytes kept exactly, sent once,
// only the technician's received, failures that lose nothing.
#include "ItensAnexosFixture.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "models/OrdemServicoIAnexosModel.h"
#include "models/PendenciasSincModel.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEmpresa = 1;
const QString kTecnico = QStringLiteral("{TEC-1}");
const QString kOrdem = QStringLiteral("{ORDEM-1}");

const QStringList kColunas{"item",      "item_uuid",     "ordem_uuid", "tipo",
                           "descricao", "arquivo_anexo", "created_on", "updated_on"};
const QStringList kColunasComMarca = kColunas + QStringList{QStringLiteral("Indic_Sync")};
// A file as the device had it before sending it: once sent, it carries the server's stamp.
const QStringList kColunasAntesDoEnvio{"item",      "item_uuid",     "ordem_uuid", "tipo",
                                       "descricao", "arquivo_anexo", "created_on"};
const QString kListaColunas =
    QStringLiteral("item, item_uuid, ordem_uuid, tipo, descricao, arquivo_anexo, created_on, updated_on");

// Fixture over DoisDispositivosTest with two devices, a and b, and a server. The helpers act on
// whichever device was last made current with usar(): dm, the controller calls and the device
// queries all follow that choice.
class AnexosSyncTest : public DoisDispositivosTest {
protected:
    // Reads the current device's attachments together with their sync mark. The order by
    // ordem_uuid, item, item_uuid matches AnexosNoServidor, so row i on one side lines up with row
    // i on the other.
    TMemTable AnexosNoDispositivo()
    {
        return dm->conexao.query(
            QStringLiteral("SELECT ") + kListaColunas +
            QStringLiteral(", Indic_Sync FROM ordem_servico_anexos ORDER BY ordem_uuid, item, item_uuid"));
    }
    // Uses the same column list and order as the device query but leaves out Indic_Sync, because
    // the server table is compared only on kColunas.
    TMemTable AnexosNoServidor()
    {
        return servidor->admin().query(
            QStringLiteral("SELECT ") + kListaColunas +
            QStringLiteral(" FROM ordem_servico_anexos ORDER BY ordem_uuid, item, item_uuid"));
    }
    // Counts the device rows still marked 0, which are those not yet sent or changed locally since
    // the last send.
    int Pendentes()
    {
        return NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE Indic_Sync = 0")).toInt();
    }
    // Counts the server rows of one order. Tests use it to see how many uploads landed and that a
    // resend adds no second row.
    int NoServidorDaOrdem(const QString& ordem)
    {
        return NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE ordem_uuid = :o"),
                          {{QStringLiteral("o"), ordem}})
            .toInt();
    }
    // The order has to exist on the server and on both devices before attachments can move. The
    // loop visits b first and a last, so device a is current when the function returns, and the
    // attachments a test inserts next are created on a.
    void OrdemEmTodaParte(const QString& ordem, int empresa = kEmpresa, const QString& tecnico = kTecnico)
    {
        InserirOrdemServidor(servidor->admin(), ordem, empresa, tecnico);
        for (Dispositivo* d : {b.get(), a.get()}) {
            d->usar();
            InserirOrdemLocal(ordem, empresa, tecnico);
        }
    }
    // Inserts with item fixed at 1 and descricao set to the uuid as well. A notice that shows
    // either field therefore reads "{A-...}". updated_on is left to the server.
    void InserirAnexoServidor(const QString& itemUuid, const QString& ordem, const QByteArray& bytes,
                              const QString& tipo = QStringLiteral("foto"))
    {
        servidor->admin().exec(QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, "
                                              "descricao, arquivo_anexo) VALUES (1, :u, :o, :t, :u, :b)"),
                               {{QStringLiteral("u"), itemUuid},
                                {QStringLiteral("o"), ordem},
                                {QStringLiteral("t"), tipo},
                                {QStringLiteral("b"), bytes}});
    }
    // A counter of the device's own session on the server.
    qint64 NaSessao(const QString& contador)
    {
        // The query runs on the device's own remote connection, so SESSION_STATUS reflects only
        // that session's traffic, not the admin connection used for setup. A counter missing from
        // the result converts to 0.
        return dm->conexao_Remota
            .scalar(QStringLiteral("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                                   "WHERE VARIABLE_NAME = :nome"),
                    {{QStringLiteral("nome"), contador}})
            .toLongLong();
    }
    bool Enviar(Notificacoes& avisos)
    {
        // Uploads for kEmpresa and kTecnico with an empty third argument, routing notices into
        // avisos.
        return TOrdemServicoIAnexosController::UploadAnexosNaoEnviados(kEmpresa, kTecnico, QString(),
                                                                       avisos.callback());
    }
    bool Receber(Notificacoes& avisos, const TNotificaCallback& callback = {})
    {
        // Downloads with ZeroDateTime() as the date. An explicit callback replaces
        // avisos.callback(), so tests that must react to a notice forward it to avisos themselves.
        return TOrdemServicoIAnexosController::SincronizarAnexosAtualizados(kEmpresa, kTecnico, ZeroDateTime(),
                                                                            callback ? callback : avisos.callback());
    }
};

// The same outcome whether or not the caller listens.
class AnexosIdaEVoltaTest : public AnexosSyncTest, public ::testing::WithParamInterface<bool> {};

// Runs once with a notice callback and once with an empty TNotificaCallback, so the controller
// must do the same work whether anyone listens or not.
TEST_P(AnexosIdaEVoltaTest, AttachmentsArriveOnTheOtherDeviceByteForByte)
{
    const bool comAviso = GetParam();
    OrdemEmTodaParte(kOrdem);
    // 9 MiB plus 3 bytes, a large file whose size is not a round multiple.
    const QByteArray foto = BytesAleatorios(9 * 1024 * 1024 + 3, 7);
    // QByteArrayLiteral keeps the embedded zero byte along with the CR LF and high bytes, so any
    // text handling of the bytes would show up as a mismatch.
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.7\n\0\r\n\xff\xfe");
    ASSERT_TRUE(
        TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("foto"), QStringLiteral("Quadro"), foto));
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("pdf"), QStringLiteral("Laudo"), pdf));
    // A zero-length file must also make the round trip and come back empty.
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("audio"), QStringLiteral("Vazio"),
                                                        QByteArray()));

    Notificacoes avisos;
    ASSERT_TRUE(TOrdemServicoIAnexosController::UploadAnexosNaoEnviados(
        kEmpresa, kTecnico, QString(), comAviso ? avisos.callback() : TNotificaCallback{}));
    // Captured while device a is current and reused after switching to b, as the reference for
    // what b must end up holding.
    const TMemTable noA = AnexosNoDispositivo();
    const TMemTable noServidor = AnexosNoServidor();
    // Includes updated_on, so after the send device a must hold the server's stamp, not its own.
    EsperarMesmasLinhas(noA, noServidor, kColunas);
    // Row 0 is the photo, the first attachment inserted into the order.
    EXPECT_TRUE(noServidor.asBytes(0, "arquivo_anexo") == foto);
    EXPECT_EQ(Pendentes(), 0);
    // One notice per item, in insertion order, each naming the item's descricao.
    EXPECT_EQ(avisos.textos(mtInformation),
              comAviso ? QStringList({QStringLiteral("Enviando item: Quadro"), QStringLiteral("Enviando item: Laudo"),
                                      QStringLiteral("Enviando item: Vazio")})
                       : QStringList());

    b->usar();
    avisos.limpar();
    ASSERT_TRUE(TOrdemServicoIAnexosController::SincronizarAnexosAtualizados(
        kEmpresa, kTecnico, ZeroDateTime(), comAviso ? avisos.callback() : TNotificaCallback{}));
    // Indic_Sync is compared as well: rows b receives must be marked synced exactly like the rows
    // a sent.
    EsperarMesmasLinhas(noA, AnexosNoDispositivo(), kColunasComMarca);
    QByteArray recebido;
    // Reads the bytes back through the controller, not the raw table, for the item in row 0.
    ASSERT_TRUE(TOrdemServicoIAnexosController::GetArquivo(noA.asString(0, "item_uuid"), kOrdem, recebido));
    EXPECT_EQ(recebido.size(), foto.size());
    EXPECT_TRUE(recebido == foto);
    // Three notices on download as well, one per received item.
    EXPECT_EQ(avisos.textos(mtInformation).size(), comAviso ? 3 : 0);
    EXPECT_TRUE(avisos.textos(mtError).isEmpty());
}

// ::testing::Bool() instantiates the suite with false and true.
INSTANTIATE_TEST_SUITE_P(ComESemAviso, AnexosIdaEVoltaTest, ::testing::Bool());

// Blocks of 64 KiB: a file of ten and a bit goes up in eleven pieces and comes down in eleven.
class AnexosEmBlocosTest : public AnexosSyncTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp so that everything the fixture prepares already runs under 64
        // KiB blocks.
        blocos.Set("TARVIK_ANEXO_BLOCO_KB", "64");
        AnexosSyncTest::SetUp();
    }
    // 64 * 1024 = 65536 bytes, the same size as the "64" given to the environment in KiB.
    static constexpr qsizetype kBloco = 64 * 1024;
    // A member, so the setting stays in force for the whole test.
    ScopedEnv blocos;
};

TEST_F(AnexosEmBlocosTest, AFileOfManyBlocksArrivesOnTheOtherDeviceByteForByte)
{
    OrdemEmTodaParte(kOrdem);
    // 10 * 65536 + 5 = 655365 bytes: ten full blocks plus a 5-byte tail, eleven pieces in all.
    const QByteArray audio = BytesAleatorios(10 * kBloco + 5, 11);
    ASSERT_TRUE(
        TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("audio"), QStringLiteral("Gravação"), audio));

    Notificacoes avisos;
    // The server's per-session count of long-data packets; each block sent as a separate piece
    // adds one.
    const QString pedacos = QStringLiteral("COM_STMT_SEND_LONG_DATA");
    qint64 antes = NaSessao(pedacos);
    ASSERT_TRUE(Enviar(avisos));
    // Taken as a difference from the reading before the send, so earlier traffic on the session
    // does not count.
    EXPECT_EQ(NaSessao(pedacos) - antes, 11);
    // Marked sent, its file put back whole.
    EXPECT_TRUE(NoDispositivo(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos")).toByteArray() == audio);
    EXPECT_EQ(Pendentes(), 0);
    EXPECT_TRUE(NoServidor(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos")).toByteArray() == audio);

    b->usar();
    // The server's count of prepared statements executed on this session, used to count round
    // trips on download.
    const QString comandos = QStringLiteral("COM_STMT_EXECUTE");
    antes = NaSessao(comandos);
    ASSERT_TRUE(Receber(avisos));
    // The list, eleven blocks and the counter's own reading.
    EXPECT_EQ(NaSessao(comandos) - antes, 13);
    EXPECT_TRUE(avisos.textos(mtError).isEmpty()) << avisos.textos(mtError).join(" | ").toStdString();
    EXPECT_TRUE(NoDispositivo(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos")).toByteArray() == audio);
    EsperarMesmasLinhas(AnexosNoServidor(), AnexosNoDispositivo(), kColunas);
    EXPECT_EQ(Pendentes(), 0);
}

TEST_F(AnexosEmBlocosTest, AFileOfManyBlocksLeavesTheDevicesUnsentChangeAlone)
{
    OrdemEmTodaParte(kOrdem);
    // 3 * 65536 + 1 bytes, four blocks, first received normally by b.
    InserirAnexoServidor(QStringLiteral("{A-1}"), kOrdem, BytesAleatorios(3 * kBloco + 1, 1));
    b->usar();
    Notificacoes avisos;
    ASSERT_TRUE(Receber(avisos));

    const QByteArray doAparelho = BytesAleatorios(2 * kBloco + 9, 2);
    // Edits b's copy and marks it unsent, as if the technician had changed it and not yet
    // uploaded.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico_anexos SET arquivo_anexo = :b, descricao = 'No aparelho', "
                                    "Indic_Sync = 0"),
                     {{QStringLiteral("b"), doAparelho}});
    // The server copy is also changed, and updated_on moves an hour later so the download sees it
    // as newer.
    servidor->admin().exec(
        QStringLiteral("UPDATE ordem_servico_anexos SET arquivo_anexo = :b, descricao = 'No servidor', "
                       "updated_on = updated_on + INTERVAL 1 HOUR"),
        {{QStringLiteral("b"), BytesAleatorios(5 * kBloco + 3, 3)}});
    // Even though the server row is newer, the download must leave the unsent local row as it is.
    ASSERT_TRUE(Receber(avisos));
    EXPECT_TRUE(avisos.textos(mtError).isEmpty());
    const TMemTable local = AnexosNoDispositivo();
    ASSERT_EQ(local.rowCount(), 1);
    EXPECT_TRUE(local.asBytes(0, "arquivo_anexo") == doAparelho);
    EXPECT_EQ(local.asString(0, "descricao"), QStringLiteral("No aparelho"));
    // The local change is still queued for upload.
    EXPECT_EQ(Pendentes(), 1);
}

TEST_F(AnexosSyncTest, SecondUploadSendsOnlyTheNewAttachment)
{
    OrdemEmTodaParte(kOrdem);
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("foto"), QStringLiteral("Primeira"),
                                                        BytesAleatorios(2 * 1024 * 1024, 3)));
    Notificacoes avisos;
    // The first send marks the photo as synced on device a.
    ASSERT_TRUE(Enviar(avisos));
    // A repeated send would overwrite this change made on the server afterwards.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_anexos SET descricao = 'Revisada no servidor'"));

    avisos.limpar();
    ASSERT_TRUE(Enviar(avisos));
    // With nothing pending, the second send emits no notice of any kind.
    EXPECT_TRUE(avisos.lista().isEmpty());
    // The server edit survives, which shows the photo was not sent again.
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico_anexos")).toString(),
              QStringLiteral("Revisada no servidor"));

    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("pdf"), QStringLiteral("Segunda"),
                                                        QByteArrayLiteral("pdf")));
    ASSERT_TRUE(Enviar(avisos));
    // Only the new attachment is announced.
    EXPECT_EQ(avisos.textos(mtInformation), QStringList{QStringLiteral("Enviando item: Segunda")});
    EXPECT_EQ(NoServidorDaOrdem(kOrdem), 2);

    // A send whose answer was lost goes again and updates the same server row.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico_anexos SET Indic_Sync = 0"));
    // Everything is marked unsent again, so every attachment goes up once more.
    ASSERT_TRUE(Enviar(avisos));
    // Equality row by row shows the resend updated the existing server rows, including the
    // descricao edited there, instead of adding copies.
    EsperarMesmasLinhas(AnexosNoDispositivo(), AnexosNoServidor(), kColunas);
}

// The download right after a send finds the device's own files on the server, newer than the mark.
TEST_F(AnexosSyncTest, DownloadSkipsTheBytesOfFilesAlreadyInStepAndFetchesThemOnceChanged)
{
    OrdemEmTodaParte(kOrdem);
    const QByteArray foto = BytesAleatorios(4 * 1024 * 1024, 5);
    ASSERT_TRUE(
        TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("foto"), QStringLiteral("Fachada"), foto));
    Notificacoes avisos;
    ASSERT_TRUE(Enviar(avisos));
    // Bytes_sent on the device's remote session counts what the server sent to this device, i.e.
    // what the device downloaded.
    const auto bytesRecebidos = [] {
        return dm->conexao_Remota.query(QStringLiteral("SHOW SESSION STATUS LIKE 'Bytes_sent'"))
            .asLargeInt(0, QStringLiteral("Value"));
    };

    avisos.limpar();
    qint64 antes = bytesRecebidos();
    ASSERT_TRUE(Receber(avisos));
    // The file is 4 MiB; under 64 KiB means it was listed but its bytes were not fetched.
    EXPECT_LT(bytesRecebidos() - antes, 64 * 1024) << "the file was fetched again";
    // No "Atualizando item" notice, since nothing was stored.
    EXPECT_TRUE(avisos.textos(mtInformation).isEmpty());

    // Changed on the server (a new updated_on): fetched whole.
    const QByteArray nova = BytesAleatorios(1024 * 1024, 6);
    // The bytes change and updated_on moves forward a minute, so the row is now newer than the
    // device's copy.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_anexos SET arquivo_anexo = :b, "
                                          "updated_on = updated_on + INTERVAL 1 MINUTE"),
                           {{QStringLiteral("b"), nova}});
    antes = bytesRecebidos();
    ASSERT_TRUE(Receber(avisos));
    // The traffic exceeds the 1 MiB file size, so the bytes really crossed the link.
    EXPECT_GT(bytesRecebidos() - antes, nova.size());
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos")).toByteArray(), nova);
    EsperarMesmasLinhas(AnexosNoDispositivo(), AnexosNoServidor(), kColunas);
}

TEST_F(AnexosSyncTest, DownloadTakesOnlyTheCompanysAttachmentsOfTheLoggedInTechnician)
{
    // One row per combination of company and technician. Only the pair kEmpresa and {TEC-1}, the
    // one Receber passes, should arrive.
    const struct {
        const char* ordem;
        int empresa;
        const char* tecnico;
        bool chega;
    } casos[] = {
        {"{O-PROPRIA}", kEmpresa, "{TEC-1}", true},
        {"{O-OUTRO-TECNICO}", kEmpresa, "{TEC-2}", false},
        {"{O-OUTRA-EMPRESA}", 2, "{TEC-1}", false},
        {"{O-OUTRA-EMPRESA-E-TECNICO}", 2, "{TEC-2}", false},
    };
    for (const auto& caso : casos) {
        // Every order is on the device too: only the server's choice keeps the others out.
        OrdemEmTodaParte(QString::fromLatin1(caso.ordem), caso.empresa, QString::fromLatin1(caso.tecnico));
        // The attachment uuid is "{A" followed by the order text, and the bytes are the order text
        // itself.
        InserirAnexoServidor(QStringLiteral("{A%1}").arg(QString::fromLatin1(caso.ordem)),
                             QString::fromLatin1(caso.ordem), QByteArray(caso.ordem));
    }
    b->usar();
    Notificacoes avisos;
    ASSERT_TRUE(Receber(avisos));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ordem);
        // Counted on device b for each order. Under SCOPED_TRACE a failure names the case.
        EXPECT_EQ(TOrdemServicoIAnexosController::GetCount(QString::fromLatin1(caso.ordem)), caso.chega ? 1 : 0);
    }
    EXPECT_TRUE(avisos.textos(mtError).isEmpty());
}

TEST_F(AnexosSyncTest, AttachmentOfAnOrderNotOnTheDeviceWaitsForItInTheList)
{
    OrdemEmTodaParte(kOrdem);
    // This order exists only on the server, never on either device.
    InserirOrdemServidor(servidor->admin(), QStringLiteral("{SO-NO-SERVIDOR}"));
    InserirAnexoServidor(QStringLiteral("{A-AUSENTE}"), QStringLiteral("{SO-NO-SERVIDOR}"), QByteArrayLiteral("a"));
    InserirAnexoServidor(QStringLiteral("{A-PRESENTE}"), kOrdem, QByteArrayLiteral("p"));

    b->usar();
    Notificacoes avisos;
    ASSERT_TRUE(Receber(avisos));
    // The notice shows "{A-PRESENTE}" because InserirAnexoServidor sets descricao to the uuid.
    EXPECT_TRUE(avisos.textos(mtInformation).contains(QStringLiteral("Atualizando item: {A-PRESENTE}")));
    EXPECT_TRUE(avisos.textos(mtError).isEmpty());
    const TMemTable anexos = AnexosNoDispositivo();
    ASSERT_EQ(anexos.rowCount(), 1);
    EXPECT_EQ(anexos.asString(0, "item_uuid"), QStringLiteral("{A-PRESENTE}"));
    // The stored row arrives marked synced.
    EXPECT_EQ(anexos.asInteger(0, "Indic_Sync"), 1);
    // The attachment whose order is missing is not stored. It is recorded as a pending receipt for
    // the technician, to be taken once the order exists.
    EXPECT_EQ(TPendenciasSincModel::Uuids(QStringLiteral("ordem_servico_anexos"), TPendenciasSincModel::Recebimento,
                                          kTecnico),
              QStringList{QStringLiteral("{A-AUSENTE}")});
}

TEST_F(AnexosSyncTest, ServerChangeReplacesTheAttachmentOnTheDevice)
{
    OrdemEmTodaParte(kOrdem);
    InserirAnexoServidor(QStringLiteral("{A-1}"), kOrdem, BytesAleatorios(1024 * 1024, 1));
    b->usar();
    Notificacoes avisos;
    ASSERT_TRUE(Receber(avisos));

    const QByteArray novo = BytesAleatorios(3 * 1024 * 1024 + 1, 2);
    // Changes bytes, tipo and descricao together and moves updated_on an hour later, so every
    // column has to be replaced.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_anexos SET arquivo_anexo = :b, tipo = 'pdf', "
                                          "descricao = 'Nova versão', updated_on = updated_on + INTERVAL 1 HOUR"),
                           {{QStringLiteral("b"), novo}});
    ASSERT_TRUE(Receber(avisos));
    // Compared on all of kColunas, tipo and descricao included, not just the bytes.
    EsperarMesmasLinhas(AnexosNoServidor(), AnexosNoDispositivo(), kColunas);
    EXPECT_EQ(Pendentes(), 0);
}

// A kind the local file refuses, among others: the others arrive, the refused one waits and is
// fetched again until the back office mends it.
TEST_F(AnexosSyncTest, AReceivedKindTheDeviceRefusesWaitsAndTheOthersArrive)
{
    OrdemEmTodaParte(kOrdem);
    InserirAnexoServidor(QStringLiteral("{A-BOM}"), kOrdem, BytesAleatorios(512 * 1024, 9));
    // The "video" kind is the one device b refuses. The other two, with kinds "foto" and "pdf",
    // are stored.
    InserirAnexoServidor(QStringLiteral("{A-VIDEO}"), kOrdem, QByteArrayLiteral("mp4"), QStringLiteral("video"));
    InserirAnexoServidor(QStringLiteral("{A-PDF}"), kOrdem, QByteArrayLiteral("%PDF"), QStringLiteral("pdf"));
    b->usar();
    Notificacoes avisos;
    ASSERT_TRUE(Receber(avisos));
    EXPECT_TRUE(avisos.textos(mtError).isEmpty());
    // 2 is the photo plus the pdf.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos")).toInt(), 2);
    // Only the refused item is waiting, and it is listed as a receipt.
    ASSERT_EQ(TPendenciasSincModel::Uuids(QStringLiteral("ordem_servico_anexos"), TPendenciasSincModel::Recebimento,
                                          kTecnico),
              QStringList{QStringLiteral("{A-VIDEO}")});

    // tipo changes on the server while updated_on is left untouched.
    servidor->admin().exec(
        QStringLiteral("UPDATE ordem_servico_anexos SET tipo = 'audio' WHERE item_uuid = '{A-VIDEO}'"));
    // This receive stores the now-accepted item.
    ASSERT_TRUE(Receber(avisos));
    EXPECT_EQ(
        NoDispositivo(QStringLiteral("SELECT tipo FROM ordem_servico_anexos WHERE item_uuid = '{A-VIDEO}'")).toString(),
        QStringLiteral("audio"));
    // No pending entry of any kind remains once it is stored.
    EXPECT_TRUE(TPendenciasSincModel::Listar().isEmpty());
}

// A file over the device's own limit waits with the limit in its reason, decided from the list:
// none of its bytes crosses the link, at that run or at the next that tries it again.
TEST_F(AnexosSyncTest, ADownloadTheDeviceRefusesIsDecidedBeforeItsBytes)
{
    ScopedEnv ambiente;
    // Lowers the device's own size limit to 1 MB for this test only.
    ambiente.Set("TARVIK_ANEXO_LIMITE_MB", "1");
    OrdemEmTodaParte(kOrdem);
    // 2 MiB, twice the device limit.
    InserirAnexoServidor(QStringLiteral("{A-GRANDE}"), kOrdem, BytesAleatorios(2 * 1024 * 1024, 4));
    b->usar();
    // The first pass decides the refusal. The second retries the pending entry and must again
    // refuse it without downloading.
    for (int vez = 0; vez < 2; ++vez) {
        Notificacoes avisos;
        const qint64 antes = NaSessao(QStringLiteral("Bytes_sent"));
        ASSERT_TRUE(Receber(avisos));
        // Under 64 KiB of traffic against a 2 MiB file, so the refusal came from the list, not
        // from the bytes.
        EXPECT_LT(NaSessao(QStringLiteral("Bytes_sent")) - antes, 64 * 1024);
        const QList<TPendenciaSinc> espera = TPendenciasSincModel::Listar();
        ASSERT_EQ(espera.size(), 1);
        EXPECT_TRUE(espera.first().Motivo.contains(QStringLiteral("maior que o limite do aparelho (1 MB)")))
            << espera.first().Motivo.toStdString();
    }
    // Device b stores nothing.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos")).toInt(), 0);
}

// A file larger than the server's packet limit would make the server drop the connection: it is
// set aside with the limit in its reason, and the files around it are sent.
TEST_F(AnexosSyncTest, AnAttachmentAboveTheServersPacketLimitWaitsAndTheOthersAreSent)
{
    // The packet limit of the server the test is running against.
    const qint64 limite = NoServidor(QStringLiteral("SELECT @@max_allowed_packet")).toLongLong();
    // The test builds a buffer of limite + 1 bytes in memory, so a server with a large limit stops
    // the test instead.
    ASSERT_LE(limite, 256LL * 1024 * 1024) << "the test server's packet limit is meant to be small";
    OrdemEmTodaParte(kOrdem);
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("foto"), QStringLiteral("antes"),
                                                        BytesAleatorios(64 * 1024, 1)));
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(
        kOrdem, QStringLiteral("audio"), QStringLiteral("gravação longa"), QByteArray(qsizetype(limite) + 1, 'a')));
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("pdf"), QStringLiteral("depois"),
                                                        BytesAleatorios(64 * 1024, 3)));

    Notificacoes avisos;
    // The second run retries the set-aside file: it must be refused again and must not duplicate
    // the two already sent.
    for (int execucao = 1; execucao <= 2; ++execucao) {
        SCOPED_TRACE(execucao);
        EXPECT_TRUE(Enviar(avisos));
        EXPECT_TRUE(avisos.textos(mtError).isEmpty()) << avisos.textos(mtError).join(" | ").toStdString();
        // Two on the server: "antes" and "depois".
        EXPECT_EQ(NoServidorDaOrdem(kOrdem), 2);
        // The oversized file stays unsent on the device.
        EXPECT_EQ(Pendentes(), 1);
        const QList<TPendenciaSinc> espera = TPendenciasSincModel::Listar();
        ASSERT_EQ(espera.size(), 1);
        // The limit in the reason is limite / 1048576 with integer division; a 67108864-byte
        // limit, for example, reads "64 MB".
        EXPECT_EQ(espera.at(0).Texto(), QStringLiteral("Anexo «gravação longa» da OS «Ordem de teste» (não enviado): "
                                                       "arquivo maior que o limite do servidor (%1 MB)")
                                            .arg(limite / (1024 * 1024)));
    }
}

TEST_F(AnexosSyncTest, ServerGoneMidUploadKeepsWhatWasSentAndTheRestGoesNextTime)
{
    OrdemEmTodaParte(kOrdem);
    // Three 256 KiB photos, with descricao "1", "2" and "3".
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("foto"), QString::number(i),
                                                            BytesAleatorios(256 * 1024, quint32(i))));
    // The state before any send, used to check that the failure leaves the device rows unchanged.
    const TMemTable antes = AnexosNoDispositivo();

    Notificacoes avisos;
    // The server goes down as soon as the notice for item 2 arrives, so item 1 is already sent and
    // item 2 fails.
    const TNotificaCallback callback = [&](const QString& texto, TMsgDlgType tipo) {
        avisos.callback()(texto, tipo);
        if (texto == QStringLiteral("Enviando item: 2"))
            DerrubarServidor();
    };
    EXPECT_FALSE(TOrdemServicoIAnexosController::UploadAnexosNaoEnviados(kEmpresa, kTecnico, QString(), callback));
    // Restored before the checks below, which query the server.
    RestaurarServidor();
    ASSERT_EQ(avisos.textos(mtError).size(), 1);
    EXPECT_TRUE(avisos.textos(mtError).at(0).startsWith(QStringLiteral("Falha ao enviar: ")));
    // The error has text after its prefix, so the cause is reported.
    EXPECT_GT(avisos.textos(mtError).at(0).size(), QStringLiteral("Falha ao enviar: ").size());
    // Compared without updated_on, because item 1 now carries the server's stamp.
    EsperarMesmasLinhas(antes, AnexosNoDispositivo(), kColunasAntesDoEnvio);
    // Only item 1 reached the server.
    EXPECT_EQ(NoServidorDaOrdem(kOrdem), 1);
    // Items 2 and 3 stay pending.
    EXPECT_EQ(Pendentes(), 2);

    ASSERT_TRUE(Enviar(avisos));
    EXPECT_EQ(Pendentes(), 0);
    // The retry sends the remaining items with the contents they had before the failure.
    EsperarMesmasLinhas(antes, AnexosNoServidor(), kColunasAntesDoEnvio);
    EsperarMesmasLinhas(AnexosNoDispositivo(), AnexosNoServidor(), kColunas);
}

TEST_F(AnexosSyncTest, ServerGoneMidDownloadKeepsWhatWasStoredAndTheRestComesNextTime)
{
    OrdemEmTodaParte(kOrdem);
    for (int i = 1; i <= 3; ++i)
        InserirAnexoServidor(QStringLiteral("{A-%1}").arg(i), kOrdem, BytesAleatorios(256 * 1024, quint32(i)));
    b->usar();

    Notificacoes avisos;
    int recebidos = 0;
    // The server goes down at the second "Atualizando item" notice, so the first item is stored
    // and the second is interrupted.
    EXPECT_FALSE(Receber(avisos, [&](const QString& texto, TMsgDlgType tipo) {
        avisos.callback()(texto, tipo);
        if (texto.startsWith(QStringLiteral("Atualizando item: ")) && ++recebidos == 2)
            DerrubarServidor();
    }));
    RestaurarServidor();
    ASSERT_EQ(avisos.textos(mtError).size(), 1);
    EXPECT_TRUE(avisos.textos(mtError).at(0).startsWith(QStringLiteral("Falha ao atualizar: ")));
    const TMemTable guardados = AnexosNoDispositivo();
    ASSERT_EQ(guardados.rowCount(), 1);
    QByteArray bytes;
    ASSERT_TRUE(TOrdemServicoIAnexosController::GetArquivo(guardados.asString(0, "item_uuid"), kOrdem, bytes));
    // The one stored item holds exactly the server's bytes for its uuid, with no partial file left
    // behind.
    EXPECT_TRUE(bytes ==
                NoServidor(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE item_uuid = :u"),
                           {{QStringLiteral("u"), guardados.asString(0, "item_uuid")}})
                    .toByteArray());

    // The next receive brings the rest without duplicating the stored item.
    ASSERT_TRUE(Receber(avisos));
    EsperarMesmasLinhas(AnexosNoServidor(), AnexosNoDispositivo(), kColunas);
}

} // namespace
