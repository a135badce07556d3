#pragma once

#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

// Binding the device to a company and undoing it.
class TStartupController {
public:
    // Copies the company with this CNPJ (digits and capital letters only) to the device, binds the
    // device to it and downloads its employees changed after LastMod. False when the company is not
    // found or cannot be stored; the reason has been notified.
    static bool AtivarEmpresaComCNPJ(const QString& CNPJ, const QDateTime& LastMod,
                                     const TNotificaCallback& Notifica = {});
    // Empties the device, closes both connections and recreates the local database file.
    static bool ResetAplicativoLocal(const TNotificaCallback& Notifica = {});
};
