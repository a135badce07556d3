#pragma once

#include "db/CamposSincronizados.h"
#include "db/MemTable.h"

#include <QHash>
#include <QList>
#include <QString>

struct TRegistroLocal;

// Records named by their order and item as well as by their UUID (a checklist answer, a custom
// field's value): two devices of the technician may each make the record under a UUID of its own.
// The server keeps one per order and item; the devices take its UUID.

// "x.ordem_uuid = :ordem_uuid_3 AND x.item_id = :item_id_3" for Prefixo "x." and Sufixo "_3".
QString CondicaoDaChave(const TTabelaSincronizada& Tabela, const QString& Prefixo, const QString& Sufixo);

// For the records whose natural key the server holds under another UUID: local UUID -> the
// server's. Raises on failure.
QHash<QString, QString> UuidsDoServidor(const TTabelaSincronizada& Tabela, const QList<TRegistroLocal>& Registros);

// The device's record takes the server's UUID; its notes of changed columns follow it, and every
// column counts as the device's own change (kVersaoIncerta), to be merged with the server's
// version at the next upload. Raises on failure.
void AdotarUuid(const TTabelaSincronizada& Tabela, const QString& Local, const QString& DoServidor);

// Before row Linha of a download is written: a local record with the same natural key under another
// UUID. One in step with the server is the same record made elsewhere and leaves the device; one
// waiting to be sent takes the server's UUID and waits to be merged. True when the row must not be
// written now. Raises on failure.
bool ConciliarChaveNatural(const TTabelaSincronizada& Tabela, const TMemTable& Linhas, int Linha);
