// The client list as a plain list and as the order editor's picker, over a real local file.
#include "TelaComBancoFixture.h"

#include "ui/Dialogs.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "views/FrameCliente.h"
#include "views/FrmListarClientes.h"
#include "views/IncrementalList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Seeds six clients whose codes (42, 7, 15, 3, 28, 51) run in a different order from their legal
// names, so a list sorted by name can be told apart from one sorted by code. Pages hold five
// cards, so by name the sixth client, the bakery, appears only after scrolling.
class FrmListarClientesTest : public TelaComBancoTest {
protected:
    void SetUp() override
    {
        TelaComBancoTest::SetUp();
        GravarCliente({42, QStringLiteral("Auto Peças Santa Rita Ltda"), QStringLiteral("Santa Rita Auto Peças"),
                       QStringLiteral("12.345.678/0001-90")});
        GravarCliente({7, QStringLiteral("Padaria e Confeitaria Pão Dourado ME"), QStringLiteral("Pão Dourado"),
                       QStringLiteral("23.456.789/0001-01")});
        GravarCliente({15, QStringLiteral("Clínica Odontológica Sorriso Ltda"), QStringLiteral("Sorriso"),
                       QStringLiteral("34.567.890/0001-12")});
        GravarCliente({3, QStringLiteral("Mercado O'Brien 100% Natural"), QStringLiteral("O'Brien"),
                       QStringLiteral("45.678.901/0001-23")});
        GravarCliente({28, QStringLiteral("Hotel Fazenda Água Limpa S/A"), QStringLiteral("Água Limpa"),
                       QStringLiteral("56.789.012/0001-34")});
        GravarCliente({51, QStringLiteral("Condomínio Edifício Solar das Flores"), QStringLiteral("Solar das Flores"),
                       QStringLiteral("67.890.123/0001-45")});
    }

    // Opens the list as an opener does and waits for its first page.
    TFrmListarClientes* Abrir()
    {
        // The screen is stored in the global reference first, as an opener does. The close
        // callback reads the chosen client through that global, so it must still point at the
        // screen when the callback runs; it is cleared only at the end of the callback.
        FrmListarClientes = new TFrmListarClientes;
        FrmListarClientes->setEmpresa_id(1);
        FrmListarClientes->setFuncionario_Nome(QStringLiteral("Marcos Vieira"));
        TFrmListarClientes* tela = FrmListarClientes;
        // Records the modal result every time. The chosen client is copied only on OK; on any
        // other result escolhido keeps its zero and empty defaults, which the cancel test checks.
        tela->ShowModal([this](int ModalResult) {
            resultado = ModalResult;
            if (ModalResult == mrOk)
                escolhido = {FrmListarClientes->Cliente_id(), FrmListarClientes->Cliente_Nome(),
                             FrmListarClientes->Cliente_uuid()};
            FrmListarClientes = nullptr;
        });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tela));
        EXPECT_TRUE(EsperarCarga(tela->Lista()));
        return tela;
    }

    // Collects the legal names in the order the cards appear on screen, which is the order the
    // list loaded them.
    static QStringList Razoes(TFrmListarClientes* tela)
    {
        QStringList razoes;
        for (TFrameCliente* card : CardsDe<TFrameCliente>(tela->ScrollBoxClientes()))
            razoes << card->lblClienteRazao->text();
        return razoes;
    }

    struct Escolha {
        int id = 0;
        QString nome;
        QString uuid;
    };
    // Starts at -1 until the close callback assigns the modal result.
    int resultado = -1;
    Escolha escolhido;
};

