// The start screen: its statuses in order with and without the internet, the data module's folders,
// the login screen reached in every case, and each start-up failure reported once over the login screen.
#include "../ui/GuiTestSupport.h"
#include "../views/ShellTestSupport.h"

#include "app/Application.h"
#include "app/FrmSplash.h"
#include "db/AppPaths.h"
#include "db/Exception.h"
#include "db/Tdm.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"
#include "ui/Dialogs.h"
#include "ui/FloatAnimation.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "ui/TvkPathShape.h"
#include "ui/TvkRectangle.h"
#include "ui/TvkTabControl.h"
#include "views/FrmLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// The start screen's statuses in the order they appear. kRemoto shows only when the central
// connection is tried, which the tests below never see without the internet or after a data-module
// failure.
const QString kCriando = QStringLiteral("Criando modulo de conexão");
const QString kInternet = QStringLiteral("Verificando conexão com a internet");
const QString kRemoto = QStringLiteral("Verificando conexão com banco remoto");
const QString kPreparando = QStringLiteral("Preparando login...");

class SplashTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        InicializarAplicacao();
    }
    void TearDown() override
    {
        // The data module is freed after the GUI teardown, so the next test starts with no dm left
        // over.
        GuiTest::TearDown();
        FreeDataModule();
    }

    // Shows the start screen, records every status it shows (calling OnStatus at each), and waits until
    // the login screen has taken its place.
    void Start(const std::function<void(TFrmSplash*, const QString&)>& OnStatus = {})
    {
        // FrmSplash is the global that the test later expects to be null once the splash has
        // handed over. The local copy keeps the pointer for the lambda.
        FrmSplash = new TFrmSplash;
        TFrmSplash* splash = FrmSplash;
        // The label's initial text ("Carregando..." in the expectations) is read before show,
        // because the StatusMostrado connection made below records only what is emitted after it.
        statuses.append(splash->findChild<QLabel*>(QStringLiteral("lbl_MsgSinc"))->text());
        // With the splash as context object, the connection goes away when the splash is
        // destroyed.
        QObject::connect(splash, &TFrmSplash::StatusMostrado, splash, [this, splash, OnStatus](const QString& s) {
            statuses.append(s);
            if (OnStatus)
                OnStatus(splash, s);
        });
        FrmSplash->show();
        // Start is finished only when the login is visible and FrmSplash is null. On a time-out,
        // ASSERT_TRUE returns from Start at once.
        ASSERT_TRUE(WaitUntil([] { return frmLogin && frmLogin->isVisible() && !FrmSplash; }));
        EXPECT_EQ(MainForm(), frmLogin.data());
    }

    TempHome home;
    ScopedEnv env;
    KeepOverlayColour overlayColour;
    QStringList statuses;
};

// The login tab control's current page. The tests expect 0 for a device that has no company yet.
int TabIndex(TfrmLogin* login)
{
    return login->findChild<TTvkTabControl*>(QStringLiteral("TabControl_Login"))->TabIndex();
}

} // namespace

TEST_F(SplashTest, WithoutTheInternetThreeStatusesAndTheCentralConnectionStaysClosed)
{
    // A closed URL makes the internet probe fail. A pause scale of 0.02 keeps the start short.
    env.Set("TARVIK_PROBE_URL", ClosedUrl());
    env.Set("TARVIK_PAUSE_SCALE", "0.02");
    bool preparedBeforeProbe = false;
    Start([&](TFrmSplash*, const QString& s) {
        if (s != kInternet)
            return;
        // The data module has made the folders and the database by the time the probe starts.
        preparedBeforeProbe = QFileInfo::exists(AppPaths::DatabasePath());
        // The check runs at the moment kInternet is emitted, so it proves the order: folders and
        // database come first, then the probe.
        for (const QString& folder : {AppPaths::DatabaseFolder(), AppPaths::ImagesFolder(),
                                      AppPaths::ProductImagesFolder(), AppPaths::ClientImagesFolder()})
            preparedBeforeProbe = preparedBeforeProbe && QDir(folder).exists();
    });
    EXPECT_EQ(statuses, QStringList({QStringLiteral("Carregando..."), kCriando, kInternet, kPreparando}));
    EXPECT_TRUE(preparedBeforeProbe);
    ASSERT_NE(dm, nullptr);
    // The local connection is open while the remote one was never opened.
    EXPECT_TRUE(dm->conexao.isConnected());
    EXPECT_FALSE(dm->conexao_Remota.isConnected());
    EXPECT_EQ(TabIndex(frmLogin), 0) << "a device not yet bound starts on the maintenance page";
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "nothing to report";
}

