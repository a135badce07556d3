#pragma once

#include <QString>
#include <QStringList>

// Employees' passwords, on the central server and on the device alike, are kept only as salted
// PBKDF2-HMAC-SHA256 digests, in this one text format (the back office writes the same):
//
//     pbkdf2-sha256$<iterations>$<salt>$<digest>
//
// <iterations> in decimal, <salt> (16 random bytes) and <digest> (32 bytes) in standard Base64 with
// padding, over the password's UTF-8 bytes. The text carries its own work factor, so digests made
// with an older factor still check and raising it needs no conversion.
namespace SenhaProtegida {

// The work factor of new digests. The device never computes one on download: it stores the
// server's digest as it is and derives only at the login, off the UI thread.
inline constexpr int kIteracoes = 600'000;

// A new digest of Senha with a fresh random salt. Tests pass a small factor; the text records it.
QString Gerar(const QString& Senha, int Iteracoes = kIteracoes);
// The digests of many passwords, computed on the thread pool; same order as Senhas.
QStringList GerarVarias(const QStringList& Senhas, int Iteracoes = kIteracoes);
// Whether Texto is a digest in the format above (and not, say, a clear password).
bool EhDigesto(const QString& Texto);
// Whether Senha is the password behind Armazenada; false for any text that is not a digest.
bool Confere(const QString& Senha, const QString& Armazenada);

} // namespace SenhaProtegida
