/*
 * Declares the stateless client facade. The three transfer methods and the list take an optional
 * progress and error callback that defaults to none. GetCliente and GetCount have no callback and
 * report only through their return value.
 */
#pragma once

#include "models/BaseModel.h"
#include "models/ClienteRecord.h"

#include <QDateTime>
#include <QString>

// Entry point of the screens and the synchronisation run to the client model.
class TClienteController {
public:
    static bool SincronizarClientes(int EmpresaID, const QDateTime& UltimaData, const TNotificaCallback& Notifica = {});
    static bool UploadClientesNaoEnviados(int EmpresaID, const QDateTime& DataUltSync,
                                          const TNotificaCallback& Notifica = {});
    static bool AtualizarClientesModificados(int EmpresaID, const QDateTime& UltimaModificacao,
                                             const TNotificaCallback& Notifica = {});
    // Cliente is filled from the model. The return value tells the caller whether the lookup
    // succeeded.
    static bool GetCliente(const QString& Cliente_uuid, TClienteRecord& Cliente);
    static void GetListar(int OffSet, int Limit, const QString& Filtro, int TipoFiltro, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    static int GetCount();
};
