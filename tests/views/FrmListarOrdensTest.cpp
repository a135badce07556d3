// The order list against real orders in the local database: paging, filters, cards, and the
// order editor opened from it.
#include "OrdensTelaFixture.h"

#include "controllers/DispositivoController.h"
#include "db/Tdm.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkMemo.h"
#include "ui/TvkRectangle.h"
#include "views/CardScrollBox.h"
#include "views/FrameOrdem.h"
#include "views/FrmGerenciarOrdem.h"
#include "views/FrmListarOrdens.h"
#include "views/IncrementalList.h"
#include "views/RotuloPendentes.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using FrmListarOrdensTest = OrdensTelaTest;

// Casts the i-th card of the scroll box to its frame type. i must be a valid index into Cards().
TFrameOrdem* Card(TFrmListarOrdens* lista, int i)
{
    return static_cast<TFrameOrdem*>(lista->ScrollBoxOrdens->Cards().at(i));
}

// Threads of this process, from the system's own list.
// Threads of the process other than Qt's shared pool, which image scaling may wake up and which
// keeps idle threads for a while.
int Threads()
{
    int n = 0;
    // Each entry in /proc/self/task is one thread of the process, and its comm file holds that
    // thread's name. Threads whose name starts with Qt's pooled-worker name are left out of the
    // count.
    for (const QString& t : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile nome(QStringLiteral("/proc/self/task/%1/comm").arg(t));
        // A thread whose comm file cannot be opened, for example one that ended while the
        // directory was being read, is not counted.
        if (nome.open(QIODevice::ReadOnly) && !nome.readAll().startsWith("Thread (pooled)"))
            ++n;
    }
    return n;
}

} // namespace

TEST_F(FrmListarOrdensTest, PagesThroughTheTechniciansOrdersNewestFirstUntilTheListEnds)
{
    // Limite is the page size of 5. TotalRecords counts every stored order, so in the first case
    // it is 20 although only 12 match. After the loads of 5, 10 and 12 the offset is 15. In the
    // first case a fourth load returns an empty page and ends the list. In the second case 15 ≥ 12
    // ends it.
    const struct {
        int guardadas;
        int combinam;
        QList<int> cardsPorCarga; // after the first load and each scroll to the end
        int offsetFinal;
    } casos[] = {
        // The count (every stored order) is larger than the matches: an empty page ends the list.
        {20, 12, {5, 10, 12, 12}, 15},
        // Every stored order matches: the offset reaching the count ends it.
        {12, 12, {5, 10, 12}, 15},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.guardadas);
        // Each case starts with an empty order table and a zero load counter, so cargas counts
        // only the loads of this case.
        dm->conexao.exec(QStringLiteral("DELETE FROM ordem_servico"));
        cargas = 0;
        QStringList esperadas;
        for (int i = 0; i < caso.guardadas; ++i) {
            TOrdemTeste o;
            o.descricao = QStringLiteral("Ordem %1").arg(i);
            o.segundo = i;
            // diasAtras cycles through 0 to 2, which keeps the matching orders inside the default
            // three-day date range.
            o.diasAtras = i % 3;
            // From index combinam on, i % 3 decides how an order fails to match: 0 gives another
            // technician, 1 marks it deleted on the device, and 2 moves it ten days back.
            if (i >= caso.combinam) {
                // Those that do not match: another technician's, deleted on the device, or too old.
                o.tecnico = i % 3 == 0 ? QStringLiteral("{OUTRO-TECNICO}") : kTecnico;
                o.excluida = i % 3 == 1 ? 1 : 0;
                o.diasAtras = i % 3 == 2 ? 10 : o.diasAtras;
            }
            const QString uuid = InserirOrdem(o);
            if (i < caso.combinam)
                esperadas << uuid;
        }
        // The expected order is newest created_on first. The dates are read back from each stored
        // row rather than assumed from segundo.
        std::sort(esperadas.begin(), esperadas.end(), [](const QString& a, const QString& b) {
            return LinhaDaOrdem(a).asString(0, "created_on") > LinhaDaOrdem(b).asString(0, "created_on");
        });

        TFrmListarOrdens* lista = AbrirLista();
        EXPECT_EQ(lista->Lista()->Limite(), 5);
        EXPECT_EQ(lista->Lista()->TotalRecords(), caso.guardadas);
        EXPECT_EQ(lista->ScrollBoxOrdens->Cards().size(), caso.cardsPorCarga.first());
        for (qsizetype carga = 1; carga < caso.cardsPorCarga.size(); ++carga) {
            SCOPED_TRACE(carga);
            // With true, Carregar scrolls to the end and waits for the resulting load. Each step
            // checks the cumulative card count.
            ASSERT_TRUE(Carregar(lista, true));
            EXPECT_EQ(lista->ScrollBoxOrdens->Cards().size(), caso.cardsPorCarga.at(carga));
        }
        EXPECT_FALSE(lista->Lista()->HasMoreRecords());
        EXPECT_EQ(lista->Lista()->Offset(), caso.offsetFinal);
        EXPECT_EQ(Uuids(lista), esperadas);
        EXPECT_FALSE(Carregar(lista, true)) << "a scroll after the end starts no load";
        // The load counter must equal the number of entries in cardsPorCarga, which shows the
        // refused scroll started no load.
        EXPECT_TRUE(WaitUntil([&] { return cargas == caso.cardsPorCarga.size(); })) << cargas;
        EXPECT_EQ(TLoading::Backdrop(), nullptr);
        // The case ends only after the global FrmListarOrdens goes null, so the next case opens a
        // fresh screen.
        lista->close();
        ASSERT_TRUE(WaitUntil([] { return FrmListarOrdens.isNull(); }));
    }
}