TEST_F(SplashTest, WithTheInternetFourStatusesAndTheCentralConnectionIsOpen)
{
    // This test needs a MySQL server for the central connection. The local web server answers the
    // internet probe.
    REQUIRE_MYSQL();
    MySqlTestDatabase server;
    LocalWebServer web;
    env.Set("TARVIK_PROBE_URL", web.Url());
    env.Set("TARVIK_PAUSE_SCALE", "0.02");
    Start();
    EXPECT_EQ(statuses, QStringList({QStringLiteral("Carregando..."), kCriando, kInternet, kRemoto, kPreparando}));
    EXPECT_TRUE(dm->conexao_Remota.isConnected());
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "nothing to report";
    // The remote connection is closed before the fixture and the server go away.
    dm->conexao_Remota.close();
}

TEST_F(SplashTest, ACentralServerThatNeverAnswersCostsTheTimeOutAndIsReportedOnceOverTheLoginScreen)
{
    LocalWebServer web;
    SilentServer silent;
    env.Set("TARVIK_PROBE_URL", web.Url());
    // The silent server accepts the connection but never answers. A 1-second connect time-out
    // bounds how long the start waits for it.
    env.Set("TARVIK_DB_HOST", "127.0.0.1");
    env.Set("TARVIK_DB_PORT", QByteArray::number(silent.serverPort()));
    env.Set("TARVIK_DB_CONNECT_TIMEOUT", "1");
    Start();
    // mid(1) drops the label's initial text and checks only the emitted statuses.
    EXPECT_EQ(statuses.mid(1), QStringList({kCriando, kInternet, kRemoto, kPreparando}));
    EXPECT_FALSE(dm->conexao_Remota.isConnected());

    TTvkMessageDialog* report = WaitForDialog();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->Message().startsWith(QStringLiteral("Erro de conexão com o banco remoto: ")))
        << report->Message().toStdString();
    EXPECT_EQ(report->DlgType(), mtError);
    EXPECT_TRUE(frmLogin->isAncestorOf(report->Icon())) << "shown over the login screen";
    SaveScreenshot(frmLogin, QStringLiteral("login-erro-banco-remoto"));
    // After OK is tapped, no second dialog appears, which shows the error was reported once.
    Tocar(report->Button(mrOk));
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "reported once";
}

TEST_F(SplashTest, AFailingDataModuleIsReportedOnceAndTheLoginScreenStillOpens)
{
    // A data folder that is a file: no folder can be made beneath it. The internet is there, but the
    // central connection the data module never configured is not tried.
    const QString file = home.path() + QStringLiteral("/not-a-folder");
    // A plain file used as TARVIK_HOME means no folder can be created beneath it, so the data
    // module fails to set itself up.
    QFile(file).open(QIODevice::WriteOnly);
    LocalWebServer web;
    env.Set("TARVIK_HOME", file.toUtf8());
    env.Set("TARVIK_PROBE_URL", web.Url());
    Start();
    // There is no kRemoto here even though the internet is reachable, because the central
    // connection was never configured.
    EXPECT_EQ(statuses.mid(1), QStringList({kCriando, kInternet, kPreparando}));
    ASSERT_NE(dm, nullptr) << "the data module exists all the same";
    EXPECT_FALSE(dm->conexao.isConnected());

    TTvkMessageDialog* report = WaitForDialog();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->Message().startsWith(QStringLiteral("Erro ao criar diretorios: ")))
        << report->Message().toStdString();
    EXPECT_TRUE(frmLogin->isAncestorOf(report->Icon())) << "drawn over the login screen";
    Tocar(report->Button(mrOk));
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "reported once";
    EXPECT_EQ(TabIndex(frmLogin), 0);
}

