/*
 * Tests the attachment list of a service order: adding a photo, a PDF and a recording; opening
 * each from its card in the attachment editor; deleting; the read-only state of closed orders; and
 * paging. The fixture opens the list the way the order editor does, setting the order UUID, status
 * and login fields, making the list the main form, and showing it modally. A connection to the
 * list's CargaTerminada signal counts each finished load and records how many cards existed when
 * it finished. EsperarCarga waits for that count to move past its value at call time, so tests
 * call it after every step that reloads the list.
 */
#include "AnexosTestSupport.h"
#include "ui/AudioTestSupport.h"

#include "ui/AudioVisualControl.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "views/CardScrollBox.h"
#include "views/CardTags.h"
#include "views/FrameAnexo.h"
#include "views/FrmGerenciarOrdemAnexo.h"
#include "views/FrmListarOrdemAnexos.h"
#include "views/IncrementalList.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

class FrmListarOrdemAnexosTest : public AnexosTest {
protected:
    // Opens the list as the order editor does and waits for its first load.
    void AbrirLista(const QString& status = QStringLiteral("ABERTA"))
    {
        // The global reference is set first, and the fixture keeps its own QPointer to the same
        // list. The close callback clears only the global.
        FrmListarOrdemAnexos = new TFrmListarOrdemAnexos;
        lista = FrmListarOrdemAnexos;
        lista->setOrdemUUID(ordemUuid);
        lista->setOrdemStatus(status);
        lista->setEmpresa_id(1);
        lista->setEmpresa_Nome(QStringLiteral("Frio Norte Climatização"));
        lista->setFuncionario_uuid(QStringLiteral("{TEC-1}"));
        // The list is the connection's context object, so Qt drops the connection when the list is
        // destroyed. The counter keeps its value across lists opened within one test.
        QObject::connect(lista->Lista(), &TIncrementalList::CargaTerminada, lista, [this] {
            ++cargas;
            cardsAoFimDaCarga.append(int(Cards().size()));
        });
        // Made the main form before showing, as the order editor's opening does.
        SetMainForm(lista);
        lista->ShowModal([](int) { FrmListarOrdemAnexos = nullptr; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lista));
        EsperarCarga();
    }

    void EsperarCarga()
    {
        // The target is taken at call time, so a load that finished before this call has already
        // been counted. The step being waited on must therefore still be loading when EsperarCarga
        // is called.
        const int alvo = cargas + 1;
        ASSERT_TRUE(WaitUntil([&] { return cargas >= alvo; }));
        // The new cards are laid out before anyone taps them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

    QList<TFrameAnexo*> Cards() const
    {
        QList<TFrameAnexo*> cards;
        // qobject_cast gives null for any card that is not an attachment frame.
        for (QWidget* w : lista->ScrollBoxClientes()->Cards())
            cards.append(qobject_cast<TFrameAnexo*>(w));
        return cards;
    }

    QStringList Nomes() const
    {
        QStringList nomes;
        for (TFrameAnexo* card : Cards())
            nomes << card->findChild<QLabel*>(QStringLiteral("lbl_FileName"))->text();
        return nomes;
    }

    TFrmGerenciarOrdemAnexo* EsperarEditor()
    {
        // Waits for both the editor's global reference and its visibility, because the tap opens
        // the editor asynchronously.
        EXPECT_TRUE(WaitUntil([] { return FrmGerenciarOrdemAnexo && FrmGerenciarOrdemAnexo->isVisible(); }));
        EXPECT_EQ(MainForm(), FrmGerenciarOrdemAnexo.data()) << "the editor is the main form while shown";
        return FrmGerenciarOrdemAnexo;
    }

    // A QPointer, so `!lista` turns true once the list frees itself after closing.
    QPointer<TFrmListarOrdemAnexos> lista;
    int cargas = 0;
    // Holds one entry per finished load, giving for example {5, 10} for the first two pages in the
    // paging test.
    QList<int> cardsAoFimDaCarga;
};

TEST_F(FrmListarOrdemAnexosTest, APhotoAPdfAndARecordingAreAddedAndListedWithTheirKinds)
{
    // The test adds a recording, so it cannot run without a microphone.
    ASSERT_TRUE(ExigirMicrofone());
    AbrirLista();
    EXPECT_TRUE(Cards().isEmpty());
    const auto* vazia = lista->findChild<QLabel*>(QStringLiteral("lblListaVazia"));
    ASSERT_NE(vazia, nullptr);
    EXPECT_TRUE(vazia->isVisible()) << "an empty order says so instead of a blank screen";
    EXPECT_EQ(vazia->text(), QStringLiteral("Nenhum anexo nesta ordem."));
    SaveScreenshot(lista, QStringLiteral("anexo_lista_vazia"));
    // The index passed picks the kind: 0 gives a photo, 2 a PDF, and 1 a recording, which needs no
    // file path. Cards keep the order in which the attachments were added.
    AdicionarAnexo(lista, 0, CriarArquivo(QStringLiteral("fachada.png"), ImagemPng()));
    AdicionarAnexo(lista, 2, CriarArquivo(QStringLiteral("orcamento.pdf"), DocumentoPdf()));
    AdicionarAnexo(lista, 1, QString());

    // The name label shows the kind of file, while the file name itself appears in lbl_Descricao
    // (checked at 544).
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("Arquivo de imagem"), QStringLiteral("Arquivo PDF"),
                                    QStringLiteral("Arquivo de áudio")}));
    const QList<TFrameAnexo*> cards = Cards();
    EXPECT_EQ(cards[0]->ItemTipo(), QStringLiteral("foto"));
    EXPECT_EQ(cards[1]->ItemTipo(), QStringLiteral("pdf"));
    EXPECT_EQ(cards[2]->ItemTipo(), QStringLiteral("audio"));
    EXPECT_TRUE(cards[0]->findChild<QWidget*>(QStringLiteral("imgAnexoFoto"))->isVisible());
    EXPECT_TRUE(cards[1]->findChild<QWidget*>(QStringLiteral("imgAnexoPDF"))->isVisible());
    EXPECT_TRUE(cards[2]->findChild<QWidget*>(QStringLiteral("imgAnexoAudio"))->isVisible());
    EXPECT_FALSE(cards[2]->findChild<QWidget*>(QStringLiteral("imgAnexoFoto"))->isVisible());
    EXPECT_EQ(cards[0]->findChild<QLabel*>(QStringLiteral("lbl_Descricao"))->text(), QStringLiteral("fachada.png"));
    for (TFrameAnexo* card : cards) {
        // Each card's delete and view buttons carry the attachment's UUID as their tag, which ties
        // a tap to its row.
        EXPECT_EQ(TagString(card->sbtn_Delete), card->ItemUUID());
        EXPECT_EQ(TagString(card->sbnt_ViewFile), card->ItemUUID());
        EXPECT_TRUE(card->objectName().startsWith(QStringLiteral("FrameItemOrd_")));
    }
    EXPECT_FALSE(vazia->isVisible());
    SaveScreenshot(lista, QStringLiteral("anexo_lista"));
}

