/*
 * Fills tamanho bytes from a QRandomGenerator seeded with semente, so equal arguments give equal
 * bytes.
 */
#include "support/BytesAleatorios.h"

#include <QRandomGenerator>

QByteArray BytesAleatorios(qsizetype tamanho, quint32 semente)
{
    QByteArray bytes(tamanho, Qt::Uninitialized);
    QRandomGenerator gen(semente);
    for (qsizetype i = 0; i < tamanho; ++i)
        bytes[i] = char(gen.generate() & 0xff);
    return bytes;
}
