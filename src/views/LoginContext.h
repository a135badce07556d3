#pragma once

#include <QString>

// The login context every screen after the login carries: the bound company and the logged-in employee,
// each property read and written directly from its field. Set by the opener before the screen is shown.
class TLoginContext {
public:
    int Empresa_id() const { return FEmpresa_id; }
    void setEmpresa_id(int Value) { FEmpresa_id = Value; }
    QString Empresa_Nome() const { return FEmpresa_Nome; }
    void setEmpresa_Nome(const QString& Value) { FEmpresa_Nome = Value; }
    QString Funcionario_uuid() const { return FFuncionario_uuid; }
    void setFuncionario_uuid(const QString& Value) { FFuncionario_uuid = Value; }
    QString Funcionario_Nome() const { return FFuncionario_Nome; }
    void setFuncionario_Nome(const QString& Value) { FFuncionario_Nome = Value; }
    QString Funcionario_Cargo() const { return FFuncionario_Cargo; }
    void setFuncionario_Cargo(const QString& Value) { FFuncionario_Cargo = Value; }

protected:
    ~TLoginContext() = default;

    int FEmpresa_id = 0;
    QString FEmpresa_Nome;
    QString FFuncionario_uuid;
    QString FFuncionario_Nome;
    QString FFuncionario_Cargo;
};
