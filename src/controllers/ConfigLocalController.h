/*
 * Declares the stateless facade for the local settings, where each synchronisation mark comes in
 * two forms: per table, and per table and employee.
 */
#pragma once

#include <QDateTime>
#include <QString>

class TConfigLocalController {
public:
    // Setter and getter must use the same overload: a mark saved per employee is not read back by
    // the table-only ObterSync.
    static bool AtualizarSync(const QString& Tabela, const QDateTime& Data);
    static QDateTime ObterSync(const QString& Tabela);
    static bool AtualizarSync(const QString& Tabela, const QString& Funcionario_uuid, const QDateTime& Data);
    static QDateTime ObterSync(const QString& Tabela, const QString& Funcionario_uuid);
    static bool AssumirMarcaDoDispositivo(const QString& Funcionario_uuid);
    static bool SalvarLoginLembrado(bool Lembrar, const QString& Email, const QString& Funcionario_uuid);
    // SenhaLembrada: a token stands in for the password (see TFuncionarioController::ValidarLoginLembrado).
    static bool ObterLoginLembrado(QString& Email, bool& Lembrar, bool& SenhaLembrada);
};
