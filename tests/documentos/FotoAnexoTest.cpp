// Photos prepared for storage: upright, at most 1920 px on the longest side, light to send; small
// files kept as they are; pictures beyond Qt's decoding limit read at a reduced size.
#include "support/JpegExif.h"

#include "documentos/FotoAnexo.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Encodes the image into memory. A quality of -1 leaves the choice to Qt's default.
QByteArray Codificar(const QImage& imagem, const char* formato, int qualidade = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato, qualidade);
    return bytes;
}

// As the sensor saw it: a red block in the top-left corner of a blue landscape frame.
QImage Quadro(QSize tamanho, QImage::Format formato = QImage::Format_RGB32)
{
    QImage imagem(tamanho, formato);
    imagem.fill(QColor(30, 60, 200));
    QPainter p(&imagem);
    // The red block is a quarter of each side, so on a 6000×4000 frame it covers 1500×1000 pixels
    // in the top-left corner, which shows where the picture was turned.
    p.fillRect(QRect(0, 0, tamanho.width() / 4, tamanho.height() / 4), QColor(220, 30, 30));
    return imagem;
}

bool Vermelho(QRgb cor)
{
    // The thresholds allow for JPEG colour shifts. The red (220,30,30) passes and the blue
    // background (30,60,200) fails.
    return qRed(cor) > 150 && qBlue(cor) < 100;
}

QImage Decodificado(const QByteArray& bytes)
{
    return QImage::fromData(bytes);
}

} // namespace

TEST(FotoAnexo, ACameraPhotoTakenSidewaysIsStoredUprightAndSmall)
{
    // Orientation 6: turn 90° clockwise to show it; the red corner ends at the top right.
    const QByteArray camera = ComOrientacaoExif(Codificar(Quadro({6000, 4000}), "JPEG", 95), 6);
    {
        QBuffer buffer;
        buffer.setData(camera);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // This checks that the helper's EXIF block is one Qt reads as a 90° turn.
        ASSERT_EQ(reader.transformation(), QImageIOHandler::TransformationRotate90) << "the test's EXIF block";
    }

    const QByteArray guardado = PrepararFoto(camera);
    // The stored file must be under 1,000,000 bytes.
    EXPECT_LT(guardado.size(), 1000 * 1000);
    EXPECT_TRUE(guardado.startsWith("\xFF\xD8")) << "JPEG";
    QBuffer buffer;
    buffer.setData(guardado);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.transformation(), QImageIOHandler::TransformationNone) << "no turn left for the viewer to do";
    const QImage foto = reader.read();
    // Turned, 6000×4000 becomes 4000×6000. Scaling the longest side to 1920 uses a factor of 0.32,
    // which gives 1280×1920.
    EXPECT_EQ(foto.size(), QSize(1280, 1920));
    // A clockwise turn moves the top-left corner to the top right. Pixels 20 in from the edges are
    // checked so the test does not depend on edge blur.
    EXPECT_TRUE(Vermelho(foto.pixel(foto.width() - 20, 20)));
    EXPECT_FALSE(Vermelho(foto.pixel(20, 20)));
    EXPECT_FALSE(Vermelho(foto.pixel(foto.width() - 20, foto.height() - 20)));
}

TEST(FotoAnexo, SmallFilesThatCannotGetLighterAreKeptByteForByte)
{
    struct Caso {
        const char* nome;
        QByteArray bytes;
    };
    const QList<Caso> casos{
        {"a screenshot-like PNG with few colours", Codificar(Quadro({400, 300}, QImage::Format_ARGB32), "PNG")},
        {"a small JPEG already compressed", Codificar(Quadro({640, 480}), "JPEG", 60)},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(PrepararFoto(caso.bytes), caso.bytes) << caso.nome;
}

TEST(FotoAnexo, ALargePngWithFewColoursStaysPngWhenThatIsLighter)
{
    const QByteArray tela = Codificar(Quadro({3000, 2000}), "PNG");
    const QByteArray guardado = PrepararFoto(tela);
    EXPECT_TRUE(guardado.startsWith("\x89PNG"));
    // The 3000×2000 frame scaled by 0.64 becomes 1920×1280, and it stays PNG.
    EXPECT_EQ(Decodificado(guardado).size(), QSize(1920, 1280));
}

TEST(FotoAnexo, APictureBeyondTheDecodingLimitIsReadReduced)
{
    const QByteArray enorme = Codificar(Quadro({12000, 9000}, QImage::Format_Grayscale8), "JPEG", 50);
    // The picture is 12000×9000, and QImage::fromData returns a null image for it.
    ASSERT_TRUE(Decodificado(enorme).isNull()) << "Qt refuses to decode it whole";

    EXPECT_FALSE(LerImagem(enorme).isNull());
    const QImage guardada = Decodificado(PrepararFoto(enorme));
    // Scaled by 1920/12000 = 0.16, the 9000-pixel side becomes 1440.
    EXPECT_EQ(guardada.size(), QSize(1920, 1440));
}

TEST(FotoAnexo, BytesThatAreNoPictureAreLeftAlone)
{
    const QByteArray texto("não é uma imagem");
    // Bytes that are not an image come back unchanged, and LerImagem gives a null image for them.
    EXPECT_EQ(PrepararFoto(texto), texto);
    EXPECT_TRUE(LerImagem(texto).isNull());
}
