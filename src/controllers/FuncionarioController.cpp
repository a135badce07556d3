/*
 * Forwards employee synchronisation and the password login to TFuncionarioModel. The remembered
 * login first reads the stored reminder from TConfigLocalModel and then asks the model to validate
 * it. An exception while reading the reminder is turned into an error notice and a false result.
 */
#include "controllers/FuncionarioController.h"

#include "models/ConfigLocalModel.h"
#include "models/FuncionarioModel.h"

#include <exception>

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

bool TFuncionarioController::ValidarLoginLembrado(const QString& Email, int& Codigo, QString& Nome, QString& Cargo,
                                                  QString& Funcionario_uuid, const TNotificaCallback& Notifica)
{
    QString lembrado;
    bool lembrar = false;
    LembreteLogin::TLembrete lembrete;
    try {
        // The e-mail read here is not used. Validation goes by the Email argument together with
        // the stored reminder.
        TConfigLocalModel::ObterLembreteLogin(lembrado, lembrar, lembrete);
    } catch (const std::exception& e) {
        // Reports through the callback instead of letting the exception reach the login screen.
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
    return TFuncionarioModel::ValidarLoginLembrado(Email, lembrete, Codigo, Nome, Cargo, Funcionario_uuid, Notifica);
}
