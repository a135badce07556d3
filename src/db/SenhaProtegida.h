#pragma once

#include <QString>
#include <QStringList>

// Employees' passwords as the device keeps them: a salted PBKDF2-HMAC-SHA256 digest, never the
// password itself, so a lost device gives nobody's password away. The stored text carries its own
// work factor ("pbkdf2-sha256$iterations$salt$digest", Base64), so a later factor still reads
// older rows.
namespace SenhaProtegida {

// The work factor of new digests: as high as the activation of 1,000 employees allows within 2 s
// (bench/AtivacaoBench). Stored digests keep their own factor, so changing it needs no conversion.
inline constexpr int kIteracoes = 2000;

// A new digest of Senha with a fresh random salt.
QString Gerar(const QString& Senha);
// The digests of many passwords, computed on the thread pool; same order as Senhas.
QStringList GerarVarias(const QStringList& Senhas);
// Whether Senha is the password behind Armazenada; false for any text that is not a digest.
bool Confere(const QString& Senha, const QString& Armazenada);

} // namespace SenhaProtegida
