#include "support/JpegExif.h"

QByteArray ComOrientacaoExif(const QByteArray& Jpeg, quint16 Orientacao)
{
    // Big-endian TIFF with one directory entry: Orientation (0x0112), SHORT, one value.
    QByteArray tiff = QByteArray::fromHex("4D4D002A00000008"
                                          "0001"
                                          "011200030000000100");
    tiff += char(Orientacao & 0xFF);
    tiff += QByteArray::fromHex("0000"
                                "00000000");
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const int tamanho = exif.size() + 2;
    QByteArray app1 = QByteArray::fromHex("FFE1");
    app1 += char((tamanho >> 8) & 0xFF);
    app1 += char(tamanho & 0xFF);
    app1 += exif;
    // Right after the start-of-image marker.
    return Jpeg.left(2) + app1 + Jpeg.mid(2);
}
