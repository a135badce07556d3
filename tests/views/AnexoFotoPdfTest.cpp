// What the attachment editor keeps of a chosen photo or PDF: a camera photo made light and upright
// with its stored size shown, a PDF that needs a password kept as it is and shown as protected.
#include "AnexosTestSupport.h"
#include "support/JpegExif.h"
#include "support/PdfComSenha.h"
#include "ui/AudioTestSupport.h"

#include "ui/OpenFileDialog.h"
#include "views/AnexoConteudo.h"
#include "views/FrmGerenciarOrdemAnexo.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

namespace {

class AnexoFotoPdfTest : public AnexosTest {
protected:
    // The kind chosen, "CARREGAR ARQUIVO" tapped and the file dialog answered with the file.
    void Escolher(int tipo, const QString& arquivo)
    {
        ::Escolher(editor->findChild<QComboBox*>(QStringLiteral("cbbxTipoArquivo")), tipo);
        ResponderProximoDialogoDeArquivo([arquivo](const QString&) { return arquivo; });
        Tocar(editor->findChild<QWidget*>(QStringLiteral("sbtn_CarregarArquivo")));
        ASSERT_TRUE(WaitUntil([this] { return !editor->Ocupado() && !editor->Arquivo().isEmpty(); }));
    }

    QString Legenda() const { return editor->findChild<QLabel*>(QStringLiteral("lblViewtipofile"))->text(); }

    void SalvarEEsperar()
    {
        Tocar(editor->findChild<QWidget*>(QStringLiteral("btnSalvar")));
        ASSERT_TRUE(WaitUntil([this] { return resultadoEditor != -1; }));
    }

    QByteArray Guardado() const
    {
        return Ler(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE ordem_uuid = :uuid"), ordemUuid)
            .toByteArray();
    }

    QVariant Ler(const QString& sql, const QString& uuid) const
    {
        return dm->conexao.scalar(sql, {{QStringLiteral("uuid"), uuid}});
    }

    TFrmGerenciarOrdemAnexo* editor = nullptr;
};

// A landscape frame 6000 × 4000 with a red top-left corner, as the sensor saw it, held sideways.
QByteArray FotoDeCameraDeLado()
{
    QImage quadro(6000, 4000, QImage::Format_RGB32);
    quadro.fill(QColor(40, 110, 60));
    QPainter p(&quadro);
    p.fillRect(0, 0, 1500, 1000, QColor(220, 30, 30));
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    quadro.save(&buffer, "JPEG", 95);
    return ComOrientacaoExif(jpeg, 6);
}

} // namespace

TEST_F(AnexoFotoPdfTest, ACameraPhotoIsStoredUprightLightAndItsSizeShown)
{
    const QString arquivo = CriarArquivo(QStringLiteral("camera.jpg"), FotoDeCameraDeLado());
    editor = AbrirEditor(1);
    Escolher(0, arquivo);
    const QByteArray preparado = editor->Arquivo();
    EXPECT_LT(preparado.size(), 1000 * 1000);
    const QImage foto = QImage::fromData(preparado);
    EXPECT_EQ(foto.size(), QSize(1280, 1920));
    EXPECT_GT(qRed(foto.pixel(foto.width() - 10, 10)), 150) << "the red corner turned to the top right";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Arquivo de imagem · \\d+ KB$")).match(Legenda()).hasMatch())
        << Legenda().toStdString();
    SaveScreenshot(editor, QStringLiteral("anexo_editor_foto_camera"));

    SalvarEEsperar();
    EXPECT_EQ(Guardado(), preparado);
}

TEST_F(AnexoFotoPdfTest, APasswordProtectedPdfIsKeptUnchangedAndShownAsProtected)
{
    const QByteArray pdf = PdfComSenha("segredo");
    bool protegido = false;
    EXPECT_TRUE(PrimeiraPaginaPdf(pdf, QSize(100, 100), protegido).isNull());
    EXPECT_TRUE(protegido);
    EXPECT_FALSE(PrimeiraPaginaPdf(DocumentoPdf(), QSize(100, 100), protegido).isNull());
    EXPECT_FALSE(protegido);

    editor = AbrirEditor(1);
    Escolher(2, CriarArquivo(QStringLiteral("laudo.pdf"), pdf));
    EXPECT_EQ(editor->Arquivo(), pdf);
    EXPECT_EQ(Legenda(), QStringLiteral("PDF protegido por senha"));
    EXPECT_TRUE(TextoDaMensagem().isEmpty()) << "accepted without a complaint";
    SaveScreenshot(editor, QStringLiteral("anexo_editor_pdf_protegido"));
    SalvarEEsperar();
    EXPECT_EQ(Guardado(), pdf);

    // Looked at again later, it is still shown as protected.
    const QString item =
        Ler(QStringLiteral("SELECT item_uuid FROM ordem_servico_anexos WHERE ordem_uuid = :uuid"), ordemUuid)
            .toString();
    editor = AbrirEditor(0, item);
    ASSERT_TRUE(WaitUntil([this] { return !editor->Ocupado() && !editor->Arquivo().isEmpty(); }));
    EXPECT_EQ(Legenda(), QStringLiteral("PDF protegido por senha"));
}
