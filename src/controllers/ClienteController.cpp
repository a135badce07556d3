/*
 * Forwards client work from the screens and the synchronisation run to TClienteModel. It has three
 * transfer steps (full download, upload of local clients, download of changes) and three reads. No
 * state is kept here, and every result is the model's unchanged.
 */
#include "controllers/ClienteController.h"

#include "models/ClienteModel.h"

bool TClienteController::SincronizarClientes(int EmpresaID, const QDateTime& UltimaData,
                                             const TNotificaCallback& Notifica)
{
    return TClienteModel::SincronizarClientes(EmpresaID, UltimaData, Notifica);
}

bool TClienteController::UploadClientesNaoEnviados(int EmpresaID, const QDateTime& DataUltSync,
                                                   const TNotificaCallback& Notifica)
{
    return TClienteModel::UploadClientesNaoEnviados(EmpresaID, DataUltSync, Notifica);
}

bool TClienteController::AtualizarClientesModificados(int EmpresaID, const QDateTime& UltimaModificacao,
                                                      const TNotificaCallback& Notifica)
{
    // The one method whose name differs from the model's. It is the download of clients changed
    // since UltimaModificacao, not an upload.
    return TClienteModel::SincronizarClientesAtualizados(EmpresaID, UltimaModificacao, Notifica);
}

bool TClienteController::GetCliente(const QString& Cliente_uuid, TClienteRecord& Cliente)
{
    return TClienteModel::GetCliente(Cliente_uuid, Cliente);
}

void TClienteController::GetListar(int OffSet, int Limit, const QString& Filtro, int TipoFiltro, TMemTable& dsLista,
                                   const TNotificaCallback& Notifica)
{
    // Returns nothing. The rows arrive in dsLista, and any error reaches the caller only through
    // Notifica.
    TClienteModel::GetListar(OffSet, Limit, Filtro, TipoFiltro, dsLista, Notifica);
}

int TClienteController::GetCount()
{
    return TClienteModel::GetCount();
}
