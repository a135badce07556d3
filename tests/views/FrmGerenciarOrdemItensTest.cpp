// The item editor on its own: the quantity rules, the picker's cancel, view mode and failed saves.
#include "ItensOrdemFixture.h"

#include "ui/Dialogs.h"
#include "ui/ModalResult.h"
#include "ui/TvkRectangle.h"
#include "views/FrmGerenciarOrdemItens.h"
#include "views/FrmListarProdutosServicos.h"
#include "views/IncrementalList.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Fixture on top of ItensOrdemTest whose helpers open the item editor the same way every test
// does, feed it a catalogue entry without the picker, read the quantity field and count the stored
// items.
class FrmGerenciarOrdemItensTest : public ItensOrdemTest {
protected:
    // Opens the editor as the item list does.
    TFrmGerenciarOrdemItens* Abrir(int Acao, const QString& Ordem = kOrdem, const QString& Item = {})
    {
        // The editor goes into the global FrmGerenciarOrdemItens pointer, and the close callback
        // below sets that pointer back to nullptr, so the global is non-null only while an editor
        // is open.
        FrmGerenciarOrdemItens = new TFrmGerenciarOrdemItens;
        FrmGerenciarOrdemItens->setAcao(Acao);
        FrmGerenciarOrdemItens->setOrdem_Uuid(Ordem);
        FrmGerenciarOrdemItens->setOrdem_Item_UUID(Item);
        // A local copy is kept because the close callback clears the global, and the caller still
        // needs the pointer to inspect or close the editor.
        TFrmGerenciarOrdemItens* editor = FrmGerenciarOrdemItens;
        // ShowModal returns at once and reports the close later through this callback, which
        // records the modal result in `resultado` for the tests to check or wait on.
        editor->ShowModal([this](int ModalResult) {
            resultado = ModalResult;
            FrmGerenciarOrdemItens = nullptr;
        });
        // EXPECT rather than ASSERT because gtest only allows ASSERT_* in functions returning
        // void, and this helper returns the editor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        return editor;
    }

    // A catalogue entry as the picker hands it over.
    static void Escolher(TFrmGerenciarOrdemItens* editor, double ValorUnit)
    {
        // The product fields are written straight into the editor, as the picker would, so tests
        // can pick a price without opening the catalogue list.
        editor->setProdServ_UUID(QStringLiteral("{PS-02}"));
        editor->setProdServ_Tipo(QStringLiteral("produto"));
        editor->setProdServ_Descricao(QStringLiteral("Filtro secador 1/4\""));
        editor->setProdServ_ValorUnit(ValorUnit);
        // The current quantity is written back through its setter after the unit price, so the
        // editor refreshes what depends on the quantity. In the cases below the total then reads
        // quantity × ValorUnit, e.g. 1 × 10 = "10,00".
        editor->setOrdem_Item_Quantidade(editor->Ordem_Item_Quantidade());
    }

    // The field shows a comma as decimal separator with two places, e.g. "1,00", and tests compare
    // that text exactly.
    QString Quantidade(TFrmGerenciarOrdemItens* editor)
    {
        return Controle<QLineEdit>(editor, QStringLiteral("edt_Quantidade"))->text();
    }

