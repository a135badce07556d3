#include "db/SenhaProtegida.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentMap>

namespace {

const QString kEsquema = QStringLiteral("pbkdf2-sha256");
constexpr int kBytesSal = 16;
constexpr int kBytesDigest = 32;
// A stored factor beyond this is not ours: refusing it keeps a tampered row from stalling the login.
constexpr int kIteracoesMaximas = 10'000'000;

QByteArray Derivar(const QString& Senha, const QByteArray& Sal, int Iteracoes, int Bytes)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, Senha.toUtf8(), Sal, Iteracoes,
                                              quint64(Bytes));
}

// Equal-length comparison that does not stop at the first different byte.
bool Iguais(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diferenca == 0;
}

} // namespace

namespace SenhaProtegida {

QString Gerar(const QString& Senha)
{
    QByteArray sal(kBytesSal, Qt::Uninitialized);
    QRandomGenerator::system()->generate(sal.begin(), sal.end());
    const QByteArray digest = Derivar(Senha, sal, kIteracoes, kBytesDigest);
    return QStringList{kEsquema, QString::number(kIteracoes), QString::fromLatin1(sal.toBase64()),
                       QString::fromLatin1(digest.toBase64())}
        .join(QLatin1Char('$'));
}

QStringList GerarVarias(const QStringList& Senhas)
{
    return QtConcurrent::blockingMapped<QStringList>(Senhas, [](const QString& senha) { return Gerar(senha); });
}

bool Confere(const QString& Senha, const QString& Armazenada)
{
    const QStringList partes = Armazenada.split(QLatin1Char('$'));
    if (partes.size() != 4 || partes.at(0) != kEsquema)
        return false;
    bool ok = false;
    const int iteracoes = partes.at(1).toInt(&ok);
    const QByteArray sal = QByteArray::fromBase64(partes.at(2).toLatin1());
    const QByteArray esperado = QByteArray::fromBase64(partes.at(3).toLatin1());
    if (!ok || iteracoes < 1 || iteracoes > kIteracoesMaximas || sal.isEmpty() || esperado.isEmpty())
        return false;
    return Iguais(Derivar(Senha, sal, iteracoes, int(esperado.size())), esperado);
}

} // namespace SenhaProtegida
