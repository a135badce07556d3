/*
 * Passes local settings between the screens and TConfigLocalModel. These settings are the
 * last-synchronisation marks, per table or per table and employee, and the remembered login. Every
 * method forwards except ObterLoginLembrado, which reduces the stored reminder to a yes/no flag.
 */
#include "controllers/ConfigLocalController.h"

#include "models/ConfigLocalModel.h"

bool TConfigLocalController::AtualizarSync(const QString& Tabela, const QDateTime& Data)
{
    return TConfigLocalModel::AtualizarUltimaSync(Tabela, Data);
}

QDateTime TConfigLocalController::ObterSync(const QString& Tabela)
{
    return TConfigLocalModel::ObterUltimaSync(Tabela);
}

// Per-employee overload of the mark, kept apart from the table-wide one above.
bool TConfigLocalController::AtualizarSync(const QString& Tabela, const QString& Funcionario_uuid,
                                           const QDateTime& Data)
{
    return TConfigLocalModel::AtualizarUltimaSync(Tabela, Funcionario_uuid, Data);
}

QDateTime TConfigLocalController::ObterSync(const QString& Tabela, const QString& Funcionario_uuid)
{
    return TConfigLocalModel::ObterUltimaSync(Tabela, Funcionario_uuid);
}

bool TConfigLocalController::AssumirMarcaDoDispositivo(const QString& Funcionario_uuid)
{
    return TConfigLocalModel::AssumirMarcaDoDispositivo(Funcionario_uuid);
}

bool TConfigLocalController::SalvarLoginLembrado(bool Lembrar, const QString& Email, const QString& Funcionario_uuid)
{
    return TConfigLocalModel::AtualizarLembreteLogin(Lembrar, Email, Funcionario_uuid);
}

bool TConfigLocalController::ObterLoginLembrado(QString& Email, bool& Lembrar, bool& SenhaLembrada)
{
    // Local only: the reminder, token included, never leaves this method.
    LembreteLogin::TLembrete lembrete;
    const bool vinculado = TConfigLocalModel::ObterLembreteLogin(Email, Lembrar, lembrete);
    // The token counts as a remembered password when it is non-empty.
    SenhaLembrada = !lembrete.Token.isEmpty();
    // The returned flag is the model's result, independent of SenhaLembrada.
    return vinculado;
}
