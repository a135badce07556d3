// Items between two devices and the central database: what is sent, what arrives, what fails.
#include "ItensAnexosFixture.h"

#include "controllers/OrdemServicoItensController.h"
#include "db/DateTimeUtil.h"
#include "models/OrdemServicoItensModel.h"
#include "models/PendenciasSincModel.h"

#include <gtest/gtest.h>

namespace {

// Company and technician used for every upload and download, and as owner of the orders that
// should reach the device.
constexpr int kEmpresa = 1;
const QString kTecnico = QStringLiteral("{TEC-1}");
const QString kOrdem = QStringLiteral("{ORDEM-1}");

// Between two sides: the server's clock stamps updated_on when an item arrives there.
const QStringList kColunasEntreLados{"item",      "item_uuid",  "ordem_uuid", "prodserver_uuid", "tipo",
                                     "descricao", "quantidade", "created_on", "valor_unitario",  "total"};
// Adds updated_on, for comparing the device with itself before and after a failed upload, where
// the server clock plays no part.
const QStringList kColunasNoServidor = kColunasEntreLados + QStringList{QStringLiteral("updated_on")};
// Adds Indic_Sync, for comparing two devices: a received item must carry the same mark the sender
// has after its upload.
const QStringList kColunasComMarca = kColunasEntreLados + QStringList{QStringLiteral("Indic_Sync")};
// Shared select list; the device query appends Indic_Sync to it.
const QString kListaColunas = QStringLiteral("item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, "
                                             "quantidade, created_on, updated_on, valor_unitario, total");

class ItensSyncTest : public DoisDispositivosTest {
protected:
    // Both queries sort by order, item and uuid, so rows line up one by one across the two sides.
    TMemTable ItensNoDispositivo()
    {
        return dm->conexao.query(
            QStringLiteral("SELECT ") + kListaColunas +
            QStringLiteral(", Indic_Sync FROM ordem_servico_itens ORDER BY ordem_uuid, item, item_uuid"));
    }
    TMemTable ItensNoServidor()
    {
        return servidor->admin().query(
            QStringLiteral("SELECT ") + kListaColunas +
            QStringLiteral(" FROM ordem_servico_itens ORDER BY ordem_uuid, item, item_uuid"));
    }
    // Counts the items that the device in use has not yet sent (Indic_Sync 0).
    int Pendentes()
    {
        return NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE Indic_Sync = 0")).toInt();
    }
    // An order known to the server and to both devices.
    void OrdemEmTodaParte(const QString& ordem, int empresa = kEmpresa, const QString& tecnico = kTecnico)
    {
        InserirOrdemServidor(servidor->admin(), ordem, empresa, tecnico);
        // Device b goes first and device a last, so device a is in use when this returns and the
        // caller's next calls act on it.
        for (Dispositivo* d : {b.get(), a.get()}) {
            d->usar();
            InserirOrdemLocal(ordem, empresa, tecnico);
        }
    }
    // Server items always get item number 1, product '{PROD-S}', unit price 12.5 and quantity 2.
    // tipo can be changed to a value the device refuses.
    void InserirItemServidor(const QString& itemUuid, const QString& ordem, const QString& descricao,
                             const QString& tipo = QStringLiteral("produto"))
    {
        servidor->admin().exec(
            QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                           "descricao, valor_unitario, quantidade) VALUES (1, :u, :o, '{PROD-S}', :t, :d, 12.5, 2)"),
            {{QStringLiteral("u"), itemUuid},
             {QStringLiteral("o"), ordem},
             {QStringLiteral("t"), tipo},
             {QStringLiteral("d"), descricao}});
    }
    bool Enviar(Notificacoes& avisos)
    {
        return TItemServicoController::UploadItensNaoEnviados(kEmpresa, kTecnico, QString(), avisos.callback());
    }
    bool Receber(Notificacoes& avisos)
    {
        // ZeroDateTime as the mark asks for every item the server offers for this company and
        // technician.
        return TItemServicoController::SincronizarItensAtualizados(kEmpresa, kTecnico, ZeroDateTime(),
                                                                   avisos.callback());
    }
};

