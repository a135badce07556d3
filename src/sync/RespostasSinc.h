#pragma once

#include "models/BaseModel.h"
#include "sync/EnvioFilhos.h"

#include <QDateTime>
#include <QString>

// An order's checklist answers and custom field values on their way between the technician's
// device and the server: one record per order and checklist item (custom field), with the order's
// other children's guarantees (isolation, deletions, merge by field and history).

TEnvioDeFilhos EnvioDeRespostas();
TEnvioDeFilhos EnvioDeValoresCampos();

// The answers (values) of the technician's orders changed on the server since Marca, or whose order
// changed since, and those waiting. False after a failure that ends the run, reported through
// Notifica.
bool BaixarRespostas(int EmpresaID, const QString& TecnicoUUID, const QDateTime& Marca,
                     const TNotificaCallback& Notifica = {});
bool BaixarValoresCampos(int EmpresaID, const QString& TecnicoUUID, const QDateTime& Marca,
                         const TNotificaCallback& Notifica = {});
