// Times on the order screens in the device's time zone, with the clock a few minutes from local
// midnight, where a UTC date and the local calendar disagree.
#include "OrdensTelaFixture.h"
#include "support/RelogioFixo.h"

#include "controllers/OrdemServicoIAnexosController.h"
#include "db/DateTimeUtil.h"
#include "ui/FormRegistry.h"
#include "ui/TvkMemo.h"
#include "views/FrameAnexo.h"
#include "views/FrameOrdem.h"
#include "views/FrmGerenciarOrdem.h"
#include "views/FrmListarOrdemAnexos.h"
#include "views/FrmListarOrdens.h"
#include "views/IncrementalList.h"

#include <QLabel>
#include <QTest>
#include <QTimeZone>

#include <functional>

namespace {

struct Momento {
    const char* tz;
    QTime horaLocal; // on 12 Dec 2026
};

// Lets gtest print a parameter as the zone and time, for example "Asia/Tokyo 00:03:12".
void PrintTo(const Momento& m, std::ostream* os)
{
    *os << m.tz << " " << m.horaLocal.toString().toStdString();
}

QDateTime EmUtc(const Momento& m)
{
    // The local wall time in the named zone is turned into an instant. For example, São Paulo
    // 23:50:07 at UTC-3 becomes 02:50:07 UTC on 13 Dec, and Tokyo 00:03:12 at UTC+9 becomes
    // 15:03:12 UTC on 11 Dec.
    return QDateTime(QDate(2026, 12, 12), m.horaLocal, QTimeZone(m.tz)).toUTC();
}

class HoraLocalTest : public OrdensTelaTest, public ::testing::WithParamInterface<Momento> {
protected:
    void SetUp() override
    {
        // The fixed clock is installed before the base SetUp, so everything that fixture creates
        // already sees this zone and instant. TearDown removes the clock only after the base is
        // torn down.
        relogio = std::make_unique<RelogioFixo>(GetParam().tz, EmUtc(GetParam()));
        OrdensTelaTest::SetUp();
    }
    void TearDown() override
    {
        OrdensTelaTest::TearDown();
        relogio.reset();
    }

    // Screenshots of the São Paulo evening, to look at.
    void Retratar(QWidget* tela, const char* nome)
    {
        // Only the São Paulo 23h case is captured, giving one set of screenshots across the four
        // parameters.
        if (QByteArray(GetParam().tz) != "America/Sao_Paulo" || GetParam().horaLocal.hour() != 23)
            return;
        // The labels take their new texts' widths first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        SaveScreenshot(tela, QStringLiteral("hora-local-sao-paulo-") + QLatin1String(nome));
    }

    // Makes a new order from the list, as the technician does, and returns the time its editor
    // showed; enquantoAberta runs before it is filled in.
    QString CriarOrdem(TFrmListarOrdens* lista, const std::function<void()>& enquantoAberta = {})
    {
        Clicar(lista, "SpeedButton_NovaOS");
        // The editor is reached through its global pointer, which is null once it closes.
        EXPECT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
        if (!FrmGerenciarOrdem)
            return {};
        // The label is read as soon as the editor shows, before enquantoAberta can move the clock.
        const QString criada = FrmGerenciarOrdem->lbl_Created_ON_OS->text();
        if (enquantoAberta)
            enquantoAberta();
        // Client 27 is the one each test stores with GravarCliente first.
        FrmGerenciarOrdem->ClientePesquisado(1, 27, QStringLiteral("Mercado Bom Preço"), QStringLiteral("{CLI-27}"));
        Digitar(FrmGerenciarOrdem->mm_descricao, QStringLiteral("Balcão refrigerado"));
        Clicar(FrmGerenciarOrdem, "sbtn_Salvar");
        EXPECT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
        // The load count must reach two: one load from when the list opened and one from after the
        // save.
        EXPECT_TRUE(WaitUntil([&] { return cargas == 2 && !lista->Lista()->CarregandoItens(); }));
        return criada;
    }

