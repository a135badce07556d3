#pragma once

#include "models/BaseModel.h"

#include <QString>

// The technician's order items created or changed on the device go to the server: new ones many
// to a statement, changed ones against the server's version, column by column.
class TEnvioItens {
public:
    // Items go to the server this many to a statement.
    static constexpr int kItensPorComando = 200;

    // Sends every unsent item of the technician's orders (an order the server lacks goes first).
    // False after a failure that ends the run, reported through Notifica.
    static bool Enviar(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                       const TNotificaCallback& Notifica = {});
};
