#pragma once

#include <QString>
#include <QtGlobal>

// The largest file the technician may attach to an order. The company sets it in megabytes
// (1 MB = 1024 × 1024 bytes): TARVIK_ANEXO_LIMITE_MB when set, else limite_mb in the [anexos]
// section of tarvik.conf, else 50. A value that is not a positive number counts as unset.
namespace LimiteAnexo {
inline constexpr double kPadraoMb = 50;
// The key in tarvik.conf, as QSettings names it.
inline constexpr char kChaveArquivo[] = "anexos/limite_mb";

double Megabytes();
qint64 Bytes();
// The limit as the messages show it: "50 MB", "1,5 MB".
QString Texto();
} // namespace LimiteAnexo
