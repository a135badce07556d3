// Runs the administrator's command tarvik-senhas against a test database, as an administrator
// would: the server's password in the environment, the new password on standard input.
#pragma once

#include "support/MySqlTestDatabase.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace empresa_test {

struct SaidaTarvikSenhas {
    int codigo = -1;
    QString saida;
    QString erros;
};

// semAmbiente: the TARVIK_DB_* variables left out, to see the command without them.
inline SaidaTarvikSenhas RodarTarvikSenhas(const MySqlTestDatabase& banco, const QStringList& argumentos,
                                           const QByteArray& entrada = {}, const QStringList& semAmbiente = {})
{
    const MySqlSettings s = banco.adminSettings();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* nome :
         {"TARVIK_DB_HOST", "TARVIK_DB_PORT", "TARVIK_DB_NAME", "TARVIK_DB_USER", "TARVIK_DB_PASSWORD", "TARVIK_DB_CA"})
        ambiente.remove(QString::fromLatin1(nome));
    ambiente.insert(QStringLiteral("TARVIK_DB_HOST"), s.host);
    ambiente.insert(QStringLiteral("TARVIK_DB_PORT"), QString::number(s.port));
    ambiente.insert(QStringLiteral("TARVIK_DB_NAME"), s.database);
    ambiente.insert(QStringLiteral("TARVIK_DB_USER"), s.user);
    // The administrator's link is TLS too, verified by the test server's throw-away CA.
    ambiente.insert(QStringLiteral("TARVIK_DB_CA"), qEnvironmentVariable("TARVIK_TEST_MYSQL_CA"));
    ambiente.insert(QStringLiteral("TARVIK_DB_PASSWORD"), s.password);
    for (const QString& nome : semAmbiente)
        ambiente.remove(nome);

    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(TARVIK_SENHAS_EXE), argumentos);
    EXPECT_TRUE(p.waitForStarted());
    p.write(entrada);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120'000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace empresa_test