TEST_F(FrmListarOrdensTest, SearchWhileAPageLoadsDoesNothingAndAfterwardsStartsOverWithTheFilters)
{
    // Eight orders are stored, three with compressor in the description. Each gets a distinct
    // second, so their order on screen is fixed.
    for (int i = 0; i < 8; ++i)
        InserirOrdem({.descricao = i < 3 ? QStringLiteral("TROCA DE COMPRESSOR %1").arg(i)
                                         : QStringLiteral("LIMPEZA DE FILTRO %1").arg(i),
                      .segundo = i});
    auto* lista = new TFrmListarOrdens;
    lista->setFuncionario_uuid(kTecnico);
    // Finished loads are counted by hand here, because this screen is built directly and not
    // through AbrirLista.
    QObject::connect(lista->Lista(), &TIncrementalList::CargaTerminada, lista, [this] { ++cargas; });
    lista->ShowModal();
    // The first load waits for the UI thread, which does not get there before the search below.
    ASSERT_TRUE(lista->Lista()->CarregandoItens());
    // A person's tap on the search button meanwhile lands on the loading overlay.
    auto* buscar = lista->findChild<QWidget*>(QStringLiteral("SpeedButton_BuscaOS"));
    ASSERT_NE(buscar, nullptr);
    // TapWindow delivers the tap as a window event, so it reaches whatever widget is on top. The
    // wait must end with exactly one finished load, showing the tap started none.
    TapWindow(buscar, buscar->rect().center());
    ASSERT_TRUE(WaitUntil([&] { return cargas == 1 && !lista->Lista()->CarregandoItens(); }));
    EXPECT_EQ(lista->ScrollBoxOrdens->Cards().size(), 5) << "the first load kept the filters it started with";

    // Editing the filters alone reloads nothing; the search button does, from the first page.
    Digitar(lista->Edit_BuscaOs, QStringLiteral("compressor"));
    Escolher(lista->cbbx_OrdemStatus, 1);
    QTest::qWait(50);
    EXPECT_EQ(cargas, 1);
    // With false, Carregar presses search and waits. Three compressor orders match, yet Offset
    // advances by the page size to 5.
    ASSERT_TRUE(Carregar(lista, false));
    EXPECT_EQ(lista->ScrollBoxOrdens->Cards().size(), 3);
    EXPECT_EQ(lista->Lista()->Offset(), 5);
}

