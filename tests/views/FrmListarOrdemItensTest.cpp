// The items of an order: list with paging, add through the catalogue picker, change, delete and
// the rule that a concluded or cancelled order is read-only.
#include "ItensOrdemFixture.h"

#include "ui/TvkRectangle.h"
#include "ui/Dialogs.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "views/FrameItensOrdem.h"
#include "views/FrmGerenciarOrdemItens.h"
#include "views/FrmListarOrdemItens.h"
#include "views/IncrementalList.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Each test opens the items list through Abrir, which stores the screen in the global
// FrmListarOrdemItens until the modal callback clears it; the item editor that the list opens is
// reached through the global FrmGerenciarOrdemItens.
class FrmListarOrdemItensTest : public ItensOrdemTest {
protected:
    // Opens the list as the order editor does and waits for its first page.
    TFrmListarOrdemItens* Abrir(const QString& Status = QStringLiteral("ABERTA"))
    {
        // The form goes into the global pointer before it is shown, and the callback given to
        // ShowModal sets that pointer back to null when the modal ends.
        FrmListarOrdemItens = new TFrmListarOrdemItens;
        FrmListarOrdemItens->setOrdemUUID(kOrdem);
        FrmListarOrdemItens->setOrdemStatus(Status);
        FrmListarOrdemItens->setEmpresa_id(1);
        // A local copy is returned because the global pointer is cleared by the ShowModal callback
        // once the screen closes, while the test may still hold tela.
        TFrmListarOrdemItens* tela = FrmListarOrdemItens;
        tela->ShowModal([](int) { FrmListarOrdemItens = nullptr; });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tela));
        // The first page loads asynchronously, so every test starts counting cards only after a
        // finished load.
        EXPECT_TRUE(EsperarCarga(tela->Lista()));
        return tela;
    }

    static QList<TFrameItensOrdem*> Cards(TFrmListarOrdemItens* tela)
    {
        // This is called again after each reload instead of being kept in a variable, because the
        // QList it returns is a copy of the cards present at the time of the call.
        return CardsDe<TFrameItensOrdem>(tela->ScrollBoxClientes());
    }

    // The editor the list opened, once it is on screen.
    static TFrmGerenciarOrdemItens* EditorAberto()
    {
        // The wait needs the global editor pointer to be set and its window to be visible.
        // Whatever the global holds is returned, so a timeout yields null, which is why callers
        // check the result with ASSERT_NE.
        EXPECT_TRUE(WaitUntil([] { return FrmGerenciarOrdemItens && FrmGerenciarOrdemItens->isVisible(); }));
        return FrmGerenciarOrdemItens;
    }
};

TEST_F(FrmListarOrdemItensTest, AddsAnItemChosenFromTheCatalogue)
{
    TFrmListarOrdemItens* tela = Abrir();
    // The order starts with no items, and once the first load has finished no loading overlay is
    // left up.
    EXPECT_TRUE(Cards(tela).isEmpty());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);

    // sbtn_AddNovo opens the item editor for this order with action code 1. Editing an existing
    // item opens it with code 2.
    Tocar(Controle(tela, QStringLiteral("sbtn_AddNovo")));
    TFrmGerenciarOrdemItens* editor = EditorAberto();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Acao(), 1);
    EXPECT_EQ(editor->Ordem_Uuid(), kOrdem);

    // Saving before any product or service is chosen is refused with a warning. The warning must
    // be dismissed before the catalogue pick.
    Tocar(Controle(editor, QStringLiteral("sbtn_Salvar")));
    TTvkMessageDialog* aviso = TTvkMessageDialog::Visible();
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(aviso->Message(), QStringLiteral("Informe um Produto/Serviço"));
    EXPECT_EQ(aviso->DlgType(), mtWarning);
    Tocar(aviso->Button(mrOk));

    // Catalogue entry 4 has a unit price of 180,00, shown in lblStatus. With quantity one the
    // total is 180,00. One tap on sbtn_Qtde_Soma raises the quantity to 2, giving 2 × 180,00 =
    // 360,00.
    EscolherNoCatalogo(editor, 4);
    EXPECT_EQ(Texto(editor, QStringLiteral("lblDescricao")),
              QStringLiteral("Limpeza e higienização de ar-condicionado"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lbl_TipoServProd")), QStringLiteral("Serviço - 🛠️"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblStatus")), QStringLiteral("180,00"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblValorTotal")), QStringLiteral("180,00"));
    Tocar(Controle(editor, QStringLiteral("sbtn_Qtde_Soma")));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblValorTotal")), QStringLiteral("360,00"));
    SaveScreenshot(editor, QStringLiteral("itens_editor"));

    // The second save succeeds. The editor closes, its global pointer goes null, and the list
    // reloads with one new card.
    Tocar(Controle(editor, QStringLiteral("sbtn_Salvar")));
    EXPECT_TRUE(WaitUntil([] { return FrmGerenciarOrdemItens.isNull(); }));
    ASSERT_TRUE(EsperarCarga(tela->Lista()));
    ASSERT_EQ(Cards(tela).size(), 1);
    TFrameItensOrdem* card = Cards(tela).first();
    EXPECT_TRUE(card->objectName().startsWith(QStringLiteral("FrameItemOrd_")));
    EXPECT_EQ(card->lblTipo->text(), QStringLiteral("Serviço - 🛠️"));
    EXPECT_EQ(card->lbldescricao->text(), QStringLiteral("Limpeza e higienização de ar-condicionado"));
    EXPECT_EQ(card->lblVlrUnitario->text(), QStringLiteral("180,00"));
    EXPECT_EQ(card->lblQuantidade->text(), QStringLiteral("2,00"));
    EXPECT_EQ(card->lblTotal->text(), QStringLiteral("360,00"));
    // The stored row is checked as well: the chosen entry's uuid and a total of 360.
    EXPECT_EQ(Ler(QStringLiteral("SELECT prodserver_uuid FROM ordem_servico_itens WHERE ordem_uuid = :uuid"), kOrdem),
              QStringLiteral("{PS-05}"));
    EXPECT_EQ(Ler(QStringLiteral("SELECT total FROM ordem_servico_itens WHERE ordem_uuid = :uuid"), kOrdem).toDouble(),
              360.0);
}

