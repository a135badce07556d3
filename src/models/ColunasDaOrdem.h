#pragma once

#include "db/MemTable.h"

#include <QString>
#include <QVariant>

// A local order's columns as server parameters.

// A date column as a date-time parameter (NULL stays NULL).
QVariant DataHoraDaOrdem(const TMemTable& Ordens, int Linha, const QString& Coluna);
// A signature as a BLOB parameter (NULL stays NULL).
QVariant AssinaturaDaOrdem(const TMemTable& Ordens, int Linha, const QString& Coluna);
