// The login screen's maintenance page warns when the central server is reached without encryption,
// which only an exigir_tls = false written on purpose allows.
#include "../ui/GuiTestSupport.h"
#include "ShellTestSupport.h"

#include "support/ScopedEnv.h"
#include "support/TempHome.h"
#include "ui/FormRegistry.h"
#include "views/FrmLogin.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

class LoginSemCriptografiaTest : public GuiTest {
protected:
    void TearDown() override
    {
        GuiTest::TearDown();
        FreeDataModule();
    }
    ScopedEnv env;
    TempHome home;
};

} // namespace

TEST_F(LoginSemCriptografiaTest, OnlyAPlainLinkAskedForOnPurposeShowsTheWarning)
{
    struct Caso {
        const char* nome;
        QByteArray arquivo;   // tarvik.conf, none when empty
        const char* variavel; // TARVIK_DB_REQUIRE_TLS, unset when null
        bool aviso;
        const char* screenshot; // saved when given
    };
    const Caso casos[] = {
        {"no setting: TLS with the system's authorities", {}, nullptr, false, nullptr},
        {"exigir_tls = false in the file", "[servidor]\nexigir_tls = false\n", nullptr, true, "login-sem-criptografia"},
        {"exigir_tls = true in the file", "[servidor]\nexigir_tls = true\n", nullptr, false, nullptr},
        {"plain asked for in the environment", {}, "0", true, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* v : {"TARVIK_DB_CA", "TARVIK_DB_REQUIRE_TLS"})
            env.Unset(v);
        if (c.variavel)
            env.Set("TARVIK_DB_REQUIRE_TLS", c.variavel);
        QFile::remove(home.path() + QStringLiteral("/tarvik.conf"));
        if (!c.arquivo.isEmpty()) {
            QFile conf(home.path() + QStringLiteral("/tarvik.conf"));
            ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
            // Its own first line: QSettings would take a file of the same size and second for the last one.
            conf.write("; " + QByteArray(c.nome) + '\n' + c.arquivo);
        }
        CreateDataModule();

        frmLogin = new TfrmLogin;
        SetMainForm(frmLogin);
        frmLogin->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmLogin));
        auto* aviso = frmLogin->findChild<QLabel*>(QStringLiteral("lblSemCriptografia"));
        ASSERT_NE(aviso, nullptr);
        EXPECT_EQ(aviso->isVisible(), c.aviso);
        EXPECT_EQ(aviso->text(), QStringLiteral("⚠ Conexão com o servidor central sem criptografia "
                                                "(exigir_tls = false em tarvik.conf)."));
        if (c.screenshot)
            SaveScreenshot(frmLogin, QString::fromLatin1(c.screenshot));

        frmLogin->close();
        frmLogin->deleteLater();
        ASSERT_TRUE(WaitUntil([] { return !frmLogin; }));
        FreeDataModule();
    }
}