TEST_F(FrmListarOrdemItensTest, ChangesAnItemKeepingItsNumberAndUuid)
{
    // The second argument of GravarItem shows up as the card's quantity. For the second item, 3 ×
    // 89,50 = 268,50.
    GravarItem(QStringLiteral("{PS-01}"), 1);
    GravarItem(QStringLiteral("{PS-03}"), 3);
    TFrmListarOrdemItens* tela = Abrir();
    ASSERT_EQ(Cards(tela).size(), 2);
    // The uuid is read before editing, so that after the save the test can show the same row was
    // updated and no new one was added.
    const QString uuid = Cards(tela).at(1)->ItemUUID();

    Tocar(Cards(tela).at(1)->btnEditar);
    TFrmGerenciarOrdemItens* editor = EditorAberto();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Acao(), 2);
    EXPECT_EQ(editor->Ordem_Item_UUID(), uuid);
    EXPECT_EQ(Texto(editor, QStringLiteral("lblDescricao")), QStringLiteral("Gás refrigerante R-410A (kg)"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblStatus")), QStringLiteral("89,50"));
    EXPECT_EQ(Controle<QLineEdit>(editor, QStringLiteral("edt_Quantidade"))->text(), QStringLiteral("3,00"));
    EXPECT_EQ(Texto(editor, QStringLiteral("lblValorTotal")), QStringLiteral("268,50"));

    // The quantity is typed with a comma decimal: 4,5 × 89,50 = 402,75. The card then shows the
    // quantity with two decimals, as 4,50.
    DigitarQuantidade(editor, QStringLiteral("4,5"));
    Tocar(Controle(editor, QStringLiteral("sbtn_Salvar")));
    EXPECT_TRUE(WaitUntil([] { return FrmGerenciarOrdemItens.isNull(); }));
    ASSERT_TRUE(EsperarCarga(tela->Lista()));
    ASSERT_EQ(Cards(tela).size(), 2);
    EXPECT_EQ(Cards(tela).at(1)->ItemUUID(), uuid);
    EXPECT_EQ(Cards(tela).at(1)->lblQuantidade->text(), QStringLiteral("4,50"));
    EXPECT_EQ(Cards(tela).at(1)->lblTotal->text(), QStringLiteral("402,75"));
    // The stored item number stays 2, the second item recorded for the order.
    EXPECT_EQ(Ler(QStringLiteral("SELECT item FROM ordem_servico_itens WHERE item_uuid = :uuid"), uuid).toInt(), 2);
}

TEST_F(FrmListarOrdemItensTest, DeletesAnItemAtOnceWithoutAQuestion)
{
    GravarItem(QStringLiteral("{PS-01}"), 1);
    GravarItem(QStringLiteral("{PS-02}"), 4);
    GravarItem(QStringLiteral("{PS-04}"), 1);
    TFrmListarOrdemItens* tela = Abrir();
    ASSERT_EQ(Cards(tela).size(), 3);
    const QString excluido = Cards(tela).at(1)->ItemUUID();

    // Deleting takes effect on the tap, with no confirmation dialog. The list reloads, and the
    // first and third items remain in their order.
    Tocar(Cards(tela).at(1)->btnExcluir);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
    ASSERT_TRUE(EsperarCarga(tela->Lista()));
    ASSERT_EQ(Cards(tela).size(), 2);
    EXPECT_EQ(Cards(tela).at(0)->lbldescricao->text(), QStringLiteral("Compressor rotativo 12.000 BTUs"));
    EXPECT_EQ(Cards(tela).at(1)->lbldescricao->text(), QStringLiteral("Instalação de split 12.000 BTUs"));
    EXPECT_EQ(Ler(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE item_uuid = :uuid"), excluido).toInt(),
              0);
}

TEST_F(FrmListarOrdemItensTest, AConcludedOrCancelledOrderIsReadOnly)
{
    struct Caso {
        QString status;
        bool alteravel;
    };
    // Status is matched regardless of case: lowercase cancelada is read-only, and mixed-case
    // Em_Andamento is editable.
    const QList<Caso> casos{{QStringLiteral("CONCLUIDA"), false},
                            {QStringLiteral("cancelada"), false},
                            {QStringLiteral("ABERTA"), true},
                            {QStringLiteral("Em_Andamento"), true}};
    GravarItem(QStringLiteral("{PS-01}"), 1);
    GravarItem(QStringLiteral("{PS-04}"), 1);
    // The same two items serve every status. Each pass opens a fresh list and closes it through
    // the main menu button before the next pass.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.status.toStdString());
        TFrmListarOrdemItens* tela = Abrir(caso.status);
        EXPECT_EQ(Controle(tela, QStringLiteral("sbtn_AddNovo"))->isEnabled(), caso.alteravel);
        ASSERT_EQ(Cards(tela).size(), 2);
        for (TFrameItensOrdem* card : Cards(tela)) {
            EXPECT_EQ(card->btnEditar->isEnabled(), caso.alteravel);
            EXPECT_EQ(card->btnExcluir->isEnabled(), caso.alteravel);
        }
        if (!caso.alteravel)
            SaveScreenshot(tela, QStringLiteral("itens_lista_concluida"));
        // The QPointer goes null when the screen is destroyed, which the wait relies on. The raw
        // tela pointer would dangle instead.
        QPointer<TFrmListarOrdemItens> aberta(tela);
        Tocar(Controle(tela, QStringLiteral("SpeedButton_MenuPrincipal")));
        ASSERT_TRUE(WaitUntil([&] { return aberta.isNull(); }));
    }
    // Neither the read-only screens nor the closes between cases removed the two stored items.
    EXPECT_EQ(Ler(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE ordem_uuid = :uuid"), kOrdem).toInt(),
              2);
}

TEST_F(FrmListarOrdemItensTest, LoadsFurtherPagesAsTheUserScrolls)
{
    const QStringList entradas{QStringLiteral("{PS-01}"), QStringLiteral("{PS-02}"), QStringLiteral("{PS-03}"),
                               QStringLiteral("{PS-04}"), QStringLiteral("{PS-05}")};
    // Twelve items cycle through the five catalogue entries with quantities 1 to 12. The last
    // card's 12,00 therefore shows the list reached the final item.
    for (int i = 0; i < 12; ++i)
        GravarItem(entradas.at(i % entradas.size()), i + 1);
    TFrmListarOrdemItens* tela = Abrir();
    // Pages hold five items. The first load shows 5, and each scroll to the end adds a page,
    // giving 10 and then 12. The third page has only two items, which ends the list.
    EXPECT_EQ(Cards(tela).size(), 5);
    SaveScreenshot(tela, QStringLiteral("itens_lista"));
    EXPECT_TRUE(RolarAteOFim(tela->ScrollBoxClientes(), tela->Lista()));
    EXPECT_EQ(Cards(tela).size(), 10);
    EXPECT_TRUE(RolarAteOFim(tela->ScrollBoxClientes(), tela->Lista()));
    EXPECT_EQ(Cards(tela).size(), 12);
    EXPECT_FALSE(tela->Lista()->HasMoreRecords());
    // Once there are no more records, scrolling to the end starts no load, and RolarAteOFim
    // reports false.
    EXPECT_FALSE(RolarAteOFim(tela->ScrollBoxClientes(), tela->Lista())) << "the list ended";
    EXPECT_EQ(Cards(tela).last()->lblQuantidade->text(), QStringLiteral("12,00"));

    // The search button restarts from the first page, dropping the cards of pages two and three.
    Tocar(Controle(tela, QStringLiteral("SpeedButton_BuscaOS")));
    ASSERT_TRUE(EsperarCarga(tela->Lista()));
    EXPECT_EQ(Cards(tela).size(), 5) << "the search button starts again from the first page";
}

TEST_F(FrmListarOrdemItensTest, AFailingQueryEndsTheListQuietly)
{
    GravarItem(QStringLiteral("{PS-01}"), 1);
    // Renaming the table makes the list's query fail. The screen must end with no cards, no
    // overlay and no message dialog.
    dm->conexao.exec(QStringLiteral("ALTER TABLE ordem_servico_itens RENAME TO itens_fora_do_lugar"));
    TFrmListarOrdemItens* tela = Abrir();
    EXPECT_TRUE(Cards(tela).isEmpty());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
}

} // namespace
