#include "documentos/FotoAnexo.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

constexpr int kQualidadeJpeg = 85;

// Room left by Qt's default image allocation limit (256 MiB), in 32-bit pixels, with a margin.
constexpr qint64 kPixelsDecodificaveis = 48LL * 1024 * 1024;

QSize Reduzido(QSize tamanho, int maxLado)
{
    if (maxLado > 0 && qMax(tamanho.width(), tamanho.height()) > maxLado)
        return tamanho.scaled(maxLado, maxLado, Qt::KeepAspectRatio);
    // Halving keeps to the sizes a JPEG decoder reaches directly (1/2, 1/4, 1/8), without first
    // decoding the picture whole.
    QSize reduzido = tamanho;
    while (qint64(reduzido.width()) * reduzido.height() > kPixelsDecodificaveis)
        reduzido /= 2;
    return reduzido;
}

struct TLeitura {
    QImage imagem;
    QByteArray formato;
    bool alterada = false; // scaled or turned upright
};

TLeitura Ler(const QByteArray& Bytes, int MaxLado)
{
    TLeitura leitura;
    QBuffer buffer;
    buffer.setData(Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    leitura.formato = reader.format();
    const QSize original = reader.size();
    if (original.isValid()) {
        const QSize alvo = Reduzido(original, MaxLado);
        if (alvo != original) {
            reader.setScaledSize(alvo);
            leitura.alterada = true;
        }
    }
    leitura.alterada = leitura.alterada || reader.transformation() != QImageIOHandler::TransformationNone;
    leitura.imagem = reader.read();
    // Readers that cannot decode at a reduced size scale after decoding; make sure of the bound.
    if (!leitura.imagem.isNull() && MaxLado > 0 && qMax(leitura.imagem.width(), leitura.imagem.height()) > MaxLado)
        leitura.imagem = leitura.imagem.scaled(MaxLado, MaxLado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return leitura;
}

QByteArray Codificar(const QImage& imagem, const char* formato, int qualidade)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, formato);
    writer.setQuality(qualidade);
    if (!writer.write(imagem))
        return {};
    return bytes;
}

// JPEG has no transparency: what was transparent becomes white, as on a page.
QImage SobreBranco(const QImage& imagem)
{
    if (!imagem.hasAlphaChannel())
        return imagem;
    QImage opaca(imagem.size(), QImage::Format_RGB32);
    opaca.fill(Qt::white);
    QPainter p(&opaca);
    p.drawImage(0, 0, imagem);
    return opaca;
}

} // namespace

QImage LerImagem(const QByteArray& Bytes, int MaxLado)
{
    return Ler(Bytes, MaxLado).imagem;
}

QByteArray PrepararFoto(const QByteArray& Original)
{
    const TLeitura leitura = Ler(Original, kLadoMaximoFoto);
    if (leitura.imagem.isNull())
        return Original;
    QByteArray melhor = Codificar(SobreBranco(leitura.imagem), "jpeg", kQualidadeJpeg);
    if (leitura.formato == "png") {
        const QByteArray png = Codificar(leitura.imagem, "png", -1);
        if (!png.isEmpty() && (melhor.isEmpty() || png.size() < melhor.size()))
            melhor = png;
    }
    if (melhor.isEmpty() || (!leitura.alterada && Original.size() <= melhor.size()))
        return Original;
    return melhor;
}
