#pragma once

#include <QString>

// The company and the logged-in employee that every screen after the login carries and hands on
// to the screens it opens.
class TContextoLogin {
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

    // Takes the five values of another screen.
    void CopiarContexto(const TContextoLogin& Origem) { *this = Origem; }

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
