#pragma once

#include "models/BaseModel.h"

#include <QString>

// Orders the back office gave to another technician leave this technician's device: each run asks
// the server who holds the technician's orders. A change the technician made offline to such an
// order is not written over the new owner's work: it goes to the server's history, and the summary
// names the order.
class TReatribuicaoSinc {
public:
    static bool Conferir(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                         const TNotificaCallback& Notifica = {});
};
