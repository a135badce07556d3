/*
 * Encodes an image as PNG bytes in memory.
 */
#include "PngTestSupport.h"

#include <QBuffer>
#include <QImage>

QByteArray EmPng(const QImage& Imagem)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Imagem.save(&buffer, "PNG");
    return bytes;
}
