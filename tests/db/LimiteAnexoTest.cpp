// The attachments' size limit: TARVIK_ANEXO_LIMITE_MB over limite_mb in tarvik.conf over 50 MB,
// and anything that is not a positive number taken as unset.
#include "db/LimiteAnexo.h"
#include "db/ModeloConfiguracao.h"
#include "db/RemoteConfig.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes tarvik.conf into the temporary home. QFile closes on destruction, so the contents are on
// disk when the helper returns; a failed open stops only this helper, not the calling test.
void GravarConf(const TempHome& home, const QByteArray& conteudo)
{
    QFile f(home.path() + QStringLiteral("/tarvik.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

} // namespace

TEST(LimiteAnexoTest, TheEnvironmentOverTheFileOverTheDefaultAndUnusableValuesGiveTheDefault)
{
    struct Caso {
        const char* nome;
        const char* arquivo;  // tarvik.conf, or none
        const char* ambiente; // TARVIK_ANEXO_LIMITE_MB, or unset
        // Expected Megabytes(); Bytes() is checked as this times 1024 * 1024, truncated to qint64.
        double mb;
        // Expected Texto(), which uses a comma as the decimal separator.
        const char* texto;
    };
    // Zero, negative, "10MB" and "inf" in the environment give 50, not the file's 20: a set but
    // unusable TARVIK_ANEXO_LIMITE_MB does not fall back to the file.
    const Caso casos[] = {
        {"nothing set", nullptr, nullptr, 50, "50 MB"},
        {"the file", "[anexos]\nlimite_mb=20\n", nullptr, 20, "20 MB"},
        {"a fraction in the file", "[anexos]\nlimite_mb=1.5\n", nullptr, 1.5, "1,5 MB"},
        {"a large limit", "[anexos]\nlimite_mb=2048\n", nullptr, 2048, "2048 MB"},
        {"the environment over the file", "[anexos]\nlimite_mb=20\n", "8", 8, "8 MB"},
        {"the template's commented line", ";limite_mb=5\n", nullptr, 50, "50 MB"},
        {"empty in the file", "[anexos]\nlimite_mb=\n", nullptr, 50, "50 MB"},
        {"not a number", "[anexos]\nlimite_mb=muito\n", nullptr, 50, "50 MB"},
        {"zero", nullptr, "0", 50, "50 MB"},
        {"negative", "[anexos]\nlimite_mb=20\n", "-3", 50, "50 MB"},
        {"not a number in the environment", "[anexos]\nlimite_mb=20\n", "10MB", 50, "50 MB"},
        {"infinite", nullptr, "inf", 50, "50 MB"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own home and environment, so a file or variable from the previous
        // case cannot leak in.
        TempHome home;
        ScopedEnv env;
        if (c.ambiente)
            env.Set("TARVIK_ANEXO_LIMITE_MB", c.ambiente);
        else
            env.Unset("TARVIK_ANEXO_LIMITE_MB");
        if (c.arquivo)
            GravarConf(home, c.arquivo);
        EXPECT_DOUBLE_EQ(LimiteAnexo::Megabytes(), c.mb);
        // For 1.5 MB: 1.5 * 1048576 = 1572864 bytes.
        EXPECT_EQ(LimiteAnexo::Bytes(), qint64(c.mb * 1024 * 1024));
        EXPECT_EQ(LimiteAnexo::Texto(), QString::fromUtf8(c.texto));
    }
}

// The template offers the entry commented out with its default; filled in, it is read, and the
// server's settings in the same file do not take it for a misspelt key.
TEST(LimiteAnexoTest, TheTemplateOffersTheEntryAndTheServerSettingsAcceptIt)
{
    TempHome home;
    ScopedEnv env;
    env.Unset("TARVIK_ANEXO_LIMITE_MB");
    // Writes the configuration template into the temporary home.
    CriarModeloConfiguracao();
    QFile f(home.path() + QStringLiteral("/tarvik.conf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray modelo = f.readAll();
    f.close();
    EXPECT_TRUE(modelo.contains("[anexos]\n"));
    // The entry ships commented out with the default, so the untouched template still gives 50.
    ASSERT_TRUE(modelo.contains("\n;limite_mb=50\n"));
    EXPECT_DOUBLE_EQ(LimiteAnexo::Megabytes(), 50);

    // Uncommenting the entry with 12 and filling in the server address gives a file with both
    // sections in use.
    modelo.replace("\n;limite_mb=50\n", "\nlimite_mb=12\n");
    modelo.replace(";endereco=bd.suaempresa.com.br\n", "endereco=bd.empresa.com.br\n");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(modelo);
    f.close();
    EXPECT_DOUBLE_EQ(LimiteAnexo::Megabytes(), 12);
    // An empty configError shows the server settings accept the [anexos] section and its limite_mb
    // key in the same file.
    const MySqlSettings s = RemoteDatabaseSettings();
    EXPECT_TRUE(s.configError.isEmpty()) << s.configError.toStdString();
    EXPECT_EQ(s.host, QStringLiteral("bd.empresa.com.br"));

    // A key misspelt as limite is reported in configError.
    GravarConf(home, "[anexos]\nlimite=12\n");
    EXPECT_NE(RemoteDatabaseSettings().configError, QString()) << "a misspelt key is still named";
}