TEST_F(FrmListarOrdemAnexosTest, EachAttachmentOpensFromItsCardAndDeletingRemovesIt)
{
    ASSERT_TRUE(ExigirMicrofone());
    InserirAnexo(QStringLiteral("foto"), ImagemPng(), QStringLiteral("Placa do motor"));
    InserirAnexo(QStringLiteral("pdf"), DocumentoPdf(), QStringLiteral("Laudo"));
    InserirAnexo(QStringLiteral("audio"), WavSilencioso(44100), QStringLiteral("Relato do cliente"));
    AbrirLista();
    ASSERT_EQ(Cards().size(), 3);
    EXPECT_EQ(Cards()[0]->findChild<QLabel*>(QStringLiteral("lbl_created_on"))->text().size(), 19);

    // Photo and PDF: the editor shows them; going back closes it with OK and the list reloads.
    for (const int linha : {0, 1}) {
        Tocar(Cards()[linha]->sbnt_ViewFile);
        TFrmGerenciarOrdemAnexo* editor = EsperarEditor();
        EXPECT_EQ(editor->Acao(), 0);
        EXPECT_EQ(editor->ItemUUID(), Cards()[linha]->ItemUUID());
        ASSERT_TRUE(WaitUntil([&] { return !editor->Arquivo().isEmpty() && !editor->Ocupado(); }));
        Tocar(editor->findChild<QWidget*>(QStringLiteral("img_menu_principal")));
        EsperarCarga();
        // After the editor closes, the list is the main form again.
        EXPECT_EQ(MainForm(), lista.data());
    }

    // The recording plays at once; closing the player closes the editor and the list reloads.
    Tocar(Cards()[2]->sbnt_ViewFile);
    TFrmGerenciarOrdemAnexo* editor = EsperarEditor();
    ASSERT_TRUE(WaitUntil([&] { return editor->Audio()->Overlay()->isVisible(); }));
    SaveScreenshot(editor, QStringLiteral("anexo_editor_ouvindo"));
    Tocar(editor->findChild<QWidget*>(QStringLiteral("AudBtnFechar1")));
    EsperarCarga();
    EXPECT_FALSE(FrmGerenciarOrdemAnexo);

    // Deleting asks nothing: the card is gone after the reload.
    const QString apagado = Cards()[1]->ItemUUID();
    Tocar(Cards()[1]->sbtn_Delete);
    EsperarCarga();
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("Arquivo de imagem"), QStringLiteral("Arquivo de áudio")}));
    EXPECT_EQ(ContarAnexos(), 2);
    EXPECT_EQ(dm->conexao
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE item_uuid = :u"),
                          {{QStringLiteral("u"), apagado}})
                  .toInt(),
              0);

    // A delete the database refuses says so.
    dm->conexao.exec(QStringLiteral("ALTER TABLE ordem_servico_anexos RENAME TO anexos_fora_do_lugar"));
    Tocar(Cards()[0]->sbtn_Delete);
    ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; }));
    EXPECT_EQ(TTvkMessageDialog::Visible()->Message(), QStringLiteral("Falha ao excluir anexo!"));
    EXPECT_EQ(TTvkMessageDialog::Visible()->DlgType(), mtError);
    dm->conexao.exec(QStringLiteral("ALTER TABLE anexos_fora_do_lugar RENAME TO ordem_servico_anexos"));
}