TEST_F(FrmListarOrdensTest, EveryStatusFilterListsItsOrdersAndFinalOnesCannotBeEdited)
{
    GravarCliente({15, QStringLiteral("Padaria Pão Dourado"), QStringLiteral("Pão Dourado"), {}});
    const QStringList status{QStringLiteral("ABERTA"), QStringLiteral("EM_ANDAMENTO"), QStringLiteral("CONCLUIDA"),
                             QStringLiteral("CANCELADA")};
    // One order is stored per status, all for client 15, so every card shows the same company
    // name.
    for (int i = 0; i < status.size(); ++i)
        InserirOrdem(
            {.descricao = status.at(i), .status = status.at(i), .segundo = i, .cliente = QStringLiteral("{CLI-15}")});
    TFrmListarOrdens* lista = AbrirLista();

    // Index -1 (nothing chosen) and index 0 both list all four statuses, newest first. Indices 1
    // to 4 each select one status, in the order ABERTA, EM_ANDAMENTO, CONCLUIDA, CANCELADA.
    const struct {
        int indice;
        QStringList status;
    } casos[] = {
        {-1, {"CANCELADA", "CONCLUIDA", "EM_ANDAMENTO", "ABERTA"}},
        {0, {"CANCELADA", "CONCLUIDA", "EM_ANDAMENTO", "ABERTA"}},
        {1, {"ABERTA"}},
        {2, {"EM_ANDAMENTO"}},
        {3, {"CONCLUIDA"}},
        {4, {"CANCELADA"}},
    };
    const QMap<QString, QString> textos{{"ABERTA", "🟢 Aberto"},
                                        {"EM_ANDAMENTO", "🟡 Em andamento"},
                                        {"CONCLUIDA", "✅ Concluída"},
                                        {"CANCELADA", "❌ Cancelada"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.indice);
        Escolher(lista->cbbx_OrdemStatus, caso.indice);
        ASSERT_TRUE(Carregar(lista, false));
        const QList<QWidget*> cards = lista->ScrollBoxOrdens->Cards();
        ASSERT_EQ(cards.size(), caso.status.size());
        for (int i = 0; i < cards.size(); ++i) {
            auto* card = static_cast<TFrameOrdem*>(cards.at(i));
            const QString s = caso.status.at(i);
            EXPECT_EQ(card->OrdemStatus(), s);
            EXPECT_EQ(card->lblStatus->text(), textos.value(s));
            EXPECT_EQ(card->lblCliente->text(), "Padaria Pão Dourado");
            // Only open and in-progress orders can be edited. Details stay enabled for every
            // status.
            EXPECT_EQ(card->btnEditar->isEnabled(), s == "ABERTA" || s == "EM_ANDAMENTO") << s.toStdString();
            EXPECT_TRUE(card->btnDetalhes->isEnabled());
        }
    }
}

TEST_F(FrmListarOrdensTest, TheDateRangeStartsWithTheLastThreeDaysAndCanBeWidened)
{
    const QString hoje = InserirOrdem({.descricao = QStringLiteral("HOJE"), .diasAtras = 0});
    const QString tres = InserirOrdem({.descricao = QStringLiteral("TRES DIAS"), .diasAtras = 3});
    const QString quatro = InserirOrdem({.descricao = QStringLiteral("QUATRO DIAS"), .diasAtras = 4});
    TFrmListarOrdens* lista = AbrirLista();
    // The start date defaults to three days before today. An order from three days ago is listed,
    // while one from four days ago only appears after the start date moves back.
    EXPECT_EQ(lista->dte_Ini->date(), QDate::currentDate().addDays(-3));
    EXPECT_EQ(lista->dte_Fim->date(), QDate::currentDate());
    EXPECT_EQ(lista->cbbx_OrdemStatus->currentIndex(), -1);
    EXPECT_EQ(Uuids(lista), QStringList({hoje, tres}));

    // Changing the date alone does not reload, so the test follows it with an explicit search.
    MudarData(lista->dte_Ini, QDate::currentDate().addDays(-4));
    ASSERT_TRUE(Carregar(lista, false));
    EXPECT_EQ(Uuids(lista), QStringList({hoje, tres, quatro}));
}

TEST_F(FrmListarOrdensTest, TheDateFieldsCalendarSpeaksPortuguese)
{
    const QStringList meses{QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
                            QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
                            QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
                            QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    TFrmListarOrdens* lista = AbrirLista();
    QDateEdit* campo = lista->dte_Ini;
    // The arrow at the field's right end opens the calendar.
    TapWindow(campo, QPoint(campo->width() - 8, campo->height() / 2));
    QCalendarWidget* calendario = campo->calendarWidget();
    ASSERT_TRUE(WaitUntil([&] { return calendario->isVisible(); }));

    auto* mes = calendario->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(mes, nullptr);
    // The month button shows the current month as a lowercase Portuguese name.
    EXPECT_EQ(mes->text(), meses.at(campo->date().month() - 1));
    const QAbstractItemModel* dias =
        calendario->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))->model();
    QStringList cabecalho;
    for (int coluna = 0; coluna < dias->columnCount(); ++coluna)
        cabecalho << dias->index(0, coluna).data().toString();
    // Brazilian weeks begin on Sunday.
    EXPECT_EQ(cabecalho, QStringList({QStringLiteral("dom."), QStringLiteral("seg."), QStringLiteral("ter."),
                                      QStringLiteral("qua."), QStringLiteral("qui."), QStringLiteral("sex."),
                                      QStringLiteral("sáb.")}));

    // The screen with the calendar open over it, as the technician sees it.
    QPixmap tela = lista->window()->grab();
    QPainter pintor(&tela);
    QWidget* janelaCalendario = calendario->window();
    // The calendar popup is a separate window. It is painted onto the screen grab at its offset
    // from the main window's top-left corner.
    pintor.drawPixmap(janelaCalendario->mapToGlobal(QPoint(0, 0)) - lista->window()->mapToGlobal(QPoint(0, 0)),
                      janelaCalendario->grab());
    pintor.end();
    // The value SaveScreenshot returns is used as the file name for saving the composite image.
    tela.save(SaveScreenshot(lista->window(), QStringLiteral("calendario-portugues")), "PNG");
    // Escape closes the popup, which the final wait confirms.
    Teclar(calendario, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !calendario->isVisible(); }));
}

