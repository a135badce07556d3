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

bool TConfigLocalController::SalvarLoginLembrado(bool Lembrar, const QString& Email, const QString& Senha)
{
    return TConfigLocalModel::AtualizarLembreteLogin(Lembrar, Email, Senha);
}

bool TConfigLocalController::ObterLoginLembrado(QString& Email, QString& Senha, bool& Lembrar)
{
    return TConfigLocalModel::ObterLembreteLogin(Email, Senha, Lembrar);
}
