// The service report from the order editor: the button each status shows, the report viewed on
// the device, saved to a file and kept with the order once, however often it is attached.
#include "AnexosTestSupport.h"
#include "OrdensTelaFixture.h"
#include "support/OrdemParaRelatorio.h"
#include "support/PdfFerramentas.h"
#include "ui/AudioTestSupport.h"

#include "ui/Dialogs.h"
#include "ui/ModalResult.h"
#include "ui/OpenFileDialog.h"
#include "ui/TvkButton.h"
#include "ui/TvkRectangle.h"
#include "ui/VisorPdf.h"
#include "views/FrmGerenciarOrdem.h"
#include "views/FrmRelatorioOrdem.h"

#include <QPdfView>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <QApplication>
#include <QFile>
#include <QPdfDocument>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

class FrmRelatorioOrdemTest : public OrdensTelaTest {
protected:
    // Allocates a fresh editor in details mode for the given order and shows it modally. The
    // action and uuid are set before ShowModal. The test then waits until the window is exposed,
    // so later taps land on a drawn window; callers close the editor themselves.
    TFrmGerenciarOrdem* AbrirEditor(const QString& uuid)
    {
        auto* editor = new TFrmGerenciarOrdem;
        editor->setAcao(TFrmGerenciarOrdem::AcaoDetalhes);
        editor->setOrdem_Uuid(uuid);
        editor->ShowModal();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        return editor;
    }

    // Taps "📄 Relatório" and waits for the report to be shown.
    TFrmRelatorioOrdem* AbrirRelatorio(TFrmGerenciarOrdem* editor)
    {
        // The button is laid out once the status has shown it.
        QWidget* botao = editor->sbtn_Relatorio;
        // The screenshot is taken before the layout wait, so it records the editor as it first
        // appears.
        SaveScreenshot(editor, QStringLiteral("editor_relatorio"));
        // The button counts as laid out once its geometry lies wholly inside its parent's
        // rectangle; tapping earlier could miss it.
        EXPECT_TRUE(WaitUntil([botao] { return botao->parentWidget()->rect().contains(botao->geometry()); }));
        Tocar(editor->sbtn_Relatorio);
        // Waits for the global FrmRelatorioOrdem to exist and for its document to reach Ready. If
        // the wait times out, the global may still be null, which is why every caller asserts the
        // result is not null.
        EXPECT_TRUE(WaitUntil([] {
            return FrmRelatorioOrdem && FrmRelatorioOrdem->Documento()->status() == QPdfDocument::Status::Ready;
        }));
        return FrmRelatorioOrdem;
    }

    // Reads the message shown and closes it with its OK button.
    QString Mensagem()
    {
        // With no message dialog showing, an empty string is returned, so a comparison with the
        // expected text fails instead of dereferencing null.
        TTvkMessageDialog* dialogo = Dialogo();
        if (!dialogo)
            return {};
        const QString texto = dialogo->Message();
        Tocar(dialogo->Button(mrOk));
        // Waits until no message dialog is visible, so the next Mensagem or Dialogo call cannot
        // pick up this one again.
        WaitUntil([] { return !TTvkMessageDialog::Visible(); });
        return texto;
    }

    // The viewer drew the page: the report's dark-blue heading band is on screen.
    static bool PaginaDesenhada(TFrmRelatorioOrdem* relatorio)
    {
        // Samples every second pixel in both directions of the grabbed view, a quarter of the
        // image. A pixel matches when its red is within 12 of 0x07 and its blue within 12 of 0x7A;
        // green is ignored. For example, red 0x0A and blue 0x80 differ by 3 and 6, so they match.
        const QImage tela = relatorio->pdf_Relatorio->grab().toImage();
        for (int y = 0; y < tela.height(); y += 2)
            for (int x = 0; x < tela.width(); x += 2)
                if (qAbs(qRed(tela.pixel(x, y)) - 0x07) < 12 && qAbs(qBlue(tela.pixel(x, y)) - 0x7A) < 12)
                    return true;
        return false;
    }

