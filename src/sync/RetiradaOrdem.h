#pragma once

#include "db/SqlParams.h"

#include <QString>

// An order leaves the device for good (the back office deleted it, or gave it to another
// technician): whatever the technician changed on it and did not send yet (the order, its items,
// its attachments) goes to the server's history first, and the summary names it ("OS 42" and
// Desfecho, such as ": excluída no escritório; alteração guardada no histórico").
// Motivo: MotivoHistorico::Excluida or ::Reatribuida; Autoria: the device (:dispositivo) and the
// technician (:tecnico) the history names. Nothing happens when the device does not hold the
// order. Raises on failure.
void RetirarOrdemDoDispositivo(const QString& OrdemUuid, const QString& Motivo, const QString& Desfecho,
                               const SqlParams& Autoria);
