// The central server's settings: tarvik.conf in the data folder, environment variables over it, and
// a clear refusal naming the setting for anything that cannot be used.
#include "db/AppPaths.h"
#include "db/Exception.h"
#include "db/LimiteAnexo.h"
#include "db/RemoteConfig.h"
#include "db/cConfigDB.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// The seven server variables that ConfiguracaoServidorTest::SetUp clears, so a value left in the
// shell that runs the tests cannot override what a test writes to tarvik.conf.
const char* const kVariaveis[] = {"TARVIK_DB_HOST",     "TARVIK_DB_PORT", "TARVIK_DB_NAME",       "TARVIK_DB_USER",
                                  "TARVIK_DB_PASSWORD", "TARVIK_DB_CA",   "TARVIK_DB_REQUIRE_TLS"};

// A data folder with no server variables set, so only the file speaks.
class ConfiguracaoServidorTest : public ::testing::Test {
protected:
    // Runs before each test body, so each test starts with only the file as a source; a test that
    // wants a variable sets it on env or on a ScopedEnv of its own.
    void SetUp() override
    {
        for (const char* v : kVariaveis)
            env.Unset(v);
    }
    // Writes the named file straight into the temporary data folder, replacing any earlier one; a
    // failing ASSERT here returns only from this helper, not from the calling test.
    void Gravar(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(home.path() + QLatin1Char('/') + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    ScopedEnv env;
    TempHome home;
};

const QByteArray kCertificado = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";

} // namespace

TEST_F(ConfiguracaoServidorTest, TheFileGivesTheSettingsAndTheEnvironmentOverridesIt)
{
    Gravar(QStringLiteral("ca.pem"), kCertificado);
    Gravar(QStringLiteral("tarvik.conf"), "[servidor]\nendereco=bd.empresa.com.br\nporta=3310\nbanco=tvk\n"
                                          "usuario=tecnicos\nsenha=\"s3nh@, com ; coisas\"\nca=ca.pem\n");
    MySqlSettings s = RemoteDatabaseSettings();
    EXPECT_TRUE(s.configError.isEmpty()) << s.configError.toStdString();
    EXPECT_EQ(s.host, "bd.empresa.com.br");
    EXPECT_EQ(s.port, 3310);
    EXPECT_EQ(s.database, "tvk");
    EXPECT_EQ(s.user, "tecnicos");
    EXPECT_EQ(s.password, "s3nh@, com ; coisas");
    // ca=ca.pem is written relative and comes back resolved against the data folder, home.path().
    EXPECT_EQ(s.caFile, home.path() + "/ca.pem") << "relative to the data folder";
    EXPECT_TRUE(s.requireTls) << "a configured CA means TLS is required";

    env.Set("TARVIK_DB_HOST", "10.0.0.5");
    env.Set("TARVIK_DB_PASSWORD", "da-variavel");
    env.Set("TARVIK_DB_REQUIRE_TLS", "false");
    // Read again after the variables changed, so the second result shows the environment is
    // consulted on this call.
    s = RemoteDatabaseSettings();
    EXPECT_EQ(s.host, "10.0.0.5");
    EXPECT_EQ(s.password, "da-variavel");
    EXPECT_EQ(s.port, 3310) << "what the environment does not give still comes from the file";
    // The environment's "false" turns TLS off even though the file's CA alone would require it.
    EXPECT_FALSE(s.requireTls);
}

TEST_F(ConfiguracaoServidorTest, MissingKeysTakeTheDefaultsAndNoPasswordIsCompiledIn)
{
    // Only the address is given, so every other key must fall back to its default.
    Gravar(QStringLiteral("tarvik.conf"), "[servidor]\nendereco=bd.empresa.com.br\n");
    const MySqlSettings s = RemoteDatabaseSettings();
    EXPECT_TRUE(s.configError.isEmpty()) << s.configError.toStdString();
    EXPECT_EQ(s.host, "bd.empresa.com.br");
    EXPECT_EQ(s.port, 3306);
    EXPECT_EQ(s.database, "tar_vik");
    EXPECT_EQ(s.user, "tar_vik");
    // With no senha key the password is empty: no default password is supplied.
    EXPECT_EQ(s.password, "");
    EXPECT_TRUE(s.caFile.isEmpty());
    EXPECT_TRUE(s.requireTls) << "without a CA of its own, TLS checked against the system's authorities";
}

// A plain link needs exigir_tls = false written on purpose; a file saved by an editor that puts a
// UTF-8 byte-order mark in front reads as any other.
TEST_F(ConfiguracaoServidorTest, TlsIsRequiredUnlessFalseIsWrittenOnPurposeAndAByteOrderMarkIsAccepted)
{
    // The three bytes of a UTF-8 byte-order mark.
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        const char* variavel; // TARVIK_DB_REQUIRE_TLS when given
        bool exigeTls;
    };
    // Only an explicit false-like value turns TLS off: "false" or "não" in the file, or "0" in the
    // environment; no file, no key and "true" all keep it required, with or without the mark.
    const Caso casos[] = {
        {"no file", {}, nullptr, true},
        {"no key", "[servidor]\nendereco=bd.empresa.com.br\n", nullptr, true},
        {"true written", "[servidor]\nendereco=bd.empresa.com.br\nexigir_tls=true\n", nullptr, true},
        {"false written", "[servidor]\nendereco=bd.empresa.com.br\nexigir_tls=false\n", nullptr, false},
        {"não written", "[servidor]\nendereco=bd.empresa.com.br\nexigir_tls = não\n", nullptr, false},
        {"false in the environment", "[servidor]\nendereco=bd.empresa.com.br\n", "0", false},
        {"byte-order mark", bom + "[servidor]\nendereco=bd.empresa.com.br\nexigir_tls=false\n", nullptr, false},
        {"byte-order mark and true", bom + "[servidor]\nendereco=bd.empresa.com.br\n", nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the previous case's file; for "no file" nothing is written afterwards, so only
        // the defaults remain.
        QFile::remove(AppPaths::ConfigFilePath());
        // The mark first, then each case's own line: QSettings would take a file of the same size
        // written within the same second for the previous one.
        if (!c.arquivo.isEmpty()) {
            const bool comMarca = c.arquivo.startsWith(bom);
            // Worked case: for "byte-order mark" the bytes written are the mark, then ";
            // byte-order mark\n", then the case's text after its own three-byte mark, so the mark
            // stays in front and each file's first line differs.
            Gravar(QStringLiteral("tarvik.conf"), (comMarca ? bom : QByteArray()) + "; " + QByteArray(c.nome) + '\n' +
                                                      c.arquivo.mid(comMarca ? bom.size() : 0));
        }
        ScopedEnv variavel;
        if (c.variavel)
            variavel.Set("TARVIK_DB_REQUIRE_TLS", c.variavel);
        const MySqlSettings s = RemoteDatabaseSettings();
        EXPECT_TRUE(s.configError.isEmpty()) << s.configError.toStdString();
        EXPECT_EQ(s.requireTls, c.exigeTls);
        // The host is checked only when a file was written; with none this test does not fix what
        // the default host is.
        if (!c.arquivo.isEmpty()) {
            EXPECT_EQ(s.host, QStringLiteral("bd.empresa.com.br"));
        }
    }
}

TEST_F(ConfiguracaoServidorTest, UnusableSettingsAreRefusedNamingTheSettingAndNothingConnects)
{
    // A file that exists but has no certificate markers, used by the case that expects "não contém
    // um certificado".
    Gravar(QStringLiteral("sem-certificado.pem"), "isto não é um certificado\n");
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        const char* variavel; // set to valor when given
        QByteArray valor;
        QStringList esperado;
    };
    // Each case lists in esperado the fragments its message must hold: the file name, the key and
    // the offending value, so the message points at what to change.
    const Caso casos[] = {
        {"garbage",
         QByteArray("\x01\x02 [[[ ===\n\xff\xfe lixo\nsem igual\n", 29),
         nullptr,
         {},
         {"tarvik.conf", "não pôde ser lido como configurações", "UTF-8", "INI"}},
        {"another encoding",
         "[servidor]\nendereco=bd.regi\xe3o.com.br\n",
         nullptr,
         {},
         {"tarvik.conf", "como configurações"}},
        {"key misspelt", "[servidor]\nendereço=bd\n", nullptr, {}, {"endere", "tarvik.conf", "[servidor]"}},
        {"key outside [servidor]", "endereco=bd\n", nullptr, {}, {"endereco", "tarvik.conf"}},
        {"port not a number", "[servidor]\nporta=trinta\n", nullptr, {}, {"'porta'", "trinta"}},
        {"port out of range", "[servidor]\nporta=70000\n", nullptr, {}, {"'porta'", "70000"}},
        {"port from the environment", "", "TARVIK_DB_PORT", "0", {"TARVIK_DB_PORT"}},
        {"empty address", "[servidor]\nendereco=\n", nullptr, {}, {"'endereco'"}},
        {"require TLS not a boolean", "[servidor]\nexigir_tls=talvez\n", nullptr, {}, {"exigir_tls", "talvez"}},
        {"CA file missing",
         "[servidor]\nca=nao-existe.pem\n",
         nullptr,
         {},
         {"não encontrado", "nao-existe.pem", "'ca'"}},
        {"CA file without a certificate",
         "[servidor]\nca=sem-certificado.pem\n",
         nullptr,
         {},
         {"não contém um certificado", "sem-certificado.pem"}},
        {"CA from the environment", "", "TARVIK_DB_CA", "/nao/existe/ca.pem", {"TARVIK_DB_CA", "/nao/existe/ca.pem"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removed before each case, so a case with an empty arquivo runs with no file at all and
        // only its variable is wrong.
        QFile::remove(AppPaths::ConfigFilePath());
        // Each case's own first line: a file of the same size written within the same second would
        // read as the previous one from QSettings' cache.
        if (!c.arquivo.isEmpty())
            Gravar(QStringLiteral("tarvik.conf"), "; " + QByteArray(c.nome) + '\n' + c.arquivo);
        ScopedEnv variavel;
        if (c.variavel)
            variavel.Set(c.variavel, c.valor);

        TMySqlConnection conn;
        // Returns true even for broken settings: the error is kept in the connection's settings
        // rather than stopping the device from starting.
        EXPECT_TRUE(TConfigDB::SetConfigDBRemoto(conn)) << "the device still starts";
        const QString erro = conn.settings().configError;
        for (const QString& parte : c.esperado)
            EXPECT_TRUE(erro.contains(parte)) << erro.toStdString() << " lacks " << parte.toStdString();
        try {
            conn.scalar(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "connected with a bad setting";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), erro);
        }
        EXPECT_FALSE(conn.isConnected());
    }
}

// A tarvik.conf that is not a file is reported, never waited on: a named pipe would hold the reading.
TEST_F(ConfiguracaoServidorTest, ASettingsNameThatIsNotAFileIsReportedAndNeverWaitedOn)
{
    // The path read as tarvik.conf, occupied in each case by something that is not a regular file.
    const QString caminho = AppPaths::ConfigFilePath();
    const struct {
        const char* nome;
        std::function<bool()> criar;
        std::function<bool()> remover;
    } casos[] = {
        {"named pipe", [&] { return mkfifo(QFile::encodeName(caminho).constData(), 0600) == 0; },
         [&] { return QFile::remove(caminho); }},
        {"folder", [&] { return QDir().mkdir(caminho); }, [&] { return QDir().rmdir(caminho); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // mkfifo with mode 0600 makes a named pipe; opening it for reading would block with no
        // writer, so this call returning shows the reader did not wait on it.
        ASSERT_TRUE(c.criar());
        const MySqlSettings s = RemoteDatabaseSettings();
        EXPECT_TRUE(s.configError.contains(QStringLiteral("não pôde ser lido como configurações")))
            << s.configError.toStdString();
        // The attachment limit stays at its default when the settings cannot be read.
        EXPECT_EQ(LimiteAnexo::Megabytes(), LimiteAnexo::kPadraoMb);
        // Removed at the end of each case, since the next one creates something at the same path.
        ASSERT_TRUE(c.remover());
    }
}

TEST_F(ConfiguracaoServidorTest, TheProgramWritesATemplateOnlyItsOwnerCanReadAndNeverOverwritesTheFile)
{
    const QString caminho = AppPaths::ConfigFilePath();
    TMySqlConnection conn;
    // The fresh data folder has no tarvik.conf, so this call writes the template that the
    // following lines inspect.
    ASSERT_TRUE(TConfigDB::SetConfigDBRemoto(conn));
    ASSERT_TRUE(QFileInfo::exists(caminho));
    const QFile::Permissions p = QFileInfo(caminho).permissions();
    EXPECT_TRUE(p.testFlag(QFile::ReadOwner));
    // No group or other read or write bits: the file is where the password goes.
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
        << "readable by its owner only";
    // Every key in the template is behind ';', so it reads as comments, the defaults apply and no
    // error is set.
    EXPECT_TRUE(conn.settings().configError.isEmpty()) << "every setting commented out: the defaults";
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray modelo = f.readAll();
    // Each key appears commented out under [servidor], ready to be filled in.
    for (const char* chave :
         {"[servidor]", ";endereco=", ";porta=", ";banco=", ";usuario=", ";senha=", ";ca=", ";exigir_tls="})
        EXPECT_TRUE(modelo.contains(chave)) << chave;
    f.close();

    // Replaces the template with a real address; the second call must take it, so the existing
    // file is read rather than written over.
    Gravar(QStringLiteral("tarvik.conf"), "[servidor]\nendereco=meu.servidor\n");
    ASSERT_TRUE(TConfigDB::SetConfigDBRemoto(conn));
    EXPECT_EQ(conn.settings().host, "meu.servidor");
}
