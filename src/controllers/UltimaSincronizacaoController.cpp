/*
 * Records and reads back an employee's last synchronisation run by passing both calls unchanged to
 * TUltimaSincronizacaoModel.
 */
#include "controllers/UltimaSincronizacaoController.h"

bool TUltimaSincronizacaoController::Registrar(const QString& FuncionarioUUID, const TUltimaSincronizacao& Execucao)
{
    return TUltimaSincronizacaoModel::Registrar(FuncionarioUUID, Execucao);
}

bool TUltimaSincronizacaoController::Obter(const QString& FuncionarioUUID, TUltimaSincronizacao& Execucao)
{
    return TUltimaSincronizacaoModel::Obter(FuncionarioUUID, Execucao);
}
