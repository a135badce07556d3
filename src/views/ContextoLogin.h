#pragma once

#include <QString>

// The company and the logged-in employee. Every screen opened from the home menu carries them and
// copies them into the screens it opens.
class TContextoLogin {
public:
    int Empresa_id() const { return FEmpresa_id; }
    void setEmpresa_id(int Valor) { FEmpresa_id = Valor; }
    QString Empresa_Nome() const { return FEmpresa_Nome; }
    void setEmpresa_Nome(const QString& Valor) { FEmpresa_Nome = Valor; }
    QString Funcionario_uuid() const { return FFuncionario_uuid; }
    void setFuncionario_uuid(const QString& Valor) { FFuncionario_uuid = Valor; }
    QString Funcionario_Nome() const { return FFuncionario_Nome; }
    void setFuncionario_Nome(const QString& Valor) { FFuncionario_Nome = Valor; }
    QString Funcionario_Cargo() const { return FFuncionario_Cargo; }
    void setFuncionario_Cargo(const QString& Valor) { FFuncionario_Cargo = Valor; }

    // Takes the five values of the opener.
    void CopiarContextoLogin(const TContextoLogin& De) { *this = De; }

protected:
    TContextoLogin() = default;
    TContextoLogin(const TContextoLogin&) = default;
    TContextoLogin& operator=(const TContextoLogin&) = default;
    ~TContextoLogin() = default;

private:
    int FEmpresa_id = 0;
    QString FEmpresa_Nome;
    QString FFuncionario_uuid;
    QString FFuncionario_Nome;
    QString FFuncionario_Cargo;
};
