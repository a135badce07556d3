#pragma once

#include <QByteArray>
#include <QMetaType>

#include <functional>

// A BLOB statement parameter too large to hold whole: the connection that runs the statement asks
// for its bytes a block at a time, from the start, each time it sends it.
struct TBlobEmBlocos {
    qint64 Tamanho = 0;
    // The next bytes from Desde on: at least one while Desde < Tamanho. Raises on failure.
    std::function<QByteArray(qint64 Desde)> Ler;
};
Q_DECLARE_METATYPE(TBlobEmBlocos)
