/*
 * Converts a local order row's date and signature columns into server parameters, keeping a NULL
 * column NULL.
 */
#include "models/ColunasDaOrdem.h"

#include "db/SqlParams.h"

QVariant DataHoraDaOrdem(const TMemTable& Ordens, int Linha, const QString& Coluna)
{
    return DateTimeOrNull(Ordens.asDateTime(Linha, Coluna));
}

QVariant AssinaturaDaOrdem(const TMemTable& Ordens, int Linha, const QString& Coluna)
{
    return Ordens.isNull(Linha, Coluna) ? NullBlob() : QVariant(Ordens.asBytes(Linha, Coluna));
}
