#pragma once

#include "db/LembreteLogin.h"
#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

// The device's own settings: the bound company, the remembered login and the per-entity
// synchronisation marks, in the single row of config_local (the orders mark on each technician's
// own employee row).
class TConfigLocalModel {
public:
    static bool InserirOuAtualizar(int EmpresaID, const QString& CNPJ, const TNotificaCallback& Notifica = {});
    static bool AtualizarUltimaSync(const QString& Tabela, const QDateTime& DataSync);
    static QDateTime ObterUltimaSync(const QString& Tabela);
    // The mark of a group as one technician's run reads and stores it. The orders group downloads
    // only that technician's orders, so its mark is the technician's own; every other key is the
    // device's mark, whoever runs.
    static QDateTime ObterUltimaSync(const QString& Tabela, const QString& Funcionario_uuid);
    static bool AtualizarUltimaSync(const QString& Tabela, const QString& Funcionario_uuid, const QDateTime& DataSync);
    // A technician without an orders mark of their own takes the one the device kept for every
    // technician before marks were per technician (an older file), so the first to log in after the
    // upgrade goes on from where the device stood; anyone after starts from zero.
    static bool AssumirMarcaDoDispositivo(const QString& Funcionario_uuid);
    // After a login: with Lembrar, the e-mail and a fresh token sealed to the employee's digest; the
    // password itself is never kept.
    static bool AtualizarLembreteLogin(bool Lembrar, const QString& Email, const QString& Funcionario_uuid);
    // The remembered e-mail and, when remembering was asked for, the token; false without a binding.
    static bool ObterLembreteLogin(QString& Email, bool& Lembrar, LembreteLogin::TLembrete& Lembrete);
    static bool LimparConfiguracaoLocal();
};