    // Counts every row of the items table, so a test that must save nothing expects 0, or the one
    // row written by GravarItem.
    int Itens() { return Ler(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(); }

    // -1 means the editor has not reported a close yet; loops that wait for a close set it back to
    // -1 before reopening.
    int resultado = -1;
};

// In mode 1, with no product picked, the quantity starts at 1 while the total is 0,00 because
// there is no unit price. The description shows its search prompt, LineQuantidade is hidden and
// the save/cancel pair lty_AcaoEdicao is shown.
TEST_F(FrmGerenciarOrdemItensTest, StartsWithQuantityOneAndNoProduct)
{
    TFrmGerenciarOrdemItens* editor = Abrir(1);
    EXPECT_EQ(Quantidade(editor), QStringLiteral("1,00"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblValorTotal")), QStringLiteral("0,00"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblStatus")), QStringLiteral("Pendente"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblDescricao")), QStringLiteral("pesquise pelo Produto/Serviço"));
    EXPECT_TRUE(Texto(editor, QStringLiteral("lbl_TipoServProd")).isEmpty());
    EXPECT_FALSE(Controle(editor, QStringLiteral("LineQuantidade"))->isVisible());
    EXPECT_TRUE(Controle(editor, QStringLiteral("lty_AcaoEdicao"))->isVisible());
}

TEST_F(FrmGerenciarOrdemItensTest, QuantityFromButtonsAndTypedText)
{
    // Each case optionally types a quantity, then presses the +/- buttons in order, and checks the
    // quantity and the total at a unit price of 10.
    struct Caso {
        QString digitado; // empty: nothing typed
        QString botoes;   // '+' and '-' pressed in order
        QString quantidade;
        QString total;
    };
    // The '-' button is not applied when it would leave zero or less: 1 stays "1,00" and 0,25
    // stays "0,25", while 1,5 − 1 gives "0,50". "3" with "--+" runs 3 → 2 → 1 → 2. Unreadable text
    // such as "abc" leaves the quantity at 1. A lone point counts as the decimal separator ("1.5"
    // → 1,50). Beside a comma the point is a thousands separator ("1.250,5" → 1250,50).
    // Surrounding spaces are ignored (" 7 " → 7,00).
    const QList<Caso> casos{
        {QString(), QStringLiteral("-"), QStringLiteral("1,00"), QStringLiteral("10,00")},
        {QStringLiteral("1,5"), QStringLiteral("-"), QStringLiteral("0,50"), QStringLiteral("5,00")},
        {QStringLiteral("2,5"), QStringLiteral("+"), QStringLiteral("3,50"), QStringLiteral("35,00")},
        {QStringLiteral("0,25"), QStringLiteral("-"), QStringLiteral("0,25"), QStringLiteral("2,50")},
        {QStringLiteral("3"), QStringLiteral("--+"), QStringLiteral("2,00"), QStringLiteral("20,00")},
        {QStringLiteral("abc"), QString(), QStringLiteral("1,00"), QStringLiteral("10,00")},
        {QStringLiteral("1.5"), QString(), QStringLiteral("1,50"), QStringLiteral("15,00")},
        {QStringLiteral("1.250,5"), QString(), QStringLiteral("1250,50"), QStringLiteral("12505,00")},
        {QStringLiteral(" 7 "), QString(), QStringLiteral("7,00"), QStringLiteral("70,00")},
    };
    for (const Caso& caso : casos) {
        // The trace names the typed text and the buttons, so a failure points at its case.
        SCOPED_TRACE((caso.digitado + QLatin1Char(' ') + caso.botoes).toStdString());
        // A fresh editor per case, so each one starts from quantity 1.
        TFrmGerenciarOrdemItens* editor = Abrir(1);
        Escolher(editor, 10);
        if (!caso.digitado.isEmpty())
            DigitarQuantidade(editor, caso.digitado);
        for (QChar botao : caso.botoes)
            Tocar(Controle(editor, botao == QLatin1Char('+') ? QStringLiteral("sbtn_Qtde_Soma")
                                                             : QStringLiteral("sbtn_Qtde_Subtrai")));
        EXPECT_EQ(Quantidade(editor), caso.quantidade);
        EXPECT_EQ(Texto(editor, QStringLiteral("lblValorTotal")), caso.total);
        // Every case ends with Cancel, and the count of 0 after the loop shows that none of these
        // quantities was written.
        Tocar(Controle(editor, QStringLiteral("sbtn_Cancelar")));
        EXPECT_EQ(resultado, mrCancel);
    }
    EXPECT_EQ(Itens(), 0);
}

// Keys that would make a quantity that cannot be saved are refused as they are typed; zero or nothing
// is refused when the field is left (Tab, Enter, the +/- buttons or Save), and the last quantity
// comes back. A good value is applied however the field is left.
TEST_F(FrmGerenciarOrdemItensTest, TheTypedQuantityIsCheckedWhileTypingAndAppliedWhenTheFieldIsLeft)
{
    // How the quantity field is left after typing: Tab, Return, the '+' button or Save.
    enum Saida { Tab, Enter, Mais, Salvar };
    struct Caso {
        QString digitado;
        QString mostrado; // in the field while it is still being typed
        Saida saida;
        QString quantidade; // after leaving
        QString total;
        bool recusado;
    };
    // What the field keeps while typing: a minus key is refused ("-5" shows "5"), a third decimal
    // is refused ("1,255" shows "1,25"), and letters and a second comma are dropped ("2x-,,3"
    // shows "2,3"). A seventh integer digit is refused, so "1000000" stops at 100000. The last
    // four cases leave zero or nothing, get the "Informe a quantidade" warning and fall back to
    // the previous 1,00. With '+', a typed 4 becomes 5 because the typed value is applied before
    // the button adds one.
    const QList<Caso> casos{
        {QStringLiteral("-5"), QStringLiteral("5"), Tab, QStringLiteral("5,00"), QStringLiteral("50,00"), false},
        {QStringLiteral("2,5"), QStringLiteral("2,5"), Tab, QStringLiteral("2,50"), QStringLiteral("25,00"), false},
        {QStringLiteral("1,255"), QStringLiteral("1,25"), Tab, QStringLiteral("1,25"), QStringLiteral("12,50"), false},
        {QStringLiteral("1.5"), QStringLiteral("1.5"), Enter, QStringLiteral("1,50"), QStringLiteral("15,00"), false},
        {QStringLiteral("2x-,,3"), QStringLiteral("2,3"), Tab, QStringLiteral("2,30"), QStringLiteral("23,00"), false},
        {QStringLiteral("1000000"), QStringLiteral("100000"), Tab, QStringLiteral("100000,00"),
         QStringLiteral("1000000,00"), false},
        {QStringLiteral("4"), QStringLiteral("4"), Mais, QStringLiteral("5,00"), QStringLiteral("50,00"), false},
        {QStringLiteral("0"), QStringLiteral("0"), Tab, QStringLiteral("1,00"), QStringLiteral("10,00"), true},
        {QStringLiteral("0,00"), QStringLiteral("0,00"), Enter, QStringLiteral("1,00"), QStringLiteral("10,00"), true},
        {QString(), QString(), Tab, QStringLiteral("1,00"), QStringLiteral("10,00"), true},
        {QStringLiteral("0"), QStringLiteral("0"), Mais, QStringLiteral("1,00"), QStringLiteral("10,00"), true},
        {QStringLiteral("-0"), QStringLiteral("0"), Salvar, QStringLiteral("1,00"), QStringLiteral("10,00"), true},
    };
    for (const Caso& caso : casos) {
        // The exit is traced by its enum number (Tab 0, Enter 1, Mais 2, Salvar 3).
        SCOPED_TRACE((caso.digitado + QLatin1Char(' ') + QString::number(caso.saida)).toStdString());
        TFrmGerenciarOrdemItens* editor = Abrir(1);
        Escolher(editor, 10);
        auto* campo = Controle<QLineEdit>(editor, QStringLiteral("edt_Quantidade"));
        Digitar(campo, caso.digitado);
        // Checked before leaving the field, to show which keys were refused while typing.
        EXPECT_EQ(campo->text(), caso.mostrado);
        switch (caso.saida) {
        case Tab:
            Teclar(editor, Qt::Key_Tab);
            break;
        case Enter:
            Teclar(editor, Qt::Key_Return);
            break;
        case Mais:
            Tocar(Controle(editor, QStringLiteral("sbtn_Qtde_Soma")));
            break;
        case Salvar:
            Tocar(Controle(editor, QStringLiteral("sbtn_Salvar")));
            break;
        }
        // Only refused cases raise the warning; it is answered with OK before the field is checked
        // again.
        if (caso.recusado)
            Responder(QStringLiteral("Informe a quantidade"), mrOk);
        // No dialog may remain open, both after a refusal is answered and for accepted values,
        // which raise none.
        EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
        EXPECT_EQ(Quantidade(editor), caso.quantidade);
        EXPECT_EQ(Texto(editor, QStringLiteral("lblValorTotal")), caso.total);
        // Even the Save exit leaves the editor open here, because the refused quantity stops the
        // save.
        EXPECT_FALSE(editor->isClosed()) << "the editor stays open with its values";
        Tocar(Controle(editor, QStringLiteral("sbtn_Cancelar")));
        // The close is waited for, and `resultado` is then reset, so the next case tests its own
        // editor's close.
        ASSERT_TRUE(WaitUntil([&] { return resultado == mrCancel; }));
        resultado = -1;
    }
    EXPECT_EQ(Itens(), 0);
}

TEST_F(FrmGerenciarOrdemItensTest, CancellingThePickerClearsTheProduct)
{
    TFrmGerenciarOrdemItens* editor = Abrir(1);
    // 38,9 × the quantity 2 typed next gives the total "77,80".
    Escolher(editor, 38.9);
    DigitarQuantidade(editor, QStringLiteral("2"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblValorTotal")), QStringLiteral("77,80"));

    // The search button opens the picker, which appears in the global FrmListarProdutosServicos
    // pointer.
    Tocar(Controle(editor, QStringLiteral("sbtn_Pesquisar")));
    ASSERT_TRUE(WaitUntil([] { return FrmListarProdutosServicos && FrmListarProdutosServicos->isVisible(); }));
    TFrmListarProdutosServicos* picker = FrmListarProdutosServicos;
    // The picker's list is allowed to finish loading before the picker is left.
    ASSERT_TRUE(EsperarCarga(picker->Lista()));
    // The picker's back button leaves without choosing. The global pointer is then null, so the
    // picker is gone by the time the call returns.
    Tocar(Controle(picker, QStringLiteral("SpeedButton_MenuPrincipal")));
    EXPECT_TRUE(FrmListarProdutosServicos.isNull());

    // Leaving the picker without a choice clears the product and its total, but keeps the quantity
    // of 2 that was typed before.
    EXPECT_TRUE(editor->ProdServ_UUID().isEmpty());
    EXPECT_EQ(Texto(editor, QStringLiteral("lblStatus")), QStringLiteral("0,00"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblValorTotal")), QStringLiteral("0,00"));
    EXPECT_TRUE(Texto(editor, QStringLiteral("lbl_TipoServProd")).isEmpty());
    EXPECT_EQ(Quantidade(editor), QStringLiteral("2,00"));
}

// Company and employee values set on the item editor are copied to the product picker it opens.
TEST_F(FrmGerenciarOrdemItensTest, PassesTheLoginContextToThePicker)
{
    TFrmGerenciarOrdemItens* editor = Abrir(1);
    editor->setEmpresa_id(1);
    editor->setEmpresa_Nome(QStringLiteral("Frio Norte Climatização"));
    editor->setFuncionario_uuid(QStringLiteral("{TEC-1}"));
    editor->setFuncionario_Nome(QStringLiteral("Marcos Vieira"));
    editor->setFuncionario_Cargo(QStringLiteral("Técnico"));
    Tocar(Controle(editor, QStringLiteral("sbtn_Pesquisar")));
    ASSERT_TRUE(WaitUntil([] { return FrmListarProdutosServicos && FrmListarProdutosServicos->isVisible(); }));
    TFrmListarProdutosServicos* picker = FrmListarProdutosServicos;
    EXPECT_EQ(picker->Empresa_id(), 1);
    EXPECT_EQ(picker->Empresa_Nome(), QStringLiteral("Frio Norte Climatização"));
    EXPECT_EQ(picker->Funcionario_uuid(), QStringLiteral("{TEC-1}"));
    EXPECT_EQ(picker->Funcionario_Nome(), QStringLiteral("Marcos Vieira"));
    EXPECT_EQ(picker->Funcionario_Cargo(), QStringLiteral("Técnico"));
    // The test ends only after the picker's list has loaded.
    ASSERT_TRUE(EsperarCarga(picker->Lista()));
}

TEST_F(FrmGerenciarOrdemItensTest, ViewModeShowsTheItemWithoutSaveOrCancel)
{
    // One item is stored with product {PS-04} and quantity 2; it is the only row, so the next
    // query reads its uuid.
    GravarItem(QStringLiteral("{PS-04}"), 2);
    const QString item = Ler(QStringLiteral("SELECT item_uuid FROM ordem_servico_itens")).toString();
    // Mode 0 opens the stored item for viewing only.
    TFrmGerenciarOrdemItens* editor = Abrir(0, kOrdem, item);
    EXPECT_FALSE(Controle(editor, QStringLiteral("lty_AcaoEdicao"))->isVisible());
    EXPECT_EQ(Texto(editor, QStringLiteral("lblDescricao")), QStringLiteral("Instalação de split 12.000 BTUs"));
    // The type label joins the kind of entry and an icon.
    EXPECT_EQ(Texto(editor, QStringLiteral("lbl_TipoServProd")), QStringLiteral("Serviço - 🛠️"));
    // The total "900,00" is computed from the stored quantity of 2.
    EXPECT_EQ(Texto(editor, QStringLiteral("lblValorTotal")), QStringLiteral("900,00"));
    // View mode leaves through the back arrow, closing with mrCancel.
    Tocar(Controle(editor, QStringLiteral("sbtn_voltar")));
    EXPECT_EQ(resultado, mrCancel);
}

// Back arrow or Escape: an untouched editor closes at once, a changed one asks first, and only
// "Sim" throws the change away.
TEST_F(FrmGerenciarOrdemItensTest, LeavingWithAChangeAsksBeforeDiscardingIt)
{
    GravarItem(QStringLiteral("{PS-04}"), 2);
    const QString item = Ler(QStringLiteral("SELECT item_uuid FROM ordem_servico_itens")).toString();
    const QString descartar = QStringLiteral("Descartar as alterações?");
    // The same checks run once with the back arrow and once with Escape.
    for (const bool porEscape : {false, true}) {
        SCOPED_TRACE(porEscape ? "Escape" : "back arrow");
        // Sair leaves through the named button, or through the Escape key when porEscape is set.
        const auto sair = [porEscape](TFrmGerenciarOrdemItens* editor) { Sair(editor, "sbtn_voltar", porEscape); };
        // Modes 1 and 2, opened and left untouched, close at once with mrCancel and show no
        // question.
        for (const int acao : {1, 2}) {
            SCOPED_TRACE(acao);
            resultado = -1;
            sair(Abrir(acao, kOrdem, item));
            EXPECT_EQ(resultado, mrCancel) << "nothing changed: no question";
            EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
        }

        resultado = -1;
        TFrmGerenciarOrdemItens* editor = Abrir(2, kOrdem, item);
        // Types 5 into the stored item's quantity, so the editor now holds a change.
        DigitarQuantidade(editor, QStringLiteral("5"), false);
        sair(editor);
        // Answering No keeps the editor open, so `resultado` is still -1.
        Responder(descartar, mrNo);
        EXPECT_EQ(resultado, -1) << "the editor stays with what was typed";
        // Only the leading digit is compared, which accepts both the raw "5" and a formatted
        // "5,00".
        EXPECT_TRUE(Quantidade(editor).startsWith(QLatin1Char('5')));
        sair(editor);
        // Answering Yes closes the editor with mrCancel and throws the change away.
        Responder(descartar, mrYes);
        EXPECT_TRUE(WaitUntil([&] { return resultado == mrCancel; }));

        resultado = -1;
        // In a new item, picking a product is enough to count as a change.
        editor = Abrir(1);
        Escolher(editor, 38.9);
        sair(editor);
        Responder(descartar, mrYes);
        EXPECT_TRUE(WaitUntil([&] { return resultado == mrCancel; }));
    }
    // After both rounds there is still one item, and its stored quantity is 2, so no discarded
    // change was saved.
    EXPECT_EQ(Itens(), 1);
    EXPECT_EQ(Ler(QStringLiteral("SELECT quantidade FROM ordem_servico_itens")).toDouble(), 2);
}

TEST_F(FrmGerenciarOrdemItensTest, AFailedSaveTellsAndKeepsTheEditorOpen)
{
    struct Caso {
        int acao;
        QString mensagem;
    };
    // Mode 1 reports a failed insert, mode 2 a failed update, each with its own message.
    const QList<Caso> casos{{1, QStringLiteral("Erro ao inserir Produto/Serviço!")},
                            {2, QStringLiteral("Erro ao alterar Produto/Serviço!")}};
    GravarItem(QStringLiteral("{PS-04}"), 2);
    const QString item = Ler(QStringLiteral("SELECT item_uuid FROM ordem_servico_itens")).toString();
    // The order is gone from the device (an insert breaks its foreign key) and the items can no longer be written.
    dm->conexao.exec(QStringLiteral("CREATE TRIGGER itens_somente_leitura BEFORE UPDATE ON ordem_servico_itens "
                                    "BEGIN SELECT RAISE(ABORT, 'somente leitura'); END"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.acao);
        TFrmGerenciarOrdemItens* editor =
            Abrir(caso.acao, caso.acao == 1 ? QStringLiteral("{ORDEM-QUE-NAO-EXISTE}") : kOrdem, item);
        Escolher(editor, 450);
        // One '+' press changes the quantity (1 → 2 in mode 1, the stored 2 → 3 in mode 2), giving
        // the save a value to write.
        Tocar(Controle(editor, QStringLiteral("sbtn_Qtde_Soma")));
        Tocar(Controle(editor, QStringLiteral("sbtn_Salvar")));
        // The error dialog must be open right after the click, so the failed save reports before
        // returning.
        TTvkMessageDialog* erro = TTvkMessageDialog::Visible();
        ASSERT_NE(erro, nullptr);
        EXPECT_EQ(erro->Message(), caso.mensagem);
        EXPECT_EQ(erro->DlgType(), mtError);
        Tocar(erro->Button(mrOk));
        EXPECT_FALSE(editor->isClosed());
        // After the error, the picked product is still shown and the editor is open with its
        // values.
        EXPECT_EQ(Texto(editor, QStringLiteral("lblDescricao")), QStringLiteral("Filtro secador 1/4\""));
        Tocar(Controle(editor, QStringLiteral("sbtn_Cancelar")));
        EXPECT_EQ(resultado, mrCancel);
    }
    // The stored row keeps quantity 2 and no row is added: neither the insert nor the update got
    // through.
    EXPECT_EQ(Ler(QStringLiteral("SELECT quantidade FROM ordem_servico_itens")).toDouble(), 2.0);
    EXPECT_EQ(Itens(), 1);
}

} // namespace