TEST_F(FrmListarOrdensTest, SearchTextIsTakenLiterallyWhateverItHolds)
{
    // The descriptions hold quotes, a percent sign, an underscore and SQL text, and each must be
    // found as plain text.
    const QString aspas = InserirOrdem({.descricao = QStringLiteral("CLIENTE D'ÁVILA \"URGENTE\""), .segundo = 1});
    const QString porcento = InserirOrdem({.descricao = QStringLiteral("DESCONTO 50% NA PEÇA"), .segundo = 2});
    const QString sublinhado = InserirOrdem({.descricao = QStringLiteral("CODIGO A_B"), .segundo = 3});
    const QString sql =
        InserirOrdem({.descricao = QStringLiteral("'; DROP TABLE ordem_servico; -- SELECT * FROM"), .segundo = 4});
    const QString comum = InserirOrdem({.descricao = QStringLiteral("CODIGO AXB 500 PEÇAS"), .segundo = 5});
    TFrmListarOrdens* lista = AbrirLista();

    // Matching ignores case and trims surrounding spaces, so "   codigo  " finds both CODIGO
    // orders. The characters % and _ match only themselves: A_B finds CODIGO A_B but not CODIGO
    // AXB. ' OR '1'='1 finds nothing. An empty search lists all five orders, newest first.
    const struct {
        QString busca;
        QStringList achadas;
    } casos[] = {
        {QStringLiteral("d'Ávila"), {aspas}},
        {QStringLiteral("\"urgente\""), {aspas}},
        {QStringLiteral("50%"), {porcento}},
        {QStringLiteral("%"), {porcento}},
        {QStringLiteral("A_B"), {sublinhado}},
        {QStringLiteral("'; DROP TABLE ordem_servico; --"), {sql}},
        {QStringLiteral("SELECT *"), {sql}},
        {QStringLiteral("' OR '1'='1"), {}},
        {QStringLiteral("   codigo  "), {comum, sublinhado}},
        {QString(), {comum, sql, sublinhado, porcento, aspas}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.busca.toStdString());
        Digitar(lista->Edit_BuscaOs, caso.busca);
        Clicar(lista, "SpeedButton_BuscaOS");
        ASSERT_TRUE(WaitUntil([&] { return !lista->Lista()->CarregandoItens(); }));
        // This wait retries until the cards equal the expected uuids, and prints what was shown if
        // they never do.
        ASSERT_TRUE(WaitUntil([&] { return Uuids(lista) == caso.achadas; })) << Uuids(lista).join(' ').toStdString();
    }
    // All five orders still exist after every search, and no error dialog is open.
    EXPECT_EQ(TotalDeOrdens(), 5);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
}

TEST_F(FrmListarOrdensTest, AFailingQueryEndsTheListWithoutAMessageAndTakesTheOverlayDown)
{
    InserirOrdem({.descricao = QStringLiteral("QUALQUER")});
    TFrmListarOrdens* lista = AbrirLista();
    ASSERT_EQ(lista->ScrollBoxOrdens->Cards().size(), 1);
    // Dropping clientes makes the next load's query fail.
    dm->conexao.exec(QStringLiteral("DROP TABLE clientes"));
    // The failed load empties the list and marks it ended. It also clears the loading flag and the
    // overlay and shows no dialog, and a later scroll starts nothing.
    ASSERT_TRUE(Carregar(lista, false));
    EXPECT_TRUE(lista->ScrollBoxOrdens->Cards().isEmpty());
    EXPECT_FALSE(lista->Lista()->HasMoreRecords());
    EXPECT_FALSE(lista->Lista()->CarregandoItens());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
    EXPECT_FALSE(Carregar(lista, true));
}