TEST_F(FrmListarClientesTest, ShowsTheClientsByLegalNameOnCardsWithTheirDetails)
{
    TFrmListarClientes* tela = Abrir();
    // The first page holds five names in alphabetical order. Padaria would be sixth, so it is
    // absent until the scroll at 297.
    EXPECT_EQ(
        Razoes(tela),
        (QStringList{QStringLiteral("Auto Peças Santa Rita Ltda"), QStringLiteral("Clínica Odontológica Sorriso Ltda"),
                     QStringLiteral("Condomínio Edifício Solar das Flores"),
                     QStringLiteral("Hotel Fazenda Água Limpa S/A"), QStringLiteral("Mercado O'Brien 100% Natural")}));
    TFrameCliente* card = CardsDe<TFrameCliente>(tela->ScrollBoxClientes()).first();
    EXPECT_TRUE(card->objectName().startsWith(QStringLiteral("Framecli_")));
    // Code 42 is shown zero-padded to five digits.
    EXPECT_EQ(card->lblCodigo->text(), QStringLiteral("00042"));
    EXPECT_EQ(card->lblClienteCnpj->text(), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(card->lblClienteFantasia->text(), QStringLiteral("Santa Rita Auto Peças"));
    EXPECT_EQ(card->lblClienteContato->text(), QStringLiteral("(19) 3232-4100 - (19) 99812-3344"));
    EXPECT_EQ(card->lblClienteCendereco->text(), QStringLiteral("Rua Barão de Jaguara, 142, Centro, Campinas, SP"));
    EXPECT_EQ(card->lblUpdatedOn->text(), QStringLiteral("14/05/2024 09:32"));
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Clientes"));
    EXPECT_EQ(tela->findChild<QComboBox*>(QStringLiteral("ComboBox_TipoBusca"))->currentText(),
              QStringLiteral("Código"));
    // Once the first page has loaded, no loading overlay remains.
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
    SaveScreenshot(tela, QStringLiteral("clientes_lista"));

    // Scrolling to the end fetches the second page, which holds only the sixth client.
    EXPECT_TRUE(RolarAteOFim(tela->ScrollBoxClientes(), tela->Lista()));
    EXPECT_EQ(Razoes(tela).size(), 6);
    EXPECT_EQ(Razoes(tela).last(), QStringLiteral("Padaria e Confeitaria Pão Dourado ME"));
}

// Names come from the server, typed by anyone in the back office: markup in them is shown as typed,
// never read as formatting, by every label of the screen.
TEST_F(FrmListarClientesTest, TextsFromTheServerAreShownAsTypedNeverAsFormatting)
{
    const QString razao = QStringLiteral("<b>Negrito</b> & <i>Cia</i> Ltda");
    const QString fantasia = QStringLiteral("<img src=\"x\"><font color=red>Vermelho</font>");
    GravarCliente({60, razao, fantasia, QStringLiteral("78.901.234/0001-56")});
    TFrmListarClientes* tela = Abrir();
    // '<' is 0x3C and 'A' is 0x41, so the name starting with markup sorts ahead of every other
    // client.
    ASSERT_EQ(Razoes(tela).value(0), razao) << "sorted first by its '<'";
    TFrameCliente* card = CardsDe<TFrameCliente>(tela->ScrollBoxClientes()).first();
    EXPECT_EQ(card->lblClienteFantasia->text(), fantasia);
    // Checks every QLabel on the screen, not just those on the card, so no label can turn server
    // text into formatting.
    for (const QLabel* label : tela->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText)
            << label->objectName().toStdString() << ": " << label->text().toStdString();
    SaveScreenshot(tela, QStringLiteral("clientes_texto_com_marcacao"));
}

TEST_F(FrmListarClientesTest, PickerOkTakesTheCardsClientAndClosesWithOk)
{
    TFrmListarClientes* tela = Abrir();
    // Index 1 in name order is the dental clinic card, code 15, which is the id expected below.
    TFrameCliente* sorriso = CardsDe<TFrameCliente>(tela->ScrollBoxClientes()).at(1);
    Tocar(sorriso->btnSelecionar);
    EXPECT_EQ(resultado, mrOk);
    EXPECT_EQ(escolhido.id, 15);
    EXPECT_EQ(escolhido.nome, QStringLiteral("Clínica Odontológica Sorriso Ltda"));
    EXPECT_EQ(escolhido.uuid, QStringLiteral("{CLI-15}"));
    // The close callback clears the global reference, so the wait ends only after that callback
    // has run.
    EXPECT_TRUE(WaitUntil([] { return FrmListarClientes.isNull(); }));
}

TEST_F(FrmListarClientesTest, ClosingWithoutChoosingGivesCancelAndNoSelection)
{
    TFrmListarClientes* tela = Abrir();
    // The QPointer is taken before the tap because the raw pointer tela dangles once the screen
    // frees itself.
    QPointer<TFrmListarClientes> aberta(tela);
    Tocar(tela->findChild<QWidget*>(QStringLiteral("SpeedButton_MenuPrincipal")));
    EXPECT_EQ(resultado, mrCancel);
    EXPECT_EQ(escolhido.id, 0);
    EXPECT_TRUE(escolhido.uuid.isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return aberta.isNull(); })) << "the list frees itself";
}

