/*
 * Returns TDispositivoModel's key for EmpresaID unchanged.
 */
#include "controllers/DispositivoController.h"

#include "models/DispositivoModel.h"

QString TDispositivoController::GetDispositivoKey(int EmpresaID)
{
    return TDispositivoModel::GetDispositivoKey(EmpresaID);
}
