#include "controllers/AlteracoesPendentesController.h"

#include "models/AlteracoesPendentesModel.h"

int TAlteracoesPendentesController::GetCount(int EmpresaID, const QString& FuncionarioUUID)
{
    return TAlteracoesPendentesModel::GetCount(EmpresaID, FuncionarioUUID);
}