    // Counts only attachment rows of type 'pdf' for this order; Ler binds the uuid to :uuid.
    int RelatoriosAnexados(const QString& uuid)
    {
        return Ler(QStringLiteral(
                       "SELECT COUNT(*) FROM ordem_servico_anexos WHERE ordem_uuid = :uuid AND tipo = 'pdf'"),
                   uuid)
            .toInt();
    }
};

} // namespace

// Of the four statuses, only EM_ANDAMENTO and CONCLUIDA show the button. The label is checked in
// every case, including while the button is hidden.
TEST_F(FrmRelatorioOrdemTest, TheButtonShowsForOrdersInProgressAndConcluded)
{
    const struct {
        const char* status;
        bool visivel;
    } casos[] = {{"ABERTA", false}, {"EM_ANDAMENTO", true}, {"CONCLUIDA", true}, {"CANCELADA", false}};
    for (const auto& caso : casos) {
        TFrmGerenciarOrdem* editor =
            AbrirEditor(GravarOrdemParaRelatorio({.status = QString::fromLatin1(caso.status)}));
        EXPECT_EQ(editor->sbtn_Relatorio->isVisible(), caso.visivel) << caso.status;
        EXPECT_EQ(editor->sbtn_Relatorio->text(), QStringLiteral("📄 Relatório"));
        // Each editor is closed and the test waits until it is hidden, so only one editor is open
        // when the next case starts.
        editor->close();
        WaitUntil([&] { return !editor->isVisible(); });
    }
}

