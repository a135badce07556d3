/*
 * Forwards attachment work to TOrdemServicoIAnexosModel unchanged. This covers inserting, reading
 * the metadata or the file, deleting, listing and counting the attachments of an order, plus the
 * upload of unsent attachments and the download of changed ones. No state is kept, so the calls
 * may come in any order.
 */
#include "controllers/OrdemServicoIAnexosController.h"

#include "models/OrdemServicoIAnexosModel.h"

bool TOrdemServicoIAnexosController::Inserir(const QString& OrdemUUID, const QString& Tipo, const QString& Descricao,
                                             const QByteArray& Anexo, const TNotificaCallback& Notifica)
{
    // The attachment bytes and Tipo reach the model untouched; no type or size check happens at
    // this level.
    return TOrdemServicoIAnexosModel::Inserir(OrdemUUID, Tipo, Descricao, Anexo, Notifica);
}

bool TOrdemServicoIAnexosController::GetItem(const QString& ItemUUID, const QString& OrdemUUID, QString& Tipo,
                                             QString& Descricao, QDateTime& created_on,
                                             const TNotificaCallback& Notifica)
{
    // Both keys are passed, item first and order second. Tipo, Descricao and created_on come back
    // filled by the model.
    return TOrdemServicoIAnexosModel::GetItem(ItemUUID, OrdemUUID, Tipo, Descricao, created_on, Notifica);
}

bool TOrdemServicoIAnexosController::Excluir(const QString& item_uuid)
{
    // Deletion takes only the item key and no callback, so a failure shows only in the returned
    // flag.
    return TOrdemServicoIAnexosModel::Excluir(item_uuid);
}

void TOrdemServicoIAnexosController::GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                                               const TNotificaCallback& Notifica)
{
    TOrdemServicoIAnexosModel::GetListar(OffSet, Limit, OrdemUUID, dsLista, Notifica);
}

int TOrdemServicoIAnexosController::GetCount(const QString& OrdemUUID)
{
    return TOrdemServicoIAnexosModel::GetCount(OrdemUUID);
}

bool TOrdemServicoIAnexosController::GetArquivo(const QString& ItemUUID, const QString& OrdemUUID, QByteArray& Anexo,
                                                const TNotificaCallback& Notifica)
{
    // The metadata and the file bytes are read by separate calls; GetItem does not load Anexo.
    return TOrdemServicoIAnexosModel::GetArquivo(ItemUUID, OrdemUUID, Anexo, Notifica);
}

bool TOrdemServicoIAnexosController::UploadAnexosNaoEnviados(int EmpresaID, const QString& TecnicoUUID,
                                                             const QString& DispKey, const TNotificaCallback& Notifica)
{
    // The upload needs the technician and the device key as well as the company.
    return TOrdemServicoIAnexosModel::UploadAnexosNaoEnviados(EmpresaID, TecnicoUUID, DispKey, Notifica);
}

bool TOrdemServicoIAnexosController::SincronizarAnexosAtualizados(int EmpresaID, const QString& TecnicoUUID,
                                                                  const QDateTime& LastMod,
                                                                  const TNotificaCallback& Notifica)
{
    // The download of attachments changed since LastMod for this technician does not use the
    // device key.
    return TOrdemServicoIAnexosModel::SincronizarAnexosAtualizados(EmpresaID, TecnicoUUID, LastMod, Notifica);
}