// The same outcome whether or not the caller listens.
class ItensIdaEVoltaTest : public ItensSyncTest, public ::testing::WithParamInterface<bool> {};

// Device a inserts and uploads, and device b downloads. The parameter drops the callback to show
// that the same rows travel either way.
TEST_P(ItensIdaEVoltaTest, ItemsTravelUnchangedFromOneDeviceToAnother)
{
    const bool comAviso = GetParam();
    OrdemEmTodaParte(kOrdem);
    ASSERT_TRUE(TItemServicoController::Inserir(kOrdem, QStringLiteral("{PROD-7}"), QStringLiteral("produto"),
                                                QStringLiteral("Cabo flexível 2,5mm²"), 12.75, 3.19));
    ASSERT_TRUE(TItemServicoController::Inserir(kOrdem, QStringLiteral("{SERV-1}"), QStringLiteral("servico"),
                                                QStringLiteral("Instalação"), 1, 150));

    Notificacoes avisos;
    const TNotificaCallback envio = comAviso ? avisos.callback() : TNotificaCallback{};
    ASSERT_TRUE(TItemServicoController::UploadItensNaoEnviados(kEmpresa, kTecnico, QString(), envio));
    const TMemTable noA = ItensNoDispositivo();
    EsperarMesmasLinhas(noA, ItensNoServidor(), kColunasEntreLados);
    // After a successful upload, no item on device a is left with Indic_Sync 0.
    EXPECT_EQ(Pendentes(), 0);
    // There is one "Enviando item" notice per item, in insertion order, and none when no callback
    // is given.
    EXPECT_EQ(avisos.textos(mtInformation), comAviso
                                                ? QStringList({QStringLiteral("Enviando item: Cabo flexível 2,5mm²"),
                                                               QStringLiteral("Enviando item: Instalação")})
                                                : QStringList());

    b->usar();
    avisos.limpar();
    const TNotificaCallback recebimento = comAviso ? avisos.callback() : TNotificaCallback{};
    ASSERT_TRUE(TItemServicoController::SincronizarItensAtualizados(kEmpresa, kTecnico, ZeroDateTime(), recebimento));
    // Device b's rows equal device a's, Indic_Sync included, so received items arrive already
    // marked as sent and are not uploaded back.
    EsperarMesmasLinhas(noA, ItensNoDispositivo(), kColunasComMarca);
    // One information notice per received item, two here.
    EXPECT_EQ(avisos.textos(mtInformation).size(), comAviso ? 2 : 0);
    EXPECT_TRUE(avisos.textos(mtError).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(ComESemAviso, ItensIdaEVoltaTest, ::testing::Bool());

// The change made on device a must replace the server row and then device b's copy, keeping the
// item's number.
TEST_F(ItensSyncTest, ChangedItemReachesTheServerAndTheOtherDeviceWithItsNewProduct)
{
    OrdemEmTodaParte(kOrdem);
    ASSERT_TRUE(TItemServicoController::Inserir(kOrdem, QStringLiteral("{PROD-A}"), QStringLiteral("produto"),
                                                QStringLiteral("Lâmpada"), 2, 9.9));
    ASSERT_TRUE(TItemServicoController::Inserir(kOrdem, QStringLiteral("{PROD-B}"), QStringLiteral("produto"),
                                                QStringLiteral("Reator"), 1, 40));
    Notificacoes avisos;
    ASSERT_TRUE(Enviar(avisos));
    b->usar();
    ASSERT_TRUE(Receber(avisos));

    a->usar();
    // Rows are sorted by item, so row 0 is item 1, the first one inserted.
    const QString primeiro = ItensNoDispositivo().asString(0, "item_uuid");
    ASSERT_TRUE(TItemServicoController::Atualizar(primeiro, QStringLiteral("{SERV-Z}"), QStringLiteral("servico"),
                                                  QStringLiteral("Troca da luminária"), 1.5, 70));
    // Only the changed item is pending again; the other stays sent.
    EXPECT_EQ(Pendentes(), 1);
    avisos.limpar();
    ASSERT_TRUE(Enviar(avisos));
    EXPECT_EQ(avisos.textos(mtInformation), QStringList{QStringLiteral("Enviando item: Troca da luminária")});
    const TMemTable noA = ItensNoDispositivo();
    const TMemTable noServidor = ItensNoServidor();
    EsperarMesmasLinhas(noA, noServidor, kColunasEntreLados);
    // The server row is replaced in place, with the new product and the same item number 1.
    EXPECT_EQ(noServidor.asString(0, "prodserver_uuid"), QStringLiteral("{SERV-Z}"));
    EXPECT_EQ(noServidor.asInteger(0, "item"), 1);
    EXPECT_EQ(Pendentes(), 0);

    b->usar();
    // A full download brings the change to device b over the copy it already had.
    ASSERT_TRUE(Receber(avisos));
    EsperarMesmasLinhas(noA, ItensNoDispositivo(), kColunasComMarca);
}

TEST_F(ItensSyncTest, SecondUploadSendsOnlyWhatChangedSince)
{
    OrdemEmTodaParte(kOrdem);
    ASSERT_TRUE(TItemServicoController::Inserir(kOrdem, QStringLiteral("{P}"), QStringLiteral("produto"),
                                                QStringLiteral("Primeiro"), 1, 1));
    Notificacoes avisos;
    ASSERT_TRUE(Enviar(avisos));
    // A change made on the server afterwards would be overwritten by any repeated send.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_itens SET descricao = 'Alterado no servidor'"));

    avisos.limpar();
    // Nothing is pending, so the second upload sends nothing and notifies nothing, and the
    // server's edit survives.
    ASSERT_TRUE(Enviar(avisos));
    EXPECT_TRUE(avisos.lista().isEmpty());
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico_itens")).toString(),
              QStringLiteral("Alterado no servidor"));

    ASSERT_TRUE(TItemServicoController::Inserir(kOrdem, QStringLiteral("{P}"), QStringLiteral("produto"),
                                                QStringLiteral("Segundo"), 1, 1));
    ASSERT_TRUE(Enviar(avisos));
    // Only the new item travels, and the server then holds both.
    EXPECT_EQ(avisos.textos(mtInformation), QStringList{QStringLiteral("Enviando item: Segundo")});
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 2);
}