    std::unique_ptr<RelogioFixo> relogio;
};

TEST_P(HoraLocalTest, TheOrderJustSavedIsInTodaysListAndEveryScreenShowsTheSameLocalTime)
{
    const QDateTime agora = EmUtc(GetParam());
    // The local date must be 12 Dec even though the UTC date is the 13th in São Paulo's evening
    // and the 11th in Tokyo's morning. This shows the clock's zone is in use.
    ASSERT_EQ(LocalToday(), QDate(2026, 12, 12));
    // The order card shows minutes only; the editor, the details and the attachment card show
    // seconds.
    const QString hora = QStringLiteral("12/12/2026 ") + GetParam().horaLocal.toString(QStringLiteral("hh:mm"));
    const QString segundos = QStringLiteral("12/12/2026 ") + GetParam().horaLocal.toString(QStringLiteral("hh:mm:ss"));

    GravarCliente({27, QStringLiteral("Mercado Bom Preço"), QStringLiteral("Bom Preço"), {}});
    TFrmListarOrdens* lista = AbrirLista();
    ASSERT_TRUE(lista->ScrollBoxOrdens->Cards().isEmpty());

    EXPECT_EQ(CriarOrdem(lista), segundos) << "the new order's time";

    const QList<TFrameOrdem*> cards = CardsDe<TFrameOrdem>(lista->ScrollBoxOrdens);
    ASSERT_EQ(cards.size(), 1) << "the order saved a moment ago is in today's list";
    const QString uuid = cards.at(0)->OrdemUUID();
    // The row holds the UTC instant: for São Paulo 23:50:07 that is 13 Dec at 02:50:07.
    EXPECT_EQ(LinhaDaOrdem(uuid).asString(0, "created_on"), DateTimeToSql(agora)) << "stored in UTC";
    // The card's date follows the local calendar, not the stored UTC date.
    EXPECT_EQ(cards.at(0)->lblData->text(), "12/12/2026");
    EXPECT_EQ(cards.at(0)->lblUpdatedOn->text(), hora);
    Retratar(lista, "ordens");

    Clicar(lista, "btnDetalhes");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
    EXPECT_EQ(FrmGerenciarOrdem->lbl_Created_ON_OS->text(), segundos) << "the details' time";
    Retratar(FrmGerenciarOrdem, "editor");
    Clicar(FrmGerenciarOrdem, "sbtn_voltar");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));

    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(uuid, QStringLiteral("pdf"), QStringLiteral("nota.pdf"),
                                                        QByteArray("%PDF-1.4")));
    // The screen is kept in its global pointer while it is open, and the ShowModal callback clears
    // that pointer when it closes.
    FrmListarOrdemAnexos = new TFrmListarOrdemAnexos;
    QPointer<TFrmListarOrdemAnexos> anexos = FrmListarOrdemAnexos.data();
    anexos->setOrdemUUID(uuid);
    anexos->setOrdemStatus(QStringLiteral("ABERTA"));
    anexos->setEmpresa_id(kEmpresa);
    anexos->setFuncionario_uuid(kTecnico);
    bool carregou = false;
    // The listener is connected before ShowModal, so the first load's signal cannot be missed.
    QObject::connect(anexos->Lista(), &TIncrementalList::CargaTerminada, anexos, [&] { carregou = true; });
    anexos->ShowModal([](int) { FrmListarOrdemAnexos = nullptr; });
    ASSERT_TRUE(WaitUntil([&] { return carregou; }));
    const QList<TFrameAnexo*> cardsAnexo = CardsDe<TFrameAnexo>(anexos->ScrollBoxClientes());
    ASSERT_EQ(cardsAnexo.size(), 1);
    // The attachment was stored at the same fixed instant, so its card shows the same local time
    // as the order.
    EXPECT_EQ(cardsAnexo.at(0)->findChild<QLabel*>(QStringLiteral("lbl_created_on"))->text(), segundos)
        << "the attachment card's time";
    Retratar(anexos, "anexos");
    anexos->close();
}

// The technician takes a while to fill a new order in: the creation time its editor showed is the
// one stored, and the one its details show afterwards.
TEST_P(HoraLocalTest, ANewOrderKeepsTheCreationTimeItsEditorShowed)
{
    // The instant the editor opened, taken before the clock is advanced.
    const QDateTime aberta = EmUtc(GetParam());
    // Five minutes and 17 seconds, that is 317 seconds, spent filling in the order.
    const qint64 preenchimento = 5 * 60 + 17;
    GravarCliente({27, QStringLiteral("Mercado Bom Preço"), QStringLiteral("Bom Preço"), {}});
    TFrmListarOrdens* lista = AbrirLista();
    // The clock moves after the editor's time is read and before the save.
    const QString mostrada = CriarOrdem(lista, [&] { relogio->Avancar(preenchimento); });
    EXPECT_EQ(mostrada, QStringLiteral("12/12/2026 ") + GetParam().horaLocal.toString(QStringLiteral("hh:mm:ss")));

    const QList<TFrameOrdem*> cards = CardsDe<TFrameOrdem>(lista->ScrollBoxOrdens);
    ASSERT_EQ(cards.size(), 1);
    const TMemTable linha = LinhaDaOrdem(cards.at(0)->OrdemUUID());
    // Both stamps are the opening instant, not the save 317 seconds later.
    EXPECT_EQ(linha.asString(0, "created_on"), DateTimeToSql(aberta));
    EXPECT_EQ(linha.asString(0, "updated_on"), DateTimeToSql(aberta)) << "a new order, never sent";

    Clicar(lista, "btnDetalhes");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
    EXPECT_EQ(FrmGerenciarOrdem->lbl_Created_ON_OS->text(), mostrada);
    Clicar(FrmGerenciarOrdem, "sbtn_voltar");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
}

// Near midnight on both sides of UTC: São Paulo is already in tomorrow's UTC date late in the
// evening, Tokyo still in yesterday's early in the morning.
INSTANTIATE_TEST_SUITE_P(Fusos, HoraLocalTest,
                         ::testing::Values(Momento{"America/Sao_Paulo", QTime(23, 50, 7)},
                                           Momento{"America/Sao_Paulo", QTime(0, 4, 41)},
                                           Momento{"Asia/Tokyo", QTime(0, 3, 12)},
                                           Momento{"Asia/Tokyo", QTime(23, 58, 59)}));

} // namespace
