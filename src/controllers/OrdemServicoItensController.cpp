/*
 * Routes the service items of an order. Local reads and writes and the download of changes go to
 * TItemServicoModel. The upload of unsent items goes through the shared child sender from the sync
 * layer, the same path the checklist answers use.
 */
#include "controllers/OrdemServicoItensController.h"

#include "models/OrdemServicoItensModel.h"
#include "sync/EnvioFilhos.h"

bool TItemServicoController::Inserir(const QString& OrdemUUID, const QString& ProdServUUID, const QString& Tipo,
                                     const QString& Descricao, double Quantidade, double ValorUnitario)
{
    // Quantidade and ValorUnitario are doubles passed untouched; no range check happens here.
    return TItemServicoModel::Inserir(OrdemUUID, ProdServUUID, Tipo, Descricao, Quantidade, ValorUnitario);
}

bool TItemServicoController::Atualizar(const QString& item_uuid, const QString& ProdServUUID, const QString& Tipo,
                                       const QString& Descricao, double Quantidade, double ValorUnitario)
{
    return TItemServicoModel::Atualizar(item_uuid, ProdServUUID, Tipo, Descricao, Quantidade, ValorUnitario);
}

bool TItemServicoController::RemoverItem(const QString& item_uuid)
{
    // RemoverItem forwards to the model's Excluir.
    return TItemServicoModel::Excluir(item_uuid);
}

void TItemServicoController::GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                                       const TNotificaCallback& Notifica)
{
    TItemServicoModel::GetListar(OffSet, Limit, OrdemUUID, dsLista, Notifica);
}

int TItemServicoController::GetCount(const QString& OrdemUUID)
{
    return TItemServicoModel::GetCount(OrdemUUID);
}

// Order key first, item key second: the reverse of the attachment controller's GetItem. The five
// output parameters are filled by the model.
bool TItemServicoController::GetItem(const QString& OrdemUUID, const QString& ItemUUID, QString& ProdServUUID,
                                     QString& Tipo, QString& Descricao, double& Quantidade, double& ValorUnitario)
{
    return TItemServicoModel::GetItem(OrdemUUID, ItemUUID, ProdServUUID, Tipo, Descricao, Quantidade, ValorUnitario);
}

bool TItemServicoController::UploadItensNaoEnviados(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                                                    const TNotificaCallback& Notifica)
{
    Q_UNUSED(EmpresaID) // the local file holds only the bound company's orders
    return EnviarFilhos(EnvioDeItens(), TecnicoUUID, DispKey, Notifica);
}

bool TItemServicoController::SincronizarItensAtualizados(int EmpresaID, const QString& TecnicoUUID,
                                                         const QDateTime& LastMod, const TNotificaCallback& Notifica)
{
    // The download still goes through the model and, unlike the upload, uses EmpresaID.
    return TItemServicoModel::SincronizarItensAtualizados(EmpresaID, TecnicoUUID, LastMod, Notifica);
}
