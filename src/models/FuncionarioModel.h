#pragma once

#include "db/LembreteLogin.h"
#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

// The company's employees: downloaded from the central database, logins checked on the device only.
class TFuncionarioModel {
public:
    // Stores (insert or update) every employee of the company changed on the server after LastMod.
    static bool SincronizarFuncionarios(int EmpresaID, const QDateTime& LastMod,
                                        const TNotificaCallback& Notifica = {});
    // Checks e-mail and password against the local employees; refusals are kind 0.
    static bool ValidarLogin(const QString& Email, const QString& Senha, int& Codigo, QString& Nome, QString& Cargo,
                             QString& Funcionario_uuid, const TNotificaCallback& Notifica = {});
    // The same check by the token "Lembrar minha senha" left on this device instead of a password.
    static bool ValidarLoginLembrado(const QString& Email, const LembreteLogin::TLembrete& Lembrete, int& Codigo,
                                     QString& Nome, QString& Cargo, QString& Funcionario_uuid,
                                     const TNotificaCallback& Notifica = {});
};
