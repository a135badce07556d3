#pragma once

#include "models/BaseModel.h"
#include "models/ClienteRecord.h"

#include <QDateTime>
#include <QString>

// The company's clients: local reads for the lists and the order editor, and the three client
// steps of the synchronisation run (send new, send changed, download changed). Indic_Sync tells
// the rows still to send (0: created or changed on the device) from those in step (1: received, or
// sent). None of them writes a mark: the run does, after the group's last step.
class TClienteModel {
public:
    // Downloads the company's clients changed on the server after UltimaData.
    static bool SincronizarClientes(int EmpresaID, const QDateTime& UltimaData, const TNotificaCallback& Notifica = {});
    // Sends the clients this device created, not yet sent and never changed since (DataUltSync is
    // not needed for that choice).
    static bool UploadClientesNaoEnviados(int EmpresaID, const QDateTime& DataUltSync,
                                          const TNotificaCallback& Notifica = {});
    // Inserts the client on the server (numbered there) or updates it when its uuid is already there.
    static bool EnviarClienteParaServidor(const TClienteRecord& Cliente, const TNotificaCallback& Notifica = {});
    // Sends the clients changed on the device and not yet sent (UltimaModificacao is not needed for
    // that choice); the server keeps each client's creator.
    static bool SincronizarClientesAtualizados(int EmpresaID, const QDateTime& UltimaModificacao,
                                               const TNotificaCallback& Notifica = {});
    // True also when no client has that uuid (Cliente is then empty); false only when the query fails.
    static bool GetCliente(const QString& Cliente_uuid, TClienteRecord& Cliente);
    // One page of the client list, ordered by Razao; replaces the rows of dsLista.
    static void GetListar(int OffSet, int Limit, const QString& Filtro, int TipoFiltro, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    // All clients on the device, whatever the list's filter; -1 on an error.
    static int GetCount();
};
