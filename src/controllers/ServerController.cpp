/*
 * Forwards the server clock, connection check and TLS-setting query to TServerModel, returning its
 * results unchanged.
 */
#include "controllers/ServerController.h"

#include "models/ServerModel.h"

bool TServerController::GetDataHoraServer(QDateTime& DataHoraServer)
{
    return TServerModel::GetDataHoraServer(DataHoraServer);
}

void TServerController::VerificarConexao()
{
    TServerModel::VerificarConexao();
}

bool TServerController::ConexaoSemCriptografia()
{
    return TServerModel::ConexaoSemCriptografia();
}
