#pragma once

#include <QString>

// "Lembrar minha senha" without the password: the device keeps, with the e-mail, a random token
// and a seal that binds it to the employee and to the digest of their password at the time. A
// password changed on the server brings a new digest, and the seal no longer matches. Token and
// seal stay in this device's own file and are never sent anywhere.
namespace LembreteLogin {

struct TLembrete {
    QString Token;
    QString Selo;
};

// A fresh token, sealed to this employee and digest.
TLembrete Novo(const QString& Funcionario_uuid, const QString& Digesto);
// Whether Lembrete was sealed to this employee and digest.
bool Confere(const TLembrete& Lembrete, const QString& Funcionario_uuid, const QString& Digesto);

} // namespace LembreteLogin