// The server decides what comes down: only the orders of company kEmpresa that belong to {TEC-1}.
TEST_F(ItensSyncTest, DownloadTakesOnlyTheCompanysItemsOfTheLoggedInTechnician)
{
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
        // Each item uuid wraps the order text, so "{O-PROPRIA}" gives "{I{O-PROPRIA}}".
        InserirItemServidor(QStringLiteral("{I%1}").arg(QString::fromLatin1(caso.ordem)),
                            QString::fromLatin1(caso.ordem), QStringLiteral("Item de %1").arg(caso.ordem));
    }
    b->usar();
    Notificacoes avisos;
    ASSERT_TRUE(Receber(avisos));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ordem);
        // Counts on device b give 1 only for the technician's own order, and 0 for the three
        // others, although those orders exist there.
        EXPECT_EQ(TItemServicoController::GetCount(QString::fromLatin1(caso.ordem)), caso.chega ? 1 : 0);
    }
    EXPECT_TRUE(avisos.textos(mtError).isEmpty());
}

// An item whose order is missing on the device is not stored but recorded as waiting for
// reception. It comes down with the first download after its order arrives.
TEST_F(ItensSyncTest, ItemOfAnOrderNotOnTheDeviceWaitsForItAndArrivesWithIt)
{
    OrdemEmTodaParte(kOrdem);
    // This order exists only on the server, not on either device.
    InserirOrdemServidor(servidor->admin(), QStringLiteral("{SO-NO-SERVIDOR}"));
    InserirItemServidor(QStringLiteral("{I-AUSENTE}"), QStringLiteral("{SO-NO-SERVIDOR}"), QStringLiteral("Ausente"));
    InserirItemServidor(QStringLiteral("{I-PRESENTE}"), kOrdem, QStringLiteral("Presente"));

    b->usar();
    Notificacoes avisos;
    ASSERT_TRUE(Receber(avisos));
    EXPECT_TRUE(avisos.textos(mtInformation).contains(QStringLiteral("Atualizando item: Presente")));
    EXPECT_TRUE(avisos.textos(mtError).isEmpty());
    const TMemTable itens = ItensNoDispositivo();
    ASSERT_EQ(itens.rowCount(), 1);
    EXPECT_EQ(itens.asString(0, "item_uuid"), QStringLiteral("{I-PRESENTE}"));
    // The stored item comes in already marked as sent.
    EXPECT_EQ(itens.asInteger(0, "Indic_Sync"), 1);
    // Lists the item uuids waiting for reception in ordem_servico_itens for this technician.
    const auto esperando = [] {
        return TPendenciasSincModel::Uuids(QStringLiteral("ordem_servico_itens"), TPendenciasSincModel::Recebimento,
                                           kTecnico);
    };
    EXPECT_EQ(esperando(), QStringList{QStringLiteral("{I-AUSENTE}")});

    // The order reaches the device: the item that waited comes with the next download, however old.
    InserirOrdemLocal(QStringLiteral("{SO-NO-SERVIDOR}"), kEmpresa, kTecnico);
    // A mark one day ahead excludes every server row by date, so the arrival shows that waiting
    // items are fetched whatever the mark.
    ASSERT_TRUE(TItemServicoController::SincronizarItensAtualizados(kEmpresa, kTecnico, NowUtc().addDays(1),
                                                                    avisos.callback()));
    EXPECT_EQ(ItensNoDispositivo().rowCount(), 2);
    // Once stored, the item no longer waits.
    EXPECT_TRUE(esperando().isEmpty());
}