// A start-up task that raises never leaves the start screen up for ever: with the data module made,
// the login screen takes its place and the error is shown once over it; before that, the error is
// written on the start screen, which then closes with the program's window.
TEST_F(SplashTest, AStartUpThatRaisesGivesWayToTheLoginScreenOrToItsError)
{
    env.Set("TARVIK_PROBE_URL", ClosedUrl());
    env.Set("TARVIK_PAUSE_SCALE", "0");
    // A failure at kInternet comes after the data module exists, so the login still opens. A
    // failure at kCriando comes before that, so the splash stays up showing the error.
    const struct {
        QString falhaNoStatus;
        bool login;
    } casos[] = {{kInternet, true}, {kCriando, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falhaNoStatus.toStdString());
        // The QPointer becomes null when the splash is deleted, which lets the waits below detect
        // it.
        QPointer<TFrmSplash> splash = new TFrmSplash;
        FrmSplash = splash.data();
        // Throwing from this slot makes the start-up task raise at exactly that status.
        QObject::connect(splash, &TFrmSplash::StatusMostrado, splash, [&c](const QString& s) {
            if (s == c.falhaNoStatus)
                throw Exception(QStringLiteral("Falha de teste na inicialização"));
        });
        splash->show();
        if (c.login) {
            ASSERT_TRUE(WaitUntil([] { return frmLogin && frmLogin->isVisible(); }));
            EXPECT_TRUE(WaitUntil([&] { return splash.isNull(); }));
        } else {
            // In this case the error text replaces the status on the splash itself.
            QLabel* status = splash->findChild<QLabel*>(QStringLiteral("lbl_MsgSinc"));
            ASSERT_TRUE(WaitUntil([&] { return status->text() == "Falha de teste na inicialização"; }));
            SaveScreenshot(splash, QStringLiteral("splash-falha"));
        }
        TTvkMessageDialog* report = WaitForDialog();
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->Message(), "Falha de teste na inicialização");
        Tocar(report->Button(mrOk));
        EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "reported once";
        if (!c.login) {
            // Closing the splash is what ends this case. Afterwards it must be deleted.
            splash->close();
            EXPECT_TRUE(WaitUntil([&] { return splash.isNull(); }));
        }
        // Each case is cleaned up, with no login screen and no data module left, so the second
        // case starts from scratch.
        if (frmLogin)
            frmLogin->close();
        WaitUntil([] { return frmLogin.isNull(); });
        FreeDataModule();
    }
}

TEST_F(SplashTest, StartScreenShowsLogoSloganStatusAndThreeBallsSweepingTheStrip)
{
    env.Set("TARVIK_PROBE_URL", ClosedUrl());
    // Long enough a start for the balls to have spread apart in the picture.
    env.Set("TARVIK_PAUSE_SCALE", "0.6");
    struct Ball {
        QString name;
        QRgb colour;
        bool running;
        QRect geometry;
        double start;
        double stop;
    };
    QList<Ball> balls;
    QRect centre;
    int strip = 0;
    Start([&](TFrmSplash* splash, const QString& s) {
        if (s != kPreparando)
            return;
        SaveScreenshot(splash, QStringLiteral("splash"));
        EXPECT_EQ(splash->size(), splash->window()->size()) << "it fills the program's window";
        // Geometry and animation state are captured inside the callback, while the splash still
        // exists.
        centre = splash->findChild<QWidget*>(QStringLiteral("lyt_TelaCenter"))->geometry();
        strip = splash->findChild<QWidget*>(QStringLiteral("lyt_Animacao"))->width();
        EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("\"Sua gestão de ordens de serviço na palma da mão\""));
        EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("lbl_MsgSinc"))->text(), kPreparando);
        for (int i = 1; i <= 3; ++i) {
            auto* ball = splash->findChild<TTvkRectangle*>(QStringLiteral("crlBola%1").arg(i));
            auto* anim = ball->findChild<TFloatAnimation*>(QStringLiteral("FloatAnim_Bola%1").arg(i));
            balls.append({ball->objectName(), ball->fill(), anim->Running(), ball->geometry(), anim->startValue(),
                          anim->stopValue()});
        }
    });
    // The width is 359 − 60 = 299 and x = 30, which leaves a 30-pixel margin on each side.
    EXPECT_EQ(centre, QRect(30, 110, 299, 350)) << "359 - 60 wide, centred";
    ASSERT_EQ(balls.size(), 3);
    const QRgb colours[] = {0xFF07417A, 0xFF0E73D7, 0xFF36B2FE};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(balls[i].name.toStdString());
        EXPECT_EQ(balls[i].colour, colours[i]);
        EXPECT_TRUE(balls[i].running);
        EXPECT_EQ(balls[i].geometry.size(), QSize(10, 10));
        EXPECT_EQ(balls[i].geometry.y(), 3);
        EXPECT_EQ(balls[i].start, 0);
        // A ball 10 pixels wide stops flush with the strip's right edge. For example, a 200-pixel
        // strip would give a stop value of 190.
        EXPECT_EQ(balls[i].stop, strip - 10);
    }
}
