#pragma once

#include "db/MemTable.h"

#include <QString>

// Sends an order changed on the device (row r of a local ordem_servico selection) over the server's
// row. The device's version wins; but when the server's row is no longer the version the device
// last received (the back office changed it since), that version is first copied to
// ordem_servico_historico, and the run's summary names the order. Records the server's new stamp
// as the last received. Raises on failure; an order the server does not hold counts as sent.
void EnviarOrdemAlterada(const TMemTable& Local, int Linha, int EmpresaID, const QString& DispKey,
                         const QString& TecnicoID);
