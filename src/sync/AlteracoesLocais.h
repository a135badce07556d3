#pragma once

#include "db/CamposSincronizados.h"
#include "db/MemTable.h"
#include "sync/EnvioComVersao.h"

#include <QHash>
#include <QString>
#include <QVariant>

// The device's side of an upload: what it changed, and the record once the server took it.

// The record of a local selection's row (every column of the table but a file), with the server's
// version it was made on and, for a record the server acknowledged, its changed columns and the
// values they held in that version. Raises EDatabaseError on failure.
TRegistroLocal RegistroDaLinha(const TTabelaSincronizada& Tabela, const TMemTable& Linhas, int Linha);

// The record as the server holds it now: its version, the columns only the server changed, and
// nothing left to send, inside the caller's local transaction. Raises EDatabaseError on failure.
void ConfirmarEnvio(const TTabelaSincronizada& Tabela, const QString& Uuid, qint64 Versao,
                    const QHash<QString, QVariant>& DoServidor);

// The device's new records are about to be inserted on the server: from now on the server's
// version 1 of each is the device's own (kVersaoEnviada), and only what changes after counts as
// changed since. Sets Versao of each record. Raises EDatabaseError on failure.
void MarcarInsercao(const TTabelaSincronizada& Tabela, QList<TRegistroLocal>& Registros);

// The device forgets what it noted as changed on the record (it was sent, or deleted).
void EsquecerAlteracoes(const TTabelaSincronizada& Tabela, const QString& Uuid);
