#pragma once

#include <QByteArray>

// The JPEG with an EXIF block telling its orientation (1 to 8), as a camera that held the phone
// sideways writes it: the pixels as the sensor saw them, and how to turn them upright.
QByteArray ComOrientacaoExif(const QByteArray& Jpeg, quint16 Orientacao);