TEST_F(FrmListarOrdensTest, ClosingTheScreenWhileItsPageLoadsStopsTheLoadingThread)
{
    for (int i = 0; i < 6; ++i)
        InserirOrdem({.descricao = QStringLiteral("ORDEM %1").arg(i), .segundo = i});
    // The thread count is taken before the loop and compared after each close.
    const int threadsAntes = Threads();
    for (const char* escala : {"0", "1"}) {
        SCOPED_TRACE(escala);
        // The loop runs once with TARVIK_PAUSE_SCALE set to 0 and once with it set to 1. With 1,
        // the test waits for the loading overlay to appear before closing.
        qputenv("TARVIK_PAUSE_SCALE", escala);
        QPointer<TFrmListarOrdens> lista = new TFrmListarOrdens;
        lista->setFuncionario_uuid(kTecnico);
        lista->ShowModal();
        // The first load is still running when close is called, right after ShowModal.
        ASSERT_TRUE(lista->Lista()->CarregandoItens());
        if (qstrcmp(escala, "1") == 0) {
            ASSERT_TRUE(WaitUntil([] { return TLoading::Backdrop() != nullptr; }));
        }
        // The overlay takes every tap and key: only the program itself closes a screen that is loading.
        lista->close();
        ASSERT_TRUE(WaitUntil([&] { return lista.isNull(); }));
        EXPECT_TRUE(WaitUntil([] { return TLoading::Backdrop() == nullptr; }));
        // The thread count must fall back to its earlier value, which shows that closing during a
        // load leaves no loading thread behind.
        EXPECT_TRUE(WaitUntil([&] { return Threads() <= threadsAntes; })) << Threads() << " > " << threadsAntes;
    }
}

TEST_F(FrmListarOrdensTest, ANewOrderSavedInTheEditorIsTheFirstCardAfterTheReload)
{
    GravarCliente({27, QStringLiteral("Mercado Bom Preço"), QStringLiteral("Bom Preço"), {}});
    // The older order is from yesterday and already synced (indicSync 1). The new order therefore
    // sorts above it, and the two cards show different sync labels.
    const QString antiga = InserirOrdem({.descricao = QStringLiteral("ANTIGA"), .diasAtras = 1, .indicSync = 1});
    TFrmListarOrdens* lista = AbrirLista();
    ASSERT_EQ(Uuids(lista), QStringList{antiga});

    Clicar(lista, "SpeedButton_NovaOS");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
    TFrmGerenciarOrdem* editor = FrmGerenciarOrdem;
    EXPECT_EQ(editor->Acao(), TFrmGerenciarOrdem::AcaoNova);
    EXPECT_EQ(editor->Empresa_id(), kEmpresa);
    EXPECT_EQ(editor->Empresa_Nome(), "Frio Norte Climatização");
    EXPECT_EQ(editor->Funcionario_uuid(), kTecnico);
    EXPECT_EQ(editor->Funcionario_Nome(), "Marcos Pereira");
    EXPECT_EQ(editor->Funcionario_Cargo(), "Técnico");
    // The client search result is handed to the editor directly instead of going through the
    // client picker.
    editor->ClientePesquisado(mrOk, 27, QStringLiteral("Mercado Bom Preço"), QStringLiteral("{CLI-27}"));
    Digitar(editor->mm_descricao, QStringLiteral("Geladeira expositora sem gelar"));
    Clicar(editor, "sbtn_Salvar");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
    // The save triggers a second load of the list, so the test waits for both the count and the
    // cleared loading flag.
    ASSERT_TRUE(WaitUntil([&] { return cargas == 2 && !lista->Lista()->CarregandoItens(); }));

    ASSERT_EQ(lista->ScrollBoxOrdens->Cards().size(), 2);
    TFrameOrdem* nova = Card(lista, 0);
    EXPECT_EQ(Uuids(lista).at(1), antiga);
    EXPECT_EQ(nova->lblCliente->text(), "Mercado Bom Preço");
    EXPECT_EQ(nova->lblStatus->text(), "🟢 Aberto");
    EXPECT_EQ(nova->lblSyncStatus->text(), "🟡 Pendente");
    EXPECT_EQ(Card(lista, 1)->lblSyncStatus->text(), "🟢 Enviado");

    const TMemTable linha = LinhaDaOrdem(nova->OrdemUUID());
    ASSERT_EQ(linha.rowCount(), 1);
    // The description is stored in uppercase. The new order has id 0, and created_by is this
    // device's key for the company.
    EXPECT_EQ(linha.asString(0, "descricao"), "GELADEIRA EXPOSITORA SEM GELAR");
    EXPECT_EQ(linha.asString(0, "status"), "ABERTA");
    EXPECT_EQ(linha.asInteger(0, "id"), 0);
    EXPECT_EQ(linha.asInteger(0, "empresa_id"), kEmpresa);
    EXPECT_EQ(linha.asString(0, "tecnico_uuid"), kTecnico);
    EXPECT_EQ(linha.asString(0, "cliente_uuid"), "{CLI-27}");
    EXPECT_EQ(linha.asString(0, "created_by"), TDispositivoController::GetDispositivoKey(kEmpresa));
}

