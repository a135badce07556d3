#pragma once

#include "db/CamposSincronizados.h"
#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

// Deletions travel both ways: an item or attachment the technician deletes is deleted on the server
// too, and whatever the server deleted (the log its triggers keep, sinc_exclusoes) leaves the device.
// A deleted record never comes back: a download does not bring back what the device deleted and
// has not sent yet, and an upload never re-creates what the server deleted.
class TExclusoesSinc {
public:
    // The technician deletes the record on the device: it leaves the local table and waits, in the
    // local log, to be deleted on the server. Raises EDatabaseError on failure.
    static void Excluir(const TTabelaSincronizada& Tabela, const QString& Uuid);
    // Whether the device deleted the record and has not told the server yet.
    static bool ExclusaoPendente(const TTabelaSincronizada& Tabela, const QString& Uuid);

    // The device's deletions go to the server (the server keeps each deleted row in its history).
    static bool Enviar(const QString& TecnicoUUID, const TNotificaCallback& Notifica = {});
    // The company's deletions logged on the server after Marca leave the device; a record the
    // technician changed and did not send goes to the server's history first.
    // DispKey names the device in the history.
    static bool Receber(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey, const QDateTime& Marca,
                        const TNotificaCallback& Notifica = {});
};