TEST_F(FrmRelatorioOrdemTest, AConcludedOrdersReportIsSavedAndAttachedOnlyOnce)
{
    // A fuller order: five items, one photo and both signatures; the test's name takes it as
    // concluded, since no status is given.
    const QString uuid = GravarOrdemParaRelatorio({.itens = 5,
                                                   .fotos = {ImagemPng(800)},
                                                   .assinaturaTecnico = ImagemPng(300),
                                                   .assinaturaCliente = ImagemPng(300)});
    TFrmGerenciarOrdem* editor = AbrirEditor(uuid);
    TFrmRelatorioOrdem* relatorio = AbrirRelatorio(editor);
    ASSERT_NE(relatorio, nullptr);
    EXPECT_EQ(relatorio->Documento()->pageCount(), 1);
    // The file name joins the order number with the client's name, keeping spaces, accents, "&"
    // and the period as they are.
    EXPECT_EQ(relatorio->NomeArquivo(), QStringLiteral("OS-123-Padaria São João & Filhos Ltda.pdf"));
    EXPECT_TRUE(relatorio->sbtn_Anexar->isEnabled());
    const QString texto = TextoDoPdf(relatorio->Pdf());
    // The PDF text carries the number 123 padded to six digits.
    EXPECT_TRUE(texto.contains(QStringLiteral("000123")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PRÉVIA")));
    EXPECT_TRUE(WaitUntil([relatorio] { return PaginaDesenhada(relatorio); }));
    SaveScreenshot(relatorio, QStringLiteral("relatorio_visualizador"));

    QTemporaryDir pasta;
    const QString destino = pasta.filePath(relatorio->NomeArquivo());
    // The next file dialog is answered with a path in the temporary folder, after checking it
    // asked with the PDF filter.
    ResponderProximoDialogoDeArquivo([destino](const QString& filtro) {
        EXPECT_EQ(filtro, QStringLiteral("PDF|*.pdf"));
        return destino;
    });
    Tocar(relatorio->sbtn_SalvarPdf);
    EXPECT_EQ(Mensagem(), QStringLiteral("PDF salvo!"));
    QFile salvo(destino);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    // The saved file must hold exactly the bytes the screen generated.
    EXPECT_EQ(salvo.readAll(), relatorio->Pdf());

    // Attaching twice shows the same message both times, yet the count stays at 1 after each tap.
    // The second tap adds no row.
    for (int vez = 1; vez <= 2; ++vez) {
        Tocar(relatorio->sbtn_Anexar);
        EXPECT_EQ(Mensagem(), QStringLiteral("Relatório anexado à ordem!"));
        EXPECT_EQ(RelatoriosAnexados(uuid), 1) << vez;
    }
    // The stored attachment is byte for byte the generated PDF.
    EXPECT_EQ(Ler(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE ordem_uuid = :uuid AND "
                                 "tipo = 'pdf'"),
                  uuid)
                  .toByteArray(),
              relatorio->Pdf());
}

// On a phone's width the report opens fitted to it; +/−, Ctrl+wheel and a pinch change the scale,
// a plain wheel scrolls, and the fit button goes back to the width.
TEST_F(FrmRelatorioOrdemTest, TheViewerZoomsWithButtonsWheelAndPinchAndFitsTheWidthAgain)
{
    TFrmRelatorioOrdem* relatorio = AbrirRelatorio(AbrirEditor(GravarOrdemParaRelatorio({.itens = 5})));
    ASSERT_NE(relatorio, nullptr);
    ASSERT_TRUE(WaitUntil([relatorio] { return PaginaDesenhada(relatorio); }));
    // The zoom state lives in the TVisorPdf that is the parent of the PDF view, not in the view
    // itself.
    auto* visor = qobject_cast<TVisorPdf*>(relatorio->pdf_Relatorio->parentWidget());
    ASSERT_NE(visor, nullptr);
    QWidget* pagina = relatorio->pdf_Relatorio->viewport();
    QScrollBar* rolagem = relatorio->pdf_Relatorio->verticalScrollBar();
    auto* mais = relatorio->findChild<QWidget*>(QStringLiteral("sbtn_ZoomMais"));
    auto* menos = relatorio->findChild<QWidget*>(QStringLiteral("sbtn_ZoomMenos"));
    auto* ajustar = relatorio->findChild<QWidget*>(QStringLiteral("sbtn_ZoomAjustar"));
    // All three zoom buttons must be at least 48 pixels on each side.
    for (QWidget* botao : {mais, menos, ajustar}) {
        ASSERT_NE(botao, nullptr);
        EXPECT_GE(qMin(botao->width(), botao->height()), 48) << "a thumb's size";
    }
    // The report opens fitted to the width, with the fit button disabled because there is nothing
    // to go back to.
    EXPECT_TRUE(visor->AjustadoALargura());
    EXPECT_FALSE(ajustar->isEnabled());
    const qreal ajustado = visor->Zoom();
    EXPECT_LT(ajustado, 0.6) << "a whole A4 width on a phone";

    const QPoint meio = pagina->rect().center();
    // A wheel turned over the page, delivered to the window there.
    const auto rodar = [pagina, meio](int graus, Qt::KeyboardModifiers teclas) {
        // The wheel event carries window and global positions with an angle delta of (0, graus).
        // It is sent to the QWindow, so it travels the same route as real input instead of going
        // straight to the widget.
        QWheelEvent roda(pagina->mapTo(pagina->window(), QPointF(meio)), pagina->mapToGlobal(QPointF(meio)), QPoint(),
                         QPoint(0, graus), Qt::NoButton, teclas, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pagina->window()->windowHandle(), &roda);
    };
    // Two fingers spreading on a touchpad by that fraction.
    const auto pincar = [pagina, meio](qreal abertura) {
        // A native zoom gesture whose value is the spread. The expectations below read a value of
        // 0.5 as a factor of 1.5.
        QNativeGestureEvent gesto(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                  pagina->mapTo(pagina->window(), QPointF(meio)),
                                  pagina->mapTo(pagina->window(), QPointF(meio)), pagina->mapToGlobal(QPointF(meio)),
                                  abertura, QPointF());
        QApplication::sendEvent(pagina->window()->windowHandle(), &gesto);
    };
    struct Gesto {
        const char* nome;
        std::function<void()> fazer;
        qreal fator;
    };
    // Each factor is checked against the zoom just before that gesture. 0.8 undoes 1.25, and −240
    // is two notches, so 0.8 × 0.8 = 0.64. Taken together: 1.25 × 1.25 × 0.8 × 1.25 × 0.64 × 1.5 =
    // 1.5 times the fitted zoom.
    const Gesto gestos[] = {
        {"+", [&] { Tocar(mais); }, 1.25},
        {"+ again", [&] { Tocar(mais); }, 1.25},
        {"−", [&] { Tocar(menos); }, 0.8},
        {"Ctrl+wheel up", [&] { rodar(120, Qt::ControlModifier); }, 1.25},
        {"Ctrl+wheel down two notches", [&] { rodar(-240, Qt::ControlModifier); }, 0.64},
        {"pinch", [&] { pincar(0.5); }, 1.5},
    };
    for (const Gesto& gesto : gestos) {
        const qreal antes = visor->Zoom();
        gesto.fazer();
        EXPECT_NEAR(visor->Zoom(), antes * gesto.fator, 1e-6) << gesto.nome;
    }
    // Any change of scale leaves width-fitting, and that enables the fit button.
    EXPECT_FALSE(visor->AjustadoALargura());
    EXPECT_TRUE(ajustar->isEnabled());
    const int topo = rolagem->value();
    const qreal zoom = visor->Zoom();
    // Without Ctrl, −120 scrolls down and leaves the scale alone. +120 then returns the bar to
    // exactly the same value.
    rodar(-120, Qt::NoModifier);
    EXPECT_GT(rolagem->value(), topo) << "a plain wheel scrolls";
    EXPECT_EQ(visor->Zoom(), zoom);
    rodar(120, Qt::NoModifier);
    EXPECT_EQ(rolagem->value(), topo);
    // The pages are drawn again at the new scale a moment later.
    EXPECT_TRUE(WaitUntil([relatorio] { return PaginaDesenhada(relatorio); }));
    SaveScreenshot(relatorio, QStringLiteral("relatorio_visualizador_ampliado"));

    // Fitting again restores exactly the zoom the report opened with.
    Tocar(ajustar);
    EXPECT_TRUE(visor->AjustadoALargura());
    EXPECT_NEAR(visor->Zoom(), ajustado, 1e-6);
    EXPECT_FALSE(ajustar->isEnabled());
    // At most 20 taps, stopping once "+" disables itself. The test needs exactly 4.0 at the end,
    // so the last step stops at that limit instead of passing it.
    for (int i = 0; i < 20 && mais->isEnabled(); ++i)
        Tocar(mais);
    EXPECT_NEAR(visor->Zoom(), 4.0, 1e-6) << "the largest scale";
    EXPECT_FALSE(mais->isEnabled());
}

// An order in progress gets a preview: Previa() is true, the PDF text is marked "PRÉVIA" and
// attaching is disabled.
TEST_F(FrmRelatorioOrdemTest, AnOrderInProgressGetsAPreviewThatIsNotAttached)
{
    const QString uuid = GravarOrdemParaRelatorio({.status = QStringLiteral("EM_ANDAMENTO")});
    TFrmRelatorioOrdem* relatorio = AbrirRelatorio(AbrirEditor(uuid));
    ASSERT_NE(relatorio, nullptr);
    EXPECT_TRUE(relatorio->Previa());
    EXPECT_TRUE(TextoDoPdf(relatorio->Pdf()).contains(QStringLiteral("PRÉVIA")));
    EXPECT_FALSE(relatorio->sbtn_Anexar->isEnabled());
    // The tap on the disabled button is followed by a short wait, to give any attachment time to
    // appear before counting zero rows.
    Tocar(relatorio->sbtn_Anexar);
    QTest::qWait(50);
    EXPECT_EQ(RelatoriosAnexados(uuid), 0);
    EXPECT_TRUE(WaitUntil([relatorio] { return PaginaDesenhada(relatorio); }));
    SaveScreenshot(relatorio, QStringLiteral("relatorio_previa"));
}