TEST_F(FrmListarOrdensTest, ReturningFromTheEditorWithCancelLeavesTheListAsItWas)
{
    const QString ordem = InserirOrdem({.descricao = QStringLiteral("SEM MUDANÇA")});
    TFrmListarOrdens* lista = AbrirLista();
    QWidget* cardAntes = Card(lista, 0);
    // The editor is opened three ways (new order, editing, details) and left with sbtn_voltar each
    // time.
    for (const char* abrir : {"SpeedButton_NovaOS", "btnEditar", "btnDetalhes"}) {
        SCOPED_TRACE(abrir);
        Clicar(lista, abrir);
        ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
        Clicar(FrmGerenciarOrdem, "sbtn_voltar");
        ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
        // A short wait gives any reload a chance to start. The load count must stay at 1, and the
        // very same card widget must remain.
        QTest::qWait(20);
        EXPECT_EQ(cargas, 1);
        ASSERT_EQ(lista->ScrollBoxOrdens->Cards().size(), 1);
        EXPECT_EQ(Card(lista, 0), cardAntes);
    }
    EXPECT_EQ(Uuids(lista), QStringList{ordem});
}

TEST_F(FrmListarOrdensTest, TheCardsOpenTheEditorToEditOrToShowTheirOrder)
{
    GravarCliente({31, QStringLiteral("Hotel Serra Azul"), QStringLiteral("Serra Azul"), {}});
    const QString uuid =
        InserirOrdem({.descricao = QStringLiteral("AR CONDICIONADO"), .cliente = QStringLiteral("{CLI-31}"), .id = 88});
    TFrmListarOrdens* lista = AbrirLista();
    // The list is made the main form, so the test can check which form is main while each editor
    // is open.
    SetMainForm(lista);

    Clicar(Card(lista, 0), "btnEditar");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
    EXPECT_EQ(FrmGerenciarOrdem->Acao(), TFrmGerenciarOrdem::AcaoEditar);
    EXPECT_EQ(FrmGerenciarOrdem->Ordem_id(), 88);
    EXPECT_EQ(FrmGerenciarOrdem->Ordem_Uuid(), uuid);
    EXPECT_EQ(FrmGerenciarOrdem->Cliente_Nome(), "Hotel Serra Azul");
    EXPECT_EQ(MainForm(), lista);
    FrmGerenciarOrdem->close();
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));

    Clicar(Card(lista, 0), "btnDetalhes");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
    EXPECT_EQ(FrmGerenciarOrdem->Acao(), TFrmGerenciarOrdem::AcaoDetalhes);
    EXPECT_EQ(FrmGerenciarOrdem->Ordem_Uuid(), uuid);
    // The details show the id zero-padded to six digits: 88 becomes 000088.
    EXPECT_EQ(FrmGerenciarOrdem->lbl_ID_OS->text(), "000088");
    EXPECT_EQ(MainForm(), FrmGerenciarOrdem) << "the details are the main form while shown";
    FrmGerenciarOrdem->close();
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
    EXPECT_EQ(MainForm(), lista);
}

