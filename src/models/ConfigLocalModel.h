#pragma once

#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

// The device's own settings: the bound company, the remembered login and the per-entity
// synchronisation marks, all in the single row of config_local.
class TConfigLocalModel {
public:
    static bool InserirOuAtualizar(int EmpresaID, const QString& CNPJ, const TNotificaCallback& Notifica = {});
    static bool AtualizarUltimaSync(const QString& Tabela, const QDateTime& DataSync);
    static QDateTime ObterUltimaSync(const QString& Tabela);
    static bool AtualizarLembreteLogin(bool Lembrar, const QString& Email, const QString& Senha);
    static bool ObterLembreteLogin(QString& Email, QString& Senha, bool& Lembrar);
    static bool LimparConfiguracaoLocal();
};