// The order exists only on the device in use, so the upload sends the order first, announced by
// its own notice before the item's.
TEST_F(ItensSyncTest, ItemWhoseOrderTheServerLacksSendsTheOrderFirst)
{
    InserirOrdemLocal(kOrdem);
    ASSERT_TRUE(TItemServicoController::Inserir(kOrdem, QStringLiteral("{P}"), QStringLiteral("produto"),
                                                QStringLiteral("Peça nova"), 1, 5));
    Notificacoes avisos;
    ASSERT_TRUE(Enviar(avisos));
    EXPECT_EQ(avisos.textos(mtInformation),
              QStringList({QStringLiteral("Ordem não encontrada no servidor. Enviando antes os dados da ordem..."),
                           QStringLiteral("Enviando item: Peça nova")}));
    const TMemTable ordem = servidor->admin().query(
        QStringLiteral("SELECT empresa_id, tecnico_uuid FROM ordem_servico WHERE ordem_uuid = :o"),
        {{QStringLiteral("o"), kOrdem}});
    ASSERT_EQ(ordem.rowCount(), 1);
    // The server's order takes its company and technician from the device's row.
    EXPECT_EQ(ordem.asInteger(0, "empresa_id"), kEmpresa);
    EXPECT_EQ(ordem.asString(0, "tecnico_uuid"), kTecnico);
    EsperarMesmasLinhas(ItensNoDispositivo(), ItensNoServidor(), kColunasEntreLados);
}

TEST_F(ItensSyncTest, OrderThatCannotBeSentStopsTheUploadAndKeepsEveryItemPending)
{
    // Two orders, each with one item, and neither order on the server.
    for (const QString& ordem : {QStringLiteral("{O-1}"), QStringLiteral("{O-2}")}) {
        InserirOrdemLocal(ordem);
        ASSERT_TRUE(TItemServicoController::Inserir(ordem, QStringLiteral("{P}"), QStringLiteral("produto"),
                                                    QStringLiteral("Item de ") + ordem, 1, 5));
    }
    servidor->ExecDirect(QStringLiteral("DROP FUNCTION fn_proximo_sequencial")); // orders cannot be numbered

    Notificacoes avisos;
    // The upload fails, and its last error says the items were cancelled because the order could
    // not be sent.
    EXPECT_FALSE(Enviar(avisos));
    const QStringList erros = avisos.textos(mtError);
    ASSERT_FALSE(erros.isEmpty());
    EXPECT_EQ(erros.last(), QStringLiteral("Falha ao enviar a ordem. Cancelando envio dos itens."));
    // The second order's item is never sent, because the upload stops at the first order that
    // fails.
    EXPECT_EQ(avisos.textos(mtInformation).count(QStringLiteral("Enviando item: Item de {O-2}")), 0);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 0);
    // Both items stay pending for the next upload.
    EXPECT_EQ(Pendentes(), 2);
}

