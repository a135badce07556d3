/*
 * Forwards the pending-change queries unchanged to TAlteracoesPendentesModel: a total, and a
 * per-kind breakdown written into Aguardando with the model's success flag.
 */
#include "controllers/AlteracoesPendentesController.h"

#include "models/AlteracoesPendentesModel.h"

int TAlteracoesPendentesController::GetCount(int EmpresaID, const QString& FuncionarioUUID)
{
    return TAlteracoesPendentesModel::GetCount(EmpresaID, FuncionarioUUID);
}

bool TAlteracoesPendentesController::GetPorTipo(int EmpresaID, const QString& FuncionarioUUID,
                                                TAguardandoEnvio& Aguardando)
{
    return TAlteracoesPendentesModel::GetPorTipo(EmpresaID, FuncionarioUUID, Aguardando);
}