// The type indices follow the cases below: 2 searches by code, 1 by legal name, 0 by tax number.
// For code, non-numeric text and "0" both leave every client listed, while "999" matches none.
// Name search is case-insensitive. '%' and '_' match themselves only: "_" finds nothing rather
// than every name. Quotes and the SQL-looking text are searched as plain characters.
TEST_F(FrmListarClientesTest, SearchesByCodeNameOrTaxNumberAndTakesOddTextLiterally)
{
    struct Caso {
        int tipo;
        QString digitado;
        QStringList razoes;
    };
    const QStringList todos{
        QStringLiteral("Auto Peças Santa Rita Ltda"), QStringLiteral("Clínica Odontológica Sorriso Ltda"),
        QStringLiteral("Condomínio Edifício Solar das Flores"), QStringLiteral("Hotel Fazenda Água Limpa S/A"),
        QStringLiteral("Mercado O'Brien 100% Natural")};
    const QList<Caso> casos{
        {2, QStringLiteral("42"), {QStringLiteral("Auto Peças Santa Rita Ltda")}},
        {2, QStringLiteral("abc"), todos},
        {2, QStringLiteral("0"), todos},
        {2, QStringLiteral("999"), {}},
        {1,
         QStringLiteral("ltda"),
         {QStringLiteral("Auto Peças Santa Rita Ltda"), QStringLiteral("Clínica Odontológica Sorriso Ltda")}},
        {1, QStringLiteral("o'brien"), {QStringLiteral("Mercado O'Brien 100% Natural")}},
        {1, QStringLiteral("100%"), {QStringLiteral("Mercado O'Brien 100% Natural")}},
        {1, QStringLiteral("%"), {QStringLiteral("Mercado O'Brien 100% Natural")}},
        {1, QStringLiteral("_"), {}},
        {1, QStringLiteral("' OR 1=1; DROP TABLE clientes; --"), {}},
        {0, QStringLiteral("0001-9"), {QStringLiteral("Auto Peças Santa Rita Ltda")}},
        {0, QStringLiteral("567"), {QStringLiteral("Clínica Odontológica Sorriso Ltda")}},
    };
    TFrmListarClientes* tela = Abrir();
    auto* edit = tela->findChild<QLineEdit*>(QStringLiteral("Edit_BuscaOs"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado.toStdString());
        Buscar(tela, tela->Lista(), caso.tipo, caso.digitado);
        // Letters are upper-cased as they are typed, so "o'brien" is shown as "O'BRIEN"; digits
        // and symbols are unchanged.
        EXPECT_EQ(edit->text(), caso.digitado.toUpper()) << "typed letters turn to upper case";
        EXPECT_EQ(Razoes(tela), caso.razoes);
        // No input, however odd, raises a message dialog.
        EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
    }
    // The table still holds all six rows after the SQL-looking search, so the typed text was only
    // ever compared as data.
    EXPECT_EQ(Ler(QStringLiteral("SELECT COUNT(*) FROM clientes")).toInt(), 6);
}

