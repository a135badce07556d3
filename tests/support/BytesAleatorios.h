#pragma once

#include <QByteArray>

// Deterministic pseudo-random bytes (every byte value occurs, NULs included).
QByteArray BytesAleatorios(qsizetype tamanho, quint32 semente);