TEST_F(FrmListarOrdensTest, StartingAndCancellingInTheDetailsChangeTheStoredOrderAndTheCard)
{
    const QString uuid = InserirOrdem({.descricao = QStringLiteral("BOMBA D'AGUA"), .indicSync = 1});
    TFrmListarOrdens* lista = AbrirLista();
    ASSERT_EQ(Card(lista, 0)->lblSyncStatus->text(), "🟢 Enviado");

    Clicar(Card(lista, 0), "btnDetalhes");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
    // For an open order, the status action starts the service. Pressing it saves the order, closes
    // the editor and reloads the list.
    EXPECT_EQ(FrmGerenciarOrdem->sbtn_AcaoOrdemStatus->text(), "🟢 Iniciar Atendimento");
    Clicar(FrmGerenciarOrdem, "sbtn_AcaoOrdemStatus");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
    ASSERT_TRUE(WaitUntil([&] { return cargas == 2 && !lista->Lista()->CarregandoItens(); }));
    TMemTable linha = LinhaDaOrdem(uuid);
    EXPECT_EQ(linha.asString(0, "status"), "EM_ANDAMENTO");
    EXPECT_FALSE(linha.isNull(0, "data_inicio"));
    EXPECT_EQ(Card(lista, 0)->lblStatus->text(), "🟡 Em andamento");
    // The order that was synced now shows as changed, and it stays editable while in progress.
    EXPECT_EQ(Card(lista, 0)->lblSyncStatus->text(), "🔴 Alterado");
    EXPECT_TRUE(Card(lista, 0)->btnEditar->isEnabled());

    Clicar(Card(lista, 0), "btnDetalhes");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
    // Cancelling first asks for confirmation and then shows a success notice. The editor closes
    // only after the notice is dismissed, and the third load shows the cancelled card.
    Clicar(FrmGerenciarOrdem, "sbtn_CancelarOrdem");
    TTvkMessageDialog* pergunta = Dialogo();
    ASSERT_NE(pergunta, nullptr);
    EXPECT_EQ(pergunta->Message(), "Cancelar Ordem de serviço ?");
    Tocar(pergunta->Button(mrYes));
    TTvkMessageDialog* aviso = nullptr;
    // The notice is a new dialog, so the wait skips over the question that may still be reported
    // as visible.
    ASSERT_TRUE(WaitUntil([&] { return (aviso = TTvkMessageDialog::Visible()) != nullptr && aviso != pergunta; }));
    EXPECT_EQ(aviso->Message(), "Ordem cancelada com sucesso!");
    Tocar(aviso->Button(mrOk));
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
    ASSERT_TRUE(WaitUntil([&] { return cargas == 3 && !lista->Lista()->CarregandoItens(); }));
    linha = LinhaDaOrdem(uuid);
    EXPECT_EQ(linha.asString(0, "status"), "CANCELADA");
    EXPECT_FALSE(linha.isNull(0, "data_cancelada"));
    EXPECT_EQ(Card(lista, 0)->lblStatus->text(), "❌ Cancelada");
    EXPECT_FALSE(Card(lista, 0)->btnEditar->isEnabled());
    EXPECT_TRUE(Card(lista, 0)->btnDetalhes->isEnabled());
}

