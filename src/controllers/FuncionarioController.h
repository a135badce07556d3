#pragma once

#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

class TFuncionarioController {
public:
    static bool SincronizarFuncionarios(int EmpresaID, const QDateTime& LastMod,
                                        const TNotificaCallback& Notifica = {});
    static bool ValidarLogin(const QString& Email, const QString& Senha, int& Codigo, QString& Nome, QString& Cargo,
                             QString& Funcionario_uuid, const TNotificaCallback& Notifica = {});
    // The login by the token this device keeps for the remembered e-mail, in place of a password.
    static bool ValidarLoginLembrado(const QString& Email, int& Codigo, QString& Nome, QString& Cargo,
                                     QString& Funcionario_uuid, const TNotificaCallback& Notifica = {});
};
