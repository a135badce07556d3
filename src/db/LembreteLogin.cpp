/*
 * Makes and checks remembered-login records. Novo draws a random token and seals it with
 * HMAC-SHA256 over the employee and digest. Confere recomputes the seal from the stored token and
 * compares the Base64 text.
 */
#include "db/LembreteLogin.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

constexpr int kBytesToken = 32;

QByteArray Selar(const QByteArray& Token, const QString& Funcionario_uuid, const QString& Digesto)
{
    // The token is the HMAC key, and the newline keeps the employee and the digest apart in the
    // signed text.
    return QMessageAuthenticationCode::hash((Funcionario_uuid + QLatin1Char('\n') + Digesto).toUtf8(), Token,
                                            QCryptographicHash::Sha256);
}

} // namespace

namespace LembreteLogin {

TLembrete Novo(const QString& Funcionario_uuid, const QString& Digesto)
{
    QByteArray token(kBytesToken, Qt::Uninitialized);
    QRandomGenerator::system()->generate(token.begin(), token.end());
    return {QString::fromLatin1(token.toBase64()),
            QString::fromLatin1(Selar(token, Funcionario_uuid, Digesto).toBase64())};
}

bool Confere(const TLembrete& Lembrete, const QString& Funcionario_uuid, const QString& Digesto)
{
    const QByteArray token = QByteArray::fromBase64(Lembrete.Token.toLatin1());
    // A token that does not decode to 32 bytes, or an empty digest, never matches.
    if (token.size() != kBytesToken || Digesto.isEmpty())
        return false;
    return Selar(token, Funcionario_uuid, Digesto).toBase64() == Lembrete.Selo.toLatin1();
}

} // namespace LembreteLogin
