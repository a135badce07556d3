/*
 * Turns passwords into self-describing PBKDF2-HMAC-SHA256 texts and checks passwords against them.
 * Gerar draws a salt, Derivar runs OpenSSL's PBKDF2, and the four parts are joined with '$'.
 * Confere parses a stored text with Ler, derives again with the stored salt, factor and digest
 * length, and compares without early exit. EhDigesto uses the same parser, so a text Ler rejects
 * is neither a digest nor a match for any password.
 */
#include "db/SenhaProtegida.h"

#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentMap>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <optional>
#include <stdexcept>

namespace {

const QString kEsquema = QStringLiteral("pbkdf2-sha256");
constexpr int kBytesSal = 16;
constexpr int kBytesDigest = 32;
// Caps the decoded digest Ler accepts; since Confere derives as many bytes as the stored digest
// has, this also caps what PBKDF2 is asked to produce.
constexpr int kBytesDigestMaximo = 64;
// A stored factor beyond this is not ours: refusing it keeps a tampered row from stalling the login.
constexpr int kIteracoesMaximas = 10'000'000;

struct Digesto {
    int iteracoes = 0;
    QByteArray sal;
    QByteArray valor;
};

// Throws when OpenSSL reports failure, so the uninitialised output buffer is never returned or
// compared.
QByteArray Derivar(const QString& Senha, const QByteArray& Sal, int Iteracoes, int Bytes)
{
    const QByteArray senha = Senha.toUtf8();
    QByteArray saida(Bytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(senha.constData(), int(senha.size()), reinterpret_cast<const unsigned char*>(Sal.constData()),
                          int(Sal.size()), Iteracoes, EVP_sha256(), Bytes,
                          reinterpret_cast<unsigned char*>(saida.data())) != 1)
        throw std::runtime_error("PKCS5_PBKDF2_HMAC falhou");
    return saida;
}

std::optional<QByteArray> Base64(const QString& texto)
{
    // Any invalid Base64 character aborts the decoding, and an empty decoding is refused too, so
    // an empty salt or digest field never parses.
    const auto r = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.isEmpty())
        return std::nullopt;
    return r.decoded;
}

std::optional<Digesto> Ler(const QString& Texto)
{
    const QStringList partes = Texto.split(QLatin1Char('$'));
    // Exactly four fields: a text with an extra '$' or another scheme name fails here.
    if (partes.size() != 4 || partes.at(0) != kEsquema)
        return std::nullopt;
    bool ok = false;
    const int iteracoes = partes.at(1).toInt(&ok);
    const auto sal = Base64(partes.at(2));
    const auto valor = Base64(partes.at(3));
    // toInt fails on non-decimal text or overflow, and the range check then bounds the factor to 1
    // through 10,000,000.
    if (!ok || iteracoes < 1 || iteracoes > kIteracoesMaximas || !sal || !valor || valor->size() > kBytesDigestMaximo)
        return std::nullopt;
    return Digesto{iteracoes, *sal, *valor};
}

} // namespace

namespace SenhaProtegida {

QString Gerar(const QString& Senha, int Iteracoes)
{
    // A fresh salt per call, so two digests of the same password differ.
    QByteArray sal(kBytesSal, Qt::Uninitialized);
    QRandomGenerator::system()->generate(sal.begin(), sal.end());
    const QByteArray digest = Derivar(Senha, sal, Iteracoes, kBytesDigest);
    return QStringList{kEsquema, QString::number(Iteracoes), QString::fromLatin1(sal.toBase64()),
                       QString::fromLatin1(digest.toBase64())}
        .join(QLatin1Char('$'));
}

QStringList GerarVarias(const QStringList& Senhas, int Iteracoes)
{
    // Each password is derived on Qt's global thread pool; the call blocks until every one
    // finishes, and blockingMapped keeps the input order.
    return QtConcurrent::blockingMapped<QStringList>(
        Senhas, [Iteracoes](const QString& senha) { return Gerar(senha, Iteracoes); });
}

bool EhDigesto(const QString& Texto)
{
    return Ler(Texto).has_value();
}

bool Confere(const QString& Senha, const QString& Armazenada)
{
    const auto d = Ler(Armazenada);
    if (!d)
        return false;
    // Derives as many bytes as the stored digest holds, so a digest of any length up to 64 bytes
    // is compared byte for byte.
    const QByteArray calculado = Derivar(Senha, d->sal, d->iteracoes, int(d->valor.size()));
    // Compared without stopping at the first different byte.
    return CRYPTO_memcmp(calculado.constData(), d->valor.constData(), size_t(calculado.size())) == 0;
}

} // namespace SenhaProtegida
