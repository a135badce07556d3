#pragma once

#include <QByteArray>
#include <QImage>

// Longest side of a photo as stored: enough to read a label or a meter, light to send over a mobile
// network.
constexpr int kLadoMaximoFoto = 1920;

// Decodes an image with the camera's EXIF orientation applied. Its longest side is at most MaxLado
// when one is given; a picture too large to decode whole (beyond Qt's allocation limit) is decoded at
// a reduced size instead of being refused. Null when the bytes are not an image.
QImage LerImagem(const QByteArray& Bytes, int MaxLado = 0);

// The bytes to store for a photo chosen or taken: upright, longest side at most kLadoMaximoFoto,
// as JPEG quality 85, unless the original (already small and upright) or, for a PNG, a PNG of the
// same picture is smaller. Bytes that are not an image are returned unchanged.
QByteArray PrepararFoto(const QByteArray& Original);