TEST_F(FrmListarClientesTest, NextPagesKeepTheSearchThatStartedTheList)
{
    // Adds eight workshops, codes 60 to 67, each with a tax number ending in its code. Together
    // with the existing clients, the "oficina" search matches more than one page.
    for (int codigo = 60; codigo < 68; ++codigo)
        GravarCliente({codigo, QStringLiteral("Oficina Mecânica %1").arg(codigo), QStringLiteral("Oficina"),
                       QStringLiteral("78.901.234/0001-%1").arg(codigo)});
    TFrmListarClientes* tela = Abrir();
    Buscar(tela, tela->Lista(), 1, QStringLiteral("oficina"));
    // All eight match, but the first page holds five.
    EXPECT_EQ(Razoes(tela).size(), 5);

    // Typed but not searched: the pages that follow still belong to "OFICINA".
    auto* edit = tela->findChild<QLineEdit*>(QStringLiteral("Edit_BuscaOs"));
    Digitar(edit, QStringLiteral("HOTEL"));
    Escolher(tela->findChild<QComboBox*>(QStringLiteral("ComboBox_TipoBusca")), 0);
    // The remaining three arrive under the original "OFICINA" name search, in name order. The
    // edited text and the new search type have no effect until a new search is run.
    EXPECT_TRUE(RolarAteOFim(tela->ScrollBoxClientes(), tela->Lista()));
    QStringList esperado;
    for (int codigo = 60; codigo < 68; ++codigo)
        esperado << QStringLiteral("Oficina Mecânica %1").arg(codigo);
    EXPECT_EQ(Razoes(tela), esperado);
}

TEST_F(FrmListarClientesTest, TheCodeSearchTypesOnTheNumberPad)
{
    TFrmListarClientes* tela = Abrir();
    auto* edit = tela->findChild<QLineEdit*>(QStringLiteral("Edit_BuscaOs"));
    auto* tipo = tela->findChild<QComboBox*>(QStringLiteral("ComboBox_TipoBusca"));
    // Only the code type, which is selected on opening, requests the digits keyboard. Both other
    // indices clear the hint, and returning to index 0 does not bring it back.
    EXPECT_EQ(edit->inputMethodHints(), Qt::ImhDigitsOnly);
    Escolher(tipo, 1);
    EXPECT_EQ(edit->inputMethodHints(), Qt::ImhNone);
    Escolher(tipo, 0);
    EXPECT_EQ(edit->inputMethodHints(), Qt::ImhNone);
    EXPECT_FALSE(tela->Lista()->CarregandoItens()) << "changing the search type alone reloads nothing";
}

TEST_F(FrmListarClientesTest, ClosingWhileAPageLoadsStopsTheLoad)
{
    // The pause scale stretches the loading time so the close below lands while the first page is
    // still loading.
    qputenv("TARVIK_PAUSE_SCALE", "0.3");
    // Abrir is not used here because it waits for the load to finish, and this test must close the
    // screen before that.
    FrmListarClientes = new TFrmListarClientes;
    QPointer<TFrmListarClientes> tela(FrmListarClientes);
    tela->ShowModal([](int) { FrmListarClientes = nullptr; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela));
    ASSERT_TRUE(tela->Lista()->CarregandoItens());
    ASSERT_TRUE(WaitUntil([] { return TLoading::Backdrop() != nullptr; }));
    // The overlay takes every tap and key: only the program itself closes a screen that is loading.
    tela->close();
    // The screen is freed and the overlay removed, so neither outlives a load that was cut short.
    EXPECT_TRUE(WaitUntil([&] { return tela.isNull(); }));
    EXPECT_TRUE(WaitUntil([] { return TLoading::Backdrop() == nullptr; }));
}

TEST_F(FrmListarClientesTest, AFailingQueryEndsTheListQuietly)
{
    // Dropping the table makes the list's query fail. The screen then shows no cards, reports no
    // further records, and leaves neither the overlay nor a dialog behind.
    dm->conexao.exec(QStringLiteral("DROP TABLE clientes"));
    TFrmListarClientes* tela = Abrir();
    EXPECT_TRUE(Razoes(tela).isEmpty());
    EXPECT_FALSE(tela->Lista()->HasMoreRecords());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
}

} // namespace