// The pending count under the filters follows what the editor saved, whatever it closed with, while
// the cards keep their own sync texts.
TEST_F(FrmListarOrdensTest, ThePendingChangesCountFollowsTheEditorsSaves)
{
    // Texto returns nothing for zero or a negative count, and singular or plural Portuguese text
    // for one or more.
    EXPECT_EQ(TRotuloPendentes::Texto(0), QString());
    EXPECT_EQ(TRotuloPendentes::Texto(-1), QString()) << "a failed count shows nothing";
    EXPECT_EQ(TRotuloPendentes::Texto(1), QStringLiteral("1 alteração não enviada"));
    EXPECT_EQ(TRotuloPendentes::Texto(12), QStringLiteral("12 alterações não enviadas"));

    GravarCliente({27, QStringLiteral("Mercado Bom Preço"), QStringLiteral("Bom Preço"), {}});
    dm->conexao.exec(QStringLiteral("UPDATE clientes SET Indic_Sync = 1")); // as downloaded
    // Yesterday's, so that the order made in the test is the newest at any hour of the day.
    InserirOrdem({.descricao = QStringLiteral("BOMBA D'AGUA"), .diasAtras = 1, .indicSync = 1, .id = 310});
    // An order of another technician is stored too. It does not count toward this technician's
    // pending changes.
    InserirOrdem({.descricao = QStringLiteral("OUTRO TECNICO"), .tecnico = QStringLiteral("{TEC-OUTRO}")});
    TFrmListarOrdens* lista = AbrirLista();
    TRotuloPendentes* rotulo = lista->lblAlteracoesPendentes;
    // Waits until the label has finished counting, then returns its text, or an empty string while
    // the label is hidden.
    const auto mostrado = [rotulo] {
        EXPECT_TRUE(WaitUntil([rotulo] { return !rotulo->Contando(); }));
        return rotulo->isVisible() ? rotulo->text() : QString();
    };
    EXPECT_EQ(mostrado(), QString()) << "everything of this technician is on the server";

    // Started in the details: the editor closes by itself and the order waits to be sent again.
    Clicar(Card(lista, 0), "btnDetalhes");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
    Clicar(FrmGerenciarOrdem, "sbtn_AcaoOrdemStatus");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
    ASSERT_TRUE(WaitUntil([&] { return cargas == 2 && !lista->Lista()->CarregandoItens(); }));
    // Starting the service marks the synced order as changed, so one change is pending.
    EXPECT_EQ(mostrado(), QStringLiteral("1 alteração não enviada"));

    Clicar(lista, "SpeedButton_NovaOS");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem && FrmGerenciarOrdem->isVisible(); }));
    FrmGerenciarOrdem->ClientePesquisado(mrOk, 27, QStringLiteral("Mercado Bom Preço"), QStringLiteral("{CLI-27}"));
    Digitar(FrmGerenciarOrdem->mm_descricao, QStringLiteral("Geladeira expositora sem gelar"));
    Clicar(FrmGerenciarOrdem, "sbtn_Salvar");
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
    ASSERT_TRUE(WaitUntil([&] { return cargas == 3 && !lista->Lista()->CarregandoItens(); }));
    // The new order adds a second pending change. The new card shows Pendente, and the started
    // order shows Alterado.
    EXPECT_EQ(mostrado(), QStringLiteral("2 alterações não enviadas"));
    EXPECT_EQ(Card(lista, 0)->lblSyncStatus->text(), "🟡 Pendente");
    EXPECT_EQ(Card(lista, 1)->lblSyncStatus->text(), "🔴 Alterado");

    // Between the filters and the cards, clear of both.
    const QWidget* filtros = lista->findChild<QWidget*>(QStringLiteral("lyt_FiltroFundo"));
    const QWidget* cartoes = lista->findChild<QWidget*>(QStringLiteral("Layout1"));
    // The label sits vertically between the filter area and the card area, horizontally centered
    // within one pixel.
    EXPECT_GE(rotulo->geometry().top(), filtros->geometry().bottom());
    EXPECT_LE(rotulo->geometry().bottom(), cartoes->geometry().top());
    EXPECT_NEAR(rotulo->geometry().center().x(), lista->width() / 2, 1);
    SaveScreenshot(lista, QStringLiteral("FrmListarOrdens-alteracoes-pendentes"));
}

// Four clients and four orders, one per status with different dates and sync states, are set up
// for two screenshots: the top of the list and the list scrolled to the bottom.
TEST_F(FrmListarOrdensTest, ScreenshotWithRealLookingOrders)
{
    const struct {
        int codigo;
        const char* razao;
    } clientes[] = {{101, "Supermercado Boa Vista Ltda"},
                    {102, "Padaria Pão Dourado"},
                    {103, "Hotel Serra Azul"},
                    {104, "Clínica Sorriso & Cia"}};
    for (const auto& c : clientes)
        GravarCliente({c.codigo, QString::fromUtf8(c.razao), {}, {}});
    InserirOrdem({.descricao = "CAMARA FRIA", .status = "ABERTA", .segundo = 50, .cliente = "{CLI-101}"});
    InserirOrdem({.descricao = "FORNO",
                  .status = "EM_ANDAMENTO",
                  .diasAtras = 1,
                  .indicSync = 0,
                  .alterada = true,
                  .cliente = "{CLI-102}",
                  .id = 1042});
    InserirOrdem({.descricao = "SPLIT",
                  .status = "CONCLUIDA",
                  .diasAtras = 2,
                  .indicSync = 1,
                  .cliente = "{CLI-103}",
                  .id = 1038});
    InserirOrdem({.descricao = "COMPRESSOR",
                  .status = "CANCELADA",
                  .diasAtras = 3,
                  .indicSync = 1,
                  .cliente = "{CLI-104}",
                  .id = 1031});
    TFrmListarOrdens* lista = AbrirLista();
    ASSERT_EQ(lista->ScrollBoxOrdens->Cards().size(), 4);
    SaveScreenshot(lista, QStringLiteral("FrmListarOrdens"));
    QScrollBar* barra = lista->ScrollBoxOrdens->verticalScrollBar();
    // Scrolls to the bottom and waits briefly before the second screenshot.
    barra->setValue(barra->maximum());
    QTest::qWait(20);
    SaveScreenshot(lista, QStringLiteral("FrmListarOrdens-rolada"));
}
