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

bool TConfigLocalController::SalvarLoginLembrado(bool Lembrar, const QString& Email, const QString& Senha)
{
    return TConfigLocalModel::AtualizarLembreteLogin(Lembrar, Email, Senha);
}

bool TConfigLocalController::ObterLoginLembrado(QString& Email, QString& Senha, bool& Lembrar)
{
    return TConfigLocalModel::ObterLembreteLogin(Email, Senha, Lembrar);
}