// The server goes away while the items are on their way: they travel in one statement, so either
// all of them reach it or none; nothing on the device is lost, and the next upload sends them.
TEST_F(ItensSyncTest, AServerGoneMidUploadLosesNothingAndTheNextUploadSendsEveryItem)
{
    OrdemEmTodaParte(kOrdem);
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico_itens SET Indic_Sync = 1"));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(TItemServicoController::Inserir(kOrdem, QStringLiteral("{P}"), QStringLiteral("produto"),
                                                    QString::number(i), i, 1));
    const TMemTable antes = ItensNoDispositivo();

    Notificacoes avisos;
    int enviados = 0;
    // Wraps the recorder and takes the server down right after the second "Enviando item" notice,
    // while the items are in transit.
    const TNotificaCallback callback = [&](const QString& texto, TMsgDlgType tipo) {
        avisos.callback()(texto, tipo);
        if (texto.startsWith(QStringLiteral("Enviando item: ")) && ++enviados == 2)
            DerrubarServidor();
    };
    EXPECT_FALSE(TItemServicoController::UploadItensNaoEnviados(kEmpresa, kTecnico, QString(), callback));
    // The server comes back before the checks, so the queries below can reach it.
    RestaurarServidor();
    ASSERT_FALSE(avisos.textos(mtError).isEmpty());
    EXPECT_TRUE(avisos.textos(mtError).last().startsWith(QStringLiteral("Falha ao enviar: ")))
        << avisos.textos(mtError).last().toStdString();
    // updated_on is included: the failed upload left every device row as it was, dates too.
    EsperarMesmasLinhas(antes, ItensNoDispositivo(), kColunasNoServidor);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 0);
    EXPECT_EQ(Pendentes(), 3);

    // With the server back, the retry sends all three items and clears their pending marks.
    ASSERT_TRUE(Enviar(avisos));
    EXPECT_EQ(Pendentes(), 0);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 3);
}

