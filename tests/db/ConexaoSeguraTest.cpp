// The link to the central database: TLS verified against the configured CA and host name, and the
// device's least-privileged user.
#include "db/Exception.h"
#include "db/MySqlConnection.h"
#include "db/RemoteConfig.h"
#include "support/MySqlTestDatabase.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A CA of its own, unrelated to the one that signed the test server's certificate.
QString OutraAutoridade(const QTemporaryDir& pasta)
{
    const QString ca = pasta.filePath(QStringLiteral("outra-ca.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
                   "-subj", "/CN=Outra CA", "-keyout", pasta.filePath(QStringLiteral("outra-ca.key")), "-out", ca});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return QString();
    return ca;
}

// The message of a connection that must be refused; a failure of the test when it connects.
QString MensagemDaRecusa(TMySqlConnection& conn)
{
    try {
        conn.scalar(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "connected";
    } catch (const EDatabaseError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(ConexaoSegura, TheDeviceUserConnectsOverVerifiedTls)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    TMySqlConnection conn;
    conn.setSettings(db.settings());
    const TMemTable tls = conn.query(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_version'"));
    ASSERT_EQ(tls.rowCount(), 1);
    EXPECT_TRUE(tls.asString(0, QStringLiteral("Value")).startsWith(QStringLiteral("TLS"))) << "an encrypted link";
    EXPECT_TRUE(conn.scalar(QStringLiteral("SELECT CURRENT_USER()")).toString().startsWith(db.settings().user + '@'));
}

TEST(ConexaoSegura, AServerWhoseCertificateDoesNotMatchIsRefusedNeverDowngraded)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    QTemporaryDir pasta;
    const QString outra = OutraAutoridade(pasta);
    ASSERT_FALSE(outra.isEmpty()) << "openssl could not make a CA";

    struct Caso {
        const char* nome;
        QString host;
        QString ca;
        QString esperado;
    };
    const QString recusa = QStringLiteral("Conexão segura (TLS) com o servidor central");
    const Caso casos[] = {
        {"certificate of another CA", QStringLiteral("127.0.0.1"), outra, recusa},
        // The certificate names 127.0.0.1 only.
        {"host name not in the certificate", QStringLiteral("localhost"), db.settings().caFile, recusa},
        // TLS required, no CA of ours: the system's authorities do not know the throw-away one.
        {"no CA configured", QStringLiteral("127.0.0.1"), QString(),
         QStringLiteral("Informe a autoridade certificadora")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        MySqlSettings s = db.settings();
        s.host = c.host;
        s.caFile = c.ca;
        s.requireTls = true;
        TMySqlConnection conn;
        conn.setSettings(s);
        const QString erro = MensagemDaRecusa(conn);
        EXPECT_TRUE(erro.contains(recusa)) << erro.toStdString();
        EXPECT_TRUE(erro.contains(c.esperado)) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral("Detalhe: "))) << erro.toStdString();
        EXPECT_FALSE(conn.isConnected());
    }

    // Asked for a plain link, the client does not offer TLS, and the server refuses the device user
    // with a message of its own that names the setting, not the certificate's.
    MySqlSettings claro = db.settings();
    claro.caFile.clear();
    claro.requireTls = false;
    TMySqlConnection conn;
    conn.setSettings(claro);
    try {
        conn.scalar(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "the device user got in without TLS";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("sem criptografia"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("exigir_tls = false"))) << e.what();
        EXPECT_FALSE(e.message().contains(recusa)) << e.what();
    }
}

// The settings as the program reads them: with no CA given TLS is still required and the server's
// certificate is checked against the system's authorities (which do not know the test's own), and
// only exigir_tls = false written on purpose makes the client go without TLS.
TEST(ConexaoSegura, WithoutACaTheProgramStillRequiresTlsAndAPlainLinkMustBeAskedFor)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    TempHome home;
    ScopedEnv env;
    env.Unset("TARVIK_DB_CA");
    env.Unset("TARVIK_DB_REQUIRE_TLS");
    struct Caso {
        const char* nome;
        const char* exigir; // TARVIK_DB_REQUIRE_TLS when given
        bool exigeTls;
        QString esperado;
    };
    const Caso casos[] = {
        {"nothing set", nullptr, true, QStringLiteral("o certificado do servidor não foi validado")},
        {"plain asked for", "false", false, QStringLiteral("conexão sem criptografia")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ScopedEnv exigir;
        if (c.exigir)
            exigir.Set("TARVIK_DB_REQUIRE_TLS", c.exigir);
        const MySqlSettings s = RemoteDatabaseSettings();
        EXPECT_TRUE(s.caFile.isEmpty());
        EXPECT_EQ(s.requireTls, c.exigeTls);
        TMySqlConnection conn;
        conn.setSettings(s);
        const QString erro = MensagemDaRecusa(conn);
        EXPECT_TRUE(erro.contains(c.esperado)) << erro.toStdString();
        EXPECT_FALSE(conn.isConnected());
    }
}

TEST(ConexaoSegura, TheDeviceUserCanNeitherDeleteNorTouchTheBackOfficesTables)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    TMySqlConnection conn;
    conn.setSettings(db.settings());
    const char* const recusados[] = {
        "DELETE FROM ordem_servico",
        "DELETE FROM clientes",
        "DELETE FROM sinc_exclusoes",
        "UPDATE ordem_servico_historico SET descricao = 'x'",
        "UPDATE funcionario SET Qorda_Pass = 'x'",
        "INSERT INTO empresas (cnpj) VALUES ('00000000000000')",
        "UPDATE produto_servico SET valor_unitario = 0",
        "DROP TABLE clientes",
        "CREATE TABLE outra (a INT)",
    };
    for (const char* sql : recusados) {
        SCOPED_TRACE(sql);
        try {
            conn.exec(QString::fromLatin1(sql));
            ADD_FAILURE() << "allowed";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("aplique server/grants.sql"))) << e.what();
        }
    }
    // What the program does use is there, numbering included.
    EXPECT_EQ(conn.exec(QStringLiteral("INSERT INTO ordem_servico (id, empresa_id, ordem_uuid) VALUES (0, 1, '{A}')")),
              1);
    EXPECT_EQ(conn.exec(QStringLiteral("UPDATE ordem_servico SET descricao = 'x' WHERE ordem_uuid = '{A}'")), 1);
    EXPECT_EQ(db.admin().scalar(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = '{A}'")).toInt(), 1);
}
