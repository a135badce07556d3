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
#include "views/FrmGerenciarOrdem.h"
#include "views/FrmRelatorioOrdem.h"

#include <QPdfView>

#include <QFile>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

class FrmRelatorioOrdemTest : public OrdensTelaTest {
protected:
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
        SaveScreenshot(editor, QStringLiteral("editor_relatorio"));
        EXPECT_TRUE(WaitUntil([botao] { return botao->parentWidget()->rect().contains(botao->geometry()); }));
        Tocar(editor->sbtn_Relatorio);
        EXPECT_TRUE(WaitUntil([] {
            return FrmRelatorioOrdem && FrmRelatorioOrdem->Documento()->status() == QPdfDocument::Status::Ready;
        }));
        return FrmRelatorioOrdem;
    }

    // Reads the message shown and closes it with its OK button.
    QString Mensagem()
    {
        TTvkMessageDialog* dialogo = Dialogo();
        if (!dialogo)
            return {};
        const QString texto = dialogo->Message();
        Tocar(dialogo->Button(mrOk));
        WaitUntil([] { return !TTvkMessageDialog::Visible(); });
        return texto;
    }

    // The viewer drew the page: the report's dark-blue heading band is on screen.
    static bool PaginaDesenhada(TFrmRelatorioOrdem* relatorio)
    {
        const QImage tela = relatorio->pdf_Relatorio->grab().toImage();
        for (int y = 0; y < tela.height(); y += 2)
            for (int x = 0; x < tela.width(); x += 2)
                if (qAbs(qRed(tela.pixel(x, y)) - 0x07) < 12 && qAbs(qBlue(tela.pixel(x, y)) - 0x7A) < 12)
                    return true;
        return false;
    }

    int RelatoriosAnexados(const QString& uuid)
    {
        return Ler(QStringLiteral(
                       "SELECT COUNT(*) FROM ordem_servico_anexos WHERE ordem_uuid = :uuid AND tipo = 'pdf'"),
                   uuid)
            .toInt();
    }
};

} // namespace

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
        editor->close();
        WaitUntil([&] { return !editor->isVisible(); });
    }
}

TEST_F(FrmRelatorioOrdemTest, AConcludedOrdersReportIsSavedAndAttachedOnlyOnce)
{
    const QString uuid = GravarOrdemParaRelatorio({.itens = 5,
                                                   .fotos = {ImagemPng(800)},
                                                   .assinaturaTecnico = ImagemPng(300),
                                                   .assinaturaCliente = ImagemPng(300)});
    TFrmGerenciarOrdem* editor = AbrirEditor(uuid);
    TFrmRelatorioOrdem* relatorio = AbrirRelatorio(editor);
    ASSERT_NE(relatorio, nullptr);
    EXPECT_EQ(relatorio->Documento()->pageCount(), 1);
    EXPECT_EQ(relatorio->NomeArquivo(), QStringLiteral("OS-123-Padaria São João & Filhos Ltda.pdf"));
    EXPECT_TRUE(relatorio->sbtn_Anexar->isEnabled());
    const QString texto = TextoDoPdf(relatorio->Pdf());
    EXPECT_TRUE(texto.contains(QStringLiteral("000123")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PRÉVIA")));
    EXPECT_TRUE(WaitUntil([relatorio] { return PaginaDesenhada(relatorio); }));
    SaveScreenshot(relatorio, QStringLiteral("relatorio_visualizador"));

    QTemporaryDir pasta;
    const QString destino = pasta.filePath(relatorio->NomeArquivo());
    ResponderProximoDialogoDeArquivo([destino](const QString& filtro) {
        EXPECT_EQ(filtro, QStringLiteral("PDF|*.pdf"));
        return destino;
    });
    Tocar(relatorio->sbtn_SalvarPdf);
    EXPECT_EQ(Mensagem(), QStringLiteral("PDF salvo!"));
    QFile salvo(destino);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(salvo.readAll(), relatorio->Pdf());

    for (int vez = 1; vez <= 2; ++vez) {
        Tocar(relatorio->sbtn_Anexar);
        EXPECT_EQ(Mensagem(), QStringLiteral("Relatório anexado à ordem!"));
        EXPECT_EQ(RelatoriosAnexados(uuid), 1) << vez;
    }
    EXPECT_EQ(Ler(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE ordem_uuid = :uuid AND "
                                 "tipo = 'pdf'"),
                  uuid)
                  .toByteArray(),
              relatorio->Pdf());
}

TEST_F(FrmRelatorioOrdemTest, AnOrderInProgressGetsAPreviewThatIsNotAttached)
{
    const QString uuid = GravarOrdemParaRelatorio({.status = QStringLiteral("EM_ANDAMENTO")});
    TFrmRelatorioOrdem* relatorio = AbrirRelatorio(AbrirEditor(uuid));
    ASSERT_NE(relatorio, nullptr);
    EXPECT_TRUE(relatorio->Previa());
    EXPECT_TRUE(TextoDoPdf(relatorio->Pdf()).contains(QStringLiteral("PRÉVIA")));
    EXPECT_FALSE(relatorio->sbtn_Anexar->isEnabled());
    Tocar(relatorio->sbtn_Anexar);
    QTest::qWait(50);
    EXPECT_EQ(RelatoriosAnexados(uuid), 0);
    EXPECT_TRUE(WaitUntil([relatorio] { return PaginaDesenhada(relatorio); }));
    SaveScreenshot(relatorio, QStringLiteral("relatorio_previa"));
}
