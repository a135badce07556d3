#include "controllers/FuncionarioController.h"

#include "models/FuncionarioModel.h"

bool TFuncionarioController::SincronizarFuncionarios(int EmpresaID, const QDateTime& LastMod,
                                                     const TNotificaCallback& Notifica)
{
    return TFuncionarioModel::SincronizarFuncionarios(EmpresaID, LastMod, Notifica);
}

bool TFuncionarioController::ValidarLogin(const QString& Email, const QString& Senha, int& Codigo, QString& Nome,
                                          QString& Cargo, QString& Funcionario_uuid, const TNotificaCallback& Notifica)
{
    return TFuncionarioModel::ValidarLogin(Email, Senha, Codigo, Nome, Cargo, Funcionario_uuid, Notifica);
}