// A server rule refuses one item of an order: the others go through, the refused one waits with the
// server's reason, and once the rule allows it the next upload sends it and it waits no more.
TEST_F(ItensSyncTest, AnItemTheServerRefusesWaitsWithItsReasonAndTheOthersGoThrough)
{
    // A server-side trigger refuses any item whose descricao is 'recusar', raising SQLSTATE 45000
    // with its own message.
    servidor->ExecDirect(QStringLiteral("CREATE TRIGGER recusa_item BEFORE INSERT ON ordem_servico_itens FOR EACH ROW "
                                        "IF NEW.descricao = 'recusar' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                        "'item recusado pela regra'; END IF"));
    OrdemEmTodaParte(kOrdem);
    for (const QString& descricao : {QStringLiteral("1"), QStringLiteral("recusar"), QStringLiteral("3")})
        ASSERT_TRUE(
            TItemServicoController::Inserir(kOrdem, QStringLiteral("{P}"), QStringLiteral("produto"), descricao, 1, 1));

    Notificacoes avisos;
    // The refusal of one item is not an upload failure: true is returned and no error notice is
    // sent.
    EXPECT_TRUE(Enviar(avisos));
    EXPECT_TRUE(avisos.textos(mtError).isEmpty()) << avisos.textos(mtError).join(" | ").toStdString();
    // GROUP_CONCAT ordered by item gives "1,3", so the items before and after the refused one both
    // reached the server.
    EXPECT_EQ(
        NoServidor(QStringLiteral("SELECT GROUP_CONCAT(descricao ORDER BY item) FROM ordem_servico_itens")).toString(),
        QStringLiteral("1,3"));
    EXPECT_EQ(Pendentes(), 1);
    // One record waits. Its text names the item, the order's description, the direction and the
    // server's message.
    const QList<TPendenciaSinc> espera = TPendenciasSincModel::Listar();
    ASSERT_EQ(espera.size(), 1);
    EXPECT_EQ(
        espera.at(0).Texto(),
        QStringLiteral(
            "Item «recusar» da OS «Ordem de teste» (não enviado): recusado pelo servidor: item recusado pela regra"));

    // Still refused: still waiting, nothing else sent twice.
    EXPECT_TRUE(Enviar(avisos));
    // Sending again while the item is still refused keeps one record, not two.
    EXPECT_EQ(TPendenciasSincModel::Listar().size(), 1);

    servidor->ExecDirect(QStringLiteral("DROP TRIGGER recusa_item"));
    // Without the trigger the item goes and nothing waits. The count of 3 shows that items 1 and 3
    // were not sent twice.
    EXPECT_TRUE(Enviar(avisos));
    EXPECT_EQ(Pendentes(), 0);
    EXPECT_TRUE(TPendenciasSincModel::Listar().isEmpty());
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 3);
}

// The local file refuses a kind the server takes: every other item arrives, the refused one waits
// and is fetched again at every download, however old, until the back office mends it.
TEST_F(ItensSyncTest, AReceivedItemTheDeviceRefusesWaitsAndArrivesOnceTheServerMendsIt)
{
    // The middle item's tipo 'brinde' is one that the device table refuses while the server stores
    // it.
    OrdemEmTodaParte(kOrdem);
    InserirItemServidor(QStringLiteral("{I-BOM}"), kOrdem, QStringLiteral("Bom"));
    InserirItemServidor(QStringLiteral("{I-BRINDE}"), kOrdem, QStringLiteral("Brinde"), QStringLiteral("brinde"));
    InserirItemServidor(QStringLiteral("{I-OUTRO}"), kOrdem, QStringLiteral("Outro"));
    b->usar();
    Notificacoes avisos;
    // The download returns true and notifies no error; the refused item becomes a waiting record
    // instead.
    ASSERT_TRUE(Receber(avisos));
    EXPECT_TRUE(avisos.textos(mtError).isEmpty());
    // The inner sort by descricao makes the GROUP_CONCAT text "Bom,Outro" predictable.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT GROUP_CONCAT(descricao) FROM (SELECT descricao FROM "
                                           "ordem_servico_itens ORDER BY descricao)"))
                  .toString(),
              QStringLiteral("Bom,Outro"));
    QList<TPendenciaSinc> espera = TPendenciasSincModel::Listar();
    ASSERT_EQ(espera.size(), 1);
    // Recebimento marks the record as a download refusal rather than an upload one.
    EXPECT_TRUE(espera.at(0).Recebimento);
    EXPECT_TRUE(espera.at(0).Texto().startsWith(
        QStringLiteral("Item «Brinde» da OS «Ordem de teste» (não recebido): valor de tipo não "
                       "aceito pelo dispositivo")))
        << espera.at(0).Texto().toStdString();

    // The mark has moved on: an incremental download from now still fetches the refused item.
    const QDateTime depois = QDateTime::currentDateTimeUtc().addSecs(3600);
    // The mark is an hour ahead of now, so no server row is newer than it by date. The item is
    // still refused, yet it is fetched again and still waits as one record.
    ASSERT_TRUE(TItemServicoController::SincronizarItensAtualizados(kEmpresa, kTecnico, depois, avisos.callback()));
    EXPECT_EQ(TPendenciasSincModel::Listar().size(), 1);

    servidor->admin().exec(
        QStringLiteral("UPDATE ordem_servico_itens SET tipo = 'produto' WHERE item_uuid = '{I-BRINDE}'"));
    // After the server changes tipo to produto, the same mark brings the item down and its record
    // is removed.
    ASSERT_TRUE(TItemServicoController::SincronizarItensAtualizados(kEmpresa, kTecnico, depois, avisos.callback()));
    EXPECT_TRUE(TPendenciasSincModel::Listar().isEmpty());
    EXPECT_EQ(
        NoDispositivo(QStringLiteral("SELECT tipo FROM ordem_servico_itens WHERE item_uuid = '{I-BRINDE}'")).toString(),
        QStringLiteral("produto"));
}

} // namespace