TEST_F(FrmListarOrdemAnexosTest, AClosedOrdersAttachmentsAreListedButCannotBeOpenedDeletedOrAdded)
{
    InserirAnexo(QStringLiteral("foto"), ImagemPng());
    InserirAnexo(QStringLiteral("pdf"), DocumentoPdf());
    // Both the upper-case and the lower-case status give the read-only list.
    for (const QString& status : {QStringLiteral("CONCLUIDA"), QStringLiteral("cancelada")}) {
        SCOPED_TRACE(status.toStdString());
        AbrirLista(status);
        EXPECT_FALSE(lista->findChild<QWidget*>(QStringLiteral("sbtn_AddNovo"))->isEnabled());
        ASSERT_EQ(Cards().size(), 2);
        for (TFrameAnexo* card : Cards()) {
            EXPECT_FALSE(card->sbtn_Delete->isEnabled());
            EXPECT_FALSE(card->sbnt_ViewFile->isEnabled());
        }
        Tocar(Cards()[0]->sbnt_ViewFile);
        Tocar(Cards()[0]->sbtn_Delete);
        // The taps land on disabled buttons. The short wait lets any event they might have queued
        // run before checking that no editor opened and no row was deleted.
        QTest::qWait(50);
        EXPECT_FALSE(FrmGerenciarOrdemAnexo);
        EXPECT_EQ(ContarAnexos(), 2);
        if (status == QStringLiteral("CONCLUIDA"))
            SaveScreenshot(lista, QStringLiteral("anexo_lista_concluida"));
        Tocar(lista->findChild<QWidget*>(QStringLiteral("SpeedButton_MenuPrincipal")));
        // Waits until the list is freed, so the next pass of the loop opens a fresh instance.
        ASSERT_TRUE(WaitUntil([&] { return !lista; }));
    }
}

TEST_F(FrmListarOrdemAnexosTest, PagesOfFiveAreLoadedUntilTheViewIsFullThenByScrolling)
{
    // Twelve attachments alternating between photo and PDF, each with distinct bytes and a
    // description numbered 1 to 12.
    for (int i = 0; i < 12; ++i)
        InserirAnexo(i % 2 ? QStringLiteral("pdf") : QStringLiteral("foto"), QByteArray(64, char(i)),
                     QStringLiteral("Anexo %1").arg(i + 1));
    AbrirLista();
    // Five cards leave room below them: the next page comes without scrolling.
    ASSERT_TRUE(WaitUntil([&] { return cargas == 2 && !lista->Lista()->CarregandoItens(); }));
    EXPECT_EQ(cardsAoFimDaCarga, (QList<int>{5, 10}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(lista->Lista()->HasMoreRecords());
    QScrollBar* barra = lista->ScrollBoxClientes()->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0) << "ten cards overflow the view";
    SaveScreenshot(lista, QStringLiteral("anexo_lista_paginas"));

    // Scrolling to within 30 of the end loads the last two.
    barra->setValue(barra->maximum() - 25);
    EsperarCarga();
    EXPECT_EQ(Cards().size(), 12);
    EXPECT_FALSE(lista->Lista()->HasMoreRecords());
    EXPECT_EQ(Cards().back()->findChild<QLabel*>(QStringLiteral("lbl_Descricao"))->text(), QStringLiteral("Anexo 12"));

    // With all twelve loaded and no records left, moving to the top and back to the bottom must
    // start no further load.
    const int antes = cargas;
    barra->setValue(0);
    barra->setValue(barra->maximum());
    QTest::qWait(50);
    EXPECT_EQ(cargas, antes) << "the list ended: no further load";
    EXPECT_EQ(Cards().size(), 12);
}

} // namespace
