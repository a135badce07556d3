// The local database, its journals and tarvik.conf are readable by their owner only, whether the
// program makes them or finds them made looser by an older version or a copy.
#include "db/AppPaths.h"
#include "db/Tdm.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The permission bits of the file, as chmod shows them.
unsigned Modo(const QString& caminho)
{
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return 07777;
    return st.st_mode & 07777;
}

// The database with the journals an open connection keeps beside it, and the settings.
QStringList ArquivosPrivados()
{
    const QString banco = AppPaths::DatabasePath();
    return {banco, banco + QStringLiteral("-wal"), banco + QStringLiteral("-shm"), AppPaths::ConfigFilePath()};
}

} // namespace

TEST(ArquivoPrivado, TheProgramMakesTheDatabaseItsJournalsAndTheSettingsForItsOwnerOnly)
{
    TempHome home;
    const mode_t antes = ::umask(022); // what most systems use: others may read new files
    Tdm modulo;
    ::umask(antes);
    ASSERT_TRUE(modulo.Configurado());
    for (const QString& arquivo : ArquivosPrivados()) {
        SCOPED_TRACE(arquivo.toStdString());
        ASSERT_TRUE(QFileInfo::exists(arquivo));
        EXPECT_EQ(Modo(arquivo), 0600u);
    }
}

TEST(ArquivoPrivado, LooserFilesFoundAtStartAreTightenedAndKeepTheirContents)
{
    TempHome home;
    auto primeiro = std::make_unique<Tdm>();
    ASSERT_TRUE(primeiro->Configurado());
    primeiro->conexao.exec(QStringLiteral("CREATE TABLE guardada (valor TEXT)"));
    primeiro->conexao.exec(QStringLiteral("INSERT INTO guardada VALUES ('mantido')"));
    {
        QFile conf(AppPaths::ConfigFilePath());
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[servidor]\nendereco=bd.empresa.com.br\n");
    }
    const struct {
        const char* nome;
        unsigned modo;
    } casos[] = {{"readable by all", 0644}, {"writable by the group", 0660}, {"everything to everyone", 0777}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& arquivo : ArquivosPrivados())
            ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), c.modo), 0) << arquivo.toStdString();

        // A second start while the first still holds the journals open, as a restart finds them.
        Tdm segundo;
        ASSERT_TRUE(segundo.Configurado());
        for (const QString& arquivo : ArquivosPrivados())
            EXPECT_EQ(Modo(arquivo), 0600u) << arquivo.toStdString();
        EXPECT_EQ(segundo.conexao.scalar(QStringLiteral("SELECT valor FROM guardada")).toString(),
                  QStringLiteral("mantido"));
        EXPECT_EQ(segundo.conexao_Remota.settings().host, QStringLiteral("bd.empresa.com.br"));
    }
}
