/*
 * Forwards each catalogue call from the screens and the synchronisation run to
 * TProdutosServicosModel, passing every argument through and returning its result unchanged. No
 * state is kept here, so behaviour, failures and notifications all come from the model.
 */
#include "controllers/ProdutosServicosController.h"

#include "models/ProdutosServicosModel.h"

bool TProdutosServicosController::SincronizarProdutosServicos(int EmpresaID, const QDateTime& LastMod,
                                                              const TNotificaCallback& Notifica)
{
    return TProdutosServicosModel::SincronizarProdutosServicos(EmpresaID, LastMod, Notifica);
}

void TProdutosServicosController::GetListar(int OffSet, int Limit, const QString& Filtro, int tipo,
                                            TMemTable& dsLista, const TNotificaCallback& Notifica)
{
    TProdutosServicosModel::GetListar(OffSet, Limit, Filtro, tipo, dsLista, Notifica);
}

int TProdutosServicosController::GetCount()
{
    return TProdutosServicosModel::GetCount();
}
