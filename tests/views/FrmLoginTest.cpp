// The login screen driven through its controls: the pages of a bound and an unbound device, activation
// against the central database, its refusals, the login (checked off the UI thread) and its refusals, the
// remembered login across a restart of the screen as a token, the factory reset, and one operation per
// double press.
#include "../models/EmpresaTestSupport.h"
#include "../ui/GuiTestSupport.h"
#include "ShellTestSupport.h"
#include "TcpProxy.h"

#include "controllers/FuncionarioController.h"
#include "controllers/StartupController.h"
#include "db/SenhaProtegida.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkCheckBox.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "ui/TvkTabControl.h"
#include "views/FrmHome.h"
#include "views/FrmLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace empresa_test;

namespace {

// kCnpjDemo and kEmailDemo are values from server/demo-data.sql. The CNPJ binds company id 1, and
// the e-mail logs in with the password 1234.
const QString kCnpjDemo = QStringLiteral("45723174000110");
const QString kEmailDemo = QStringLiteral("tecnico@tarvik.com.br");

// The login screen of a device whose central connection reaches a fresh database with the demo data.
class LoginTest : public GuiTest {
protected:
    void SetUp() override
    {
        // REQUIRE_MYSQL comes before any setup. On a skip, dm is never created, and TearDown
        // returns early on its null check.
        REQUIRE_MYSQL();
        GuiTest::SetUp();
        CreateDataModule();
        server = std::make_unique<MySqlTestDatabase>();
        server->LoadFile(QStringLiteral("server/demo-data.sql"));
        TConfigDB::SetConfigDBRemoto(dm->conexao_Remota);
    }
    void TearDown() override
    {
        if (!dm)
            return;
        // TearDown waits for any activation or login still running, and for the screen being gone
        // or idle, before hiding the overlay. The remote connection is then closed before the
        // server is dropped, and the data module is freed last.
        WaitUntil([] { return !frmLogin || !frmLogin->Ocupado(); });
        TLoading::Hide();
        GuiTest::TearDown();
        dm->conexao_Remota.close();
        server.reset();
        FreeDataModule();
    }

    TfrmLogin* OpenLogin()
    {
        // frmLogin is a guarded global that becomes null when the screen deletes itself. Tests
        // check it for null and read it through the global, not through a copy.
        frmLogin = new TfrmLogin;
        SetMainForm(frmLogin);
        frmLogin->show();
        frmLogin->activateWindow();
        // Waiting until the window is active makes taps and keys reach the screen.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frmLogin));
        return frmLogin;
    }

    static void BindDemoDevice() { ASSERT_TRUE(TStartupController::AtivarEmpresaComCNPJ(kCnpjDemo, ZeroDateTime())); }

    template <class T>
    static T* Get(const char* name)
    {
        // A missing control fails the test with its name, but null is still returned to the
        // caller.
        T* control = frmLogin->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QLineEdit* Edit(const char* name) { return Get<QLineEdit>(name); }
    static TTvkButton* Button(const char* name) { return Get<TTvkButton>(name); }
    static TTvkTabControl* Tabs() { return Get<TTvkTabControl>("TabControl_Login"); }
    static QString Empresa() { return Get<QLabel>("lblEmpresa")->text(); }
    // Tick reads the remember-me tick.
    static bool Tick() { return Get<TTvkCheckBox>("Image_NCheck")->isChecked(); }

    static void Type(const char* edit, const QString& text) { Digitar(Edit(edit), text); }

    // The dialog on top must say this; it is answered with OK.
    static void ExpectDialog(TMsgDlgType kind, const QString& message, bool prefixOnly = false)
    {
        // prefixOnly serves messages whose tail is not fixed, such as the "Erro: " of an
        // unreachable server. Answering with OK lets the next step proceed.
        TTvkMessageDialog* dialog = WaitForDialog();
        ASSERT_NE(dialog, nullptr) << message.toStdString();
        EXPECT_EQ(dialog->DlgType(), kind);
        if (prefixOnly)
            EXPECT_TRUE(dialog->Message().startsWith(message)) << dialog->Message().toStdString();
        else
            EXPECT_EQ(dialog->Message(), message);
        Tocar(dialog->Button(mrOk));
    }

    static void WaitIdle(const char* button)
    {
        // Waiting for both the busy flag and the re-enabled button avoids pressing again before
        // the screen is ready.
        EXPECT_TRUE(WaitUntil([button] { return !frmLogin->Ocupado() && Button(button)->isEnabled(); }));
    }

    static void ExpectNothingStored()
    {
        // These three tables are the ones an activation fills. Zero rows in each means a refusal
        // wrote nothing locally.
        for (const char* table : {"empresas", "config_local", "funcionario"})
            EXPECT_EQ(ContarLinhasLocais(QString::fromLatin1(table)), 0) << table;
    }

    TempHome home;
    // server is reset in TearDown only after the remote connection has been closed.
    std::unique_ptr<MySqlTestDatabase> server;
    KeepOverlayColour overlayColour;
};

} // namespace

TEST_F(LoginTest, AnUnboundDeviceStartsOnTheMaintenancePageWithOnlyTheActivation)
{
    OpenLogin();
    EXPECT_EQ(frmLogin->size(), QSize(360, 570));
    EXPECT_EQ(frmLogin->windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(Tabs()->TabIndex(), 0);
    EXPECT_TRUE(Button("sbtn_verificaDispositivo")->isEnabled());
    EXPECT_TRUE(Edit("Edit_ConfigCnpj")->isEnabled());
    EXPECT_FALSE(Button("sbtn_Reset")->isEnabled());
    EXPECT_FALSE(Button("SpeedButtonLogin")->isEnabled());
    // "TARVIK" shows while no company is bound; a bound device shows the company name and
    // formatted CNPJ instead.
    EXPECT_EQ(Empresa(), QStringLiteral("TARVIK"));
    EXPECT_TRUE(Tick()) << "the remember-me tick starts visible";
    EXPECT_EQ(Get<QLabel>("Label2")->text(), QStringLiteral("Manutenção"));
    EXPECT_EQ(Get<QLabel>("Label3")->text(), QStringLiteral("CHAVE DIGITAL:"));
    EXPECT_EQ(Button("sbtn_verificaDispositivo")->text(), QStringLiteral("Verificar Disponibilidade"));
    EXPECT_EQ(Button("sbtn_Reset")->text(), QStringLiteral("Restaurar configurações de fabrica"));
    EXPECT_EQ(Button("sbtn_verificaDispositivo")->size(), QSize(320, 48));
    SaveScreenshot(frmLogin, QStringLiteral("login-manutencao"));
}

TEST_F(LoginTest, ActivationWithTheDemoCompanyBindsTheDeviceAndTurnsToTheLoginPage)
{
    OpenLogin();
    Type("Edit_ConfigCnpj", kCnpjDemo);
    Tocar(Button("sbtn_verificaDispositivo"));
    // The field is reformatted as soon as it is pressed, while the operation runs in the
    // background. The stored CNPJ stays the fourteen bare digits.
    EXPECT_EQ(Edit("Edit_ConfigCnpj")->text(), QStringLiteral("45.723.174/0001-10")) << "formatted at once";
    EXPECT_FALSE(Button("sbtn_verificaDispositivo")->isEnabled());

    ASSERT_TRUE(WaitUntil([] { return !frmLogin->Ocupado() && Tabs()->TabIndex() == 1; }));
    EXPECT_EQ(Empresa(), QStringLiteral("Tarvik Demonstração (45.723.174/0001-10)"));
    EXPECT_EQ(frmLogin->Empresa_id(), 1);
    EXPECT_EQ(frmLogin->EmpresaCnpj(), kCnpjDemo) << "looked up as the fourteen digits";
    EXPECT_FALSE(Button("sbtn_verificaDispositivo")->isEnabled());
    EXPECT_FALSE(Edit("Edit_ConfigCnpj")->isEnabled());
    EXPECT_TRUE(Button("sbtn_Reset")->isEnabled());
    EXPECT_TRUE(Button("SpeedButtonLogin")->isEnabled());
    EXPECT_EQ(ContarLinhasLocais(QStringLiteral("empresas")), 1);
    EXPECT_EQ(ContarLinhasLocais(QStringLiteral("config_local")), 1);
    // The three employee rows are copied to the device by the activation itself.
    EXPECT_EQ(ContarLinhasLocais(QStringLiteral("funcionario")), 3);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
    EXPECT_EQ(TLoading::Backdrop(), nullptr) << "the overlay is gone";
}

TEST_F(LoginTest, AClearPasswordLeftOnTheServerNeverCrossesTheNetworkAndTheActivationSaysWhy)
{
    // A server not converted yet: one employee's password still in clear.
    server->admin().exec(QStringLiteral("UPDATE funcionario SET Qorda_Pass = 'senha-clara-no-fio-zq' "
                                        "WHERE email = 'semacesso@tarvik.com.br'"));
    // The relay reads what the server tells the device, decrypted.
    TcpProxy rede(quint16(server->settings().port));
    // The device's remote connection is moved onto the relay port. It is closed first so the next
    // open uses the new settings.
    MySqlSettings s = dm->conexao_Remota.settings();
    s.port = rede.porta();
    dm->conexao_Remota.close();
    dm->conexao_Remota.setSettings(s);

    OpenLogin();
    Type("Edit_ConfigCnpj", kCnpjDemo);
    Tocar(Button("sbtn_verificaDispositivo"));
    // The warning stays up for the user once the activation is over.
    ASSERT_TRUE(WaitUntil([] { return !frmLogin->Ocupado() && Tabs()->TabIndex() == 1; }));
    ExpectDialog(mtWarning, QStringLiteral("1 funcionário está com a senha sem proteção no servidor central e não "
                                           "poderá entrar neste aparelho até que o administrador converta as senhas "
                                           "(tarvik-senhas converter)."));
    EXPECT_EQ(ContarLinhasLocais(QStringLiteral("funcionario")), 3);
    EXPECT_TRUE(rede.respostas().contains("tecnico@tarvik.com.br")) << "the employees crossed the relay";
    EXPECT_TRUE(rede.respostas().contains("pbkdf2-sha256$600000$")) << "with their digests";
    EXPECT_FALSE(rede.respostas().contains("senha-clara-no-fio-zq"));

    Type("edt_email_login", QStringLiteral("semacesso@tarvik.com.br"));
    Type("edt_senha_login", QStringLiteral("senha-clara-no-fio-zq"));
    Tocar(Button("SpeedButtonLogin"));
    ExpectDialog(mtWarning, QStringLiteral("Usuario ou senha inválidos!"));
    WaitIdle("SpeedButtonLogin");
}

TEST_F(LoginTest, AnAlphanumericCnpjKeepsItsLettersInTheFieldAndInTheLookup)
{
    InserirEmpresaServidor(server->admin(), 7, QStringLiteral("12ABC34501DE35"), QStringLiteral("Polar Norte"));
    AparelhoDaEmpresa(*server, 7);
    OpenLogin();
    // The CNPJ is typed in lower case and comes back in upper case. It is formatted in the field
    // and looked up unformatted.
    Type("Edit_ConfigCnpj", QStringLiteral("12abc34501de35"));
    Tocar(Button("sbtn_verificaDispositivo"));
    EXPECT_EQ(Edit("Edit_ConfigCnpj")->text(), QStringLiteral("12.ABC.345/01DE-35"));
    ASSERT_TRUE(WaitUntil([] { return !frmLogin->Ocupado() && Tabs()->TabIndex() == 1; }));
    EXPECT_EQ(frmLogin->EmpresaCnpj(), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(Empresa(), QStringLiteral("Polar Norte (12.ABC.345/01DE-35)"));
}

TEST_F(LoginTest, RefusedActivationsSayWhyEnableTheButtonAgainAndStoreNothing)
{
    struct Case {
        const char* name;
        QString cnpj;
        TMsgDlgType kind;
        QString message;
        // serverDown is kept last in the table, because TornarServidorInalcancavel is never undone
        // within the loop.
        bool serverDown = false;
    };
    const Case cases[] = {
        {"empty", QString(), mtWarning, QStringLiteral("Informa o CNPJ da empresa!")},
        {"blank", QStringLiteral("   "), mtWarning, QStringLiteral("Informa o CNPJ da empresa!")},
        {"wrong check digits", QStringLiteral("45723174000111"), mtWarning,
         QStringLiteral("O CNPJ informado não é válido!")},
        {"too short", QStringLiteral("4572317400"), mtWarning, QStringLiteral("O CNPJ informado não é válido!")},
        {"unknown company", QStringLiteral("11222333000181"), mtWarning, QStringLiteral("Empresa não localizada!")},
        {"server down", kCnpjDemo, mtError, QStringLiteral("Erro: "), true},
    };
    OpenLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.serverDown)
            TornarServidorInalcancavel();
        Type("Edit_ConfigCnpj", c.cnpj);
        Tocar(Button("sbtn_verificaDispositivo"));
        ExpectDialog(c.kind, c.message, c.serverDown);
        // After each refusal, the button must be enabled again, the field editable and the page
        // unchanged.
        WaitIdle("sbtn_verificaDispositivo");
        EXPECT_TRUE(Edit("Edit_ConfigCnpj")->isEnabled());
        EXPECT_EQ(Tabs()->TabIndex(), 0);
        ExpectNothingStored();
    }
}

TEST_F(LoginTest, TheEnterKeyStartsTheActivationOnlyOnAnUnboundDevice)
{
    OpenLogin();
    Type("Edit_ConfigCnpj", kCnpjDemo);
    Teclar(Edit("Edit_ConfigCnpj"), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([] { return !frmLogin->Ocupado() && Tabs()->TabIndex() == 1; }));
    EXPECT_EQ(ContarLinhasLocais(QStringLiteral("empresas")), 1);

    // Bound now: Enter on the login page does nothing.
    Type("edt_email_login", kEmailDemo);
    Teclar(Edit("edt_email_login"), Qt::Key_Return);
    // Enter in the e-mail field of a bound device starts nothing: no busy flag, overlay, dialog or
    // home screen.
    EXPECT_FALSE(frmLogin->Ocupado());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
    EXPECT_TRUE(FrmMain.isNull());
}

// There is nothing beneath the login screen: Escape on either page leaves it as it is.
TEST_F(LoginTest, EscapeNeverClosesTheLoginScreen)
{
    BindDemoDevice();
    OpenLogin();
    Type("edt_email_login", kEmailDemo);
    // The loop tests page 1 first, then the gear (Image2) moves to page 0. processEvents lets any
    // queued close happen before the checks.
    for (const int pagina : {1, 0}) {
        SCOPED_TRACE(pagina);
        if (pagina == 0)
            Tocar(Get<TTvkImage>("Image2"));
        EXPECT_TRUE(WaitUntil([pagina] { return Tabs()->TabIndex() == pagina; }));
        Teclar(frmLogin, Qt::Key_Escape);
        QCoreApplication::processEvents();
        ASSERT_FALSE(frmLogin.isNull());
        EXPECT_TRUE(frmLogin->isVisible());
        EXPECT_FALSE(frmLogin->isClosed());
    }
    // The typed e-mail survives both Escapes, so the screen was neither rebuilt nor cleared.
    EXPECT_EQ(Edit("edt_email_login")->text(), kEmailDemo);
}

TEST_F(LoginTest, ABoundDeviceStartsOnTheLoginPageAndTheGearAndArrowSlideBetweenThePages)
{
    BindDemoDevice();
    OpenLogin();
    EXPECT_EQ(Tabs()->TabIndex(), 1);
    EXPECT_EQ(Empresa(), QStringLiteral("Tarvik Demonstração (45.723.174/0001-10)"));
    EXPECT_FALSE(Button("sbtn_verificaDispositivo")->isEnabled());
    EXPECT_FALSE(Edit("Edit_ConfigCnpj")->isEnabled());
    EXPECT_TRUE(Button("sbtn_Reset")->isEnabled());
    EXPECT_TRUE(Button("SpeedButtonLogin")->isEnabled());
    EXPECT_EQ(Button("SpeedButtonLogin")->text(), QStringLiteral("ACESSAR"));
    EXPECT_EQ(Get<QLabel>("Label1")->text(), QStringLiteral("\"Sua gestão de ordens de serviço na palma da mão\""));
    EXPECT_EQ(Edit("edt_senha_login")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(Get<QLabel>("lbl_titulo_login")->isVisible());
    Type("edt_email_login", kEmailDemo);
    Type("edt_senha_login", QStringLiteral("1234"));
    SaveScreenshot(frmLogin, QStringLiteral("login-acesso"));

    // The variable speeds up the slide. TabIndex changes at once, while Sliding stays true until
    // the animation ends.
    qputenv("TARVIK_ANIMATION_SCALE", "0.2");
    Tocar(Get<TTvkImage>("Image2"));
    EXPECT_EQ(Tabs()->TabIndex(), 0);
    ASSERT_TRUE(WaitUntil([] { return !Tabs()->Sliding(); }));
    EXPECT_EQ(Tabs()->ActiveTab()->objectName(), QStringLiteral("TabItem_Config"));
    // A finished slide leaves the page at the origin.
    EXPECT_EQ(Tabs()->ActiveTab()->pos(), QPoint(0, 0));
    SaveScreenshot(frmLogin, QStringLiteral("login-manutencao-vinculado"));

    Tocar(Get<TTvkImage>("img_voltar"));
    ASSERT_TRUE(WaitUntil([] { return !Tabs()->Sliding(); }));
    EXPECT_EQ(Tabs()->ActiveTab()->objectName(), QStringLiteral("TabItem_Login"));
    EXPECT_FALSE(Get<QWidget>("TabItem_Config")->isVisible());
}

TEST_F(LoginTest, RefusedLoginsSayWhyAndEnableTheButtonAgain)
{
    struct Case {
        QString email;
        QString senha;
        QString message;
        const char* focused; // the edit that takes the focus once the message is read
    };
    const Case cases[] = {
        {QString(), QStringLiteral("1234"), QStringLiteral("Informa o seu email cadastrado!"), "edt_email_login"},
        {QStringLiteral("  "), QStringLiteral("1234"), QStringLiteral("Informa o seu email cadastrado!"),
         "edt_email_login"},
        {kEmailDemo, QString(), QStringLiteral("Senha não informada!"), "edt_senha_login"},
        {kEmailDemo, QStringLiteral("4321"), QStringLiteral("Usuario ou senha inválidos!"), nullptr},
        {QStringLiteral("ninguem@tarvik.com.br"), QStringLiteral("1234"), QStringLiteral("Usuario ou senha inválidos!"),
         nullptr},
        {QStringLiteral("semacesso@tarvik.com.br"), QStringLiteral("1234"),
         QStringLiteral("Usuario sem premissão de acesso!"), nullptr},
        {QStringLiteral("bloqueado@tarvik.com.br"), QStringLiteral("1234"), QStringLiteral("Usuario esta bloqueado!"),
         nullptr},
    };
    BindDemoDevice();
    OpenLogin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.email.toStdString());
        Type("edt_email_login", c.email);
        Type("edt_senha_login", c.senha);
        // Focus starts on the e-mail field. For the empty-e-mail cases it is moved to the password
        // field first, so a return to the e-mail field shows the screen moved it. A null focused
        // marks refusals from the password check, where focus is not checked.
        Edit("edt_email_login")->setFocus();
        if (c.focused && QByteArray(c.focused) == "edt_email_login")
            Edit("edt_senha_login")->setFocus();
        Tocar(Button("SpeedButtonLogin"));
        ExpectDialog(mtWarning, c.message);
        WaitIdle("SpeedButtonLogin");
        if (c.focused) {
            const char* focused = c.focused;
            EXPECT_TRUE(WaitUntil([focused] { return Edit(focused)->hasFocus(); })) << focused;
        }
        EXPECT_TRUE(FrmMain.isNull());
        EXPECT_TRUE(frmLogin->isVisible());
        EXPECT_EQ(TLoading::Backdrop(), nullptr);
    }
}

TEST_F(LoginTest, ALoginOpensTheHomeScreenWithTheLoginContextAndClosesTheLoginScreen)
{
    BindDemoDevice();
    OpenLogin();
    // Capital letters in the e-mail match the stored lower-case address.
    Type("edt_email_login", QStringLiteral("TECNICO@Tarvik.com.br"));
    Type("edt_senha_login", QStringLiteral("1234"));
    Tocar(Button("SpeedButtonLogin"));
    // A login replaces the main form with the home screen, and the login screen deletes itself,
    // leaving frmLogin null.
    ASSERT_TRUE(WaitUntil([] { return FrmMain && FrmMain->isVisible() && !frmLogin; }));
    EXPECT_EQ(MainForm(), FrmMain.data());
    EXPECT_EQ(FrmMain->Empresa_id(), 1);
    EXPECT_EQ(FrmMain->Empresa_Nome(), QStringLiteral("Tarvik Demonstração"));
    EXPECT_EQ(FrmMain->Funcionario_uuid(), QStringLiteral("{4A1631D5-1A87-4C85-A5A9-E2D37BC27155}"));
    EXPECT_EQ(FrmMain->Funcionario_Nome(), QStringLiteral("Rafael Nogueira Campos"));
    EXPECT_EQ(FrmMain->Funcionario_Cargo(), QStringLiteral("Técnico de Campo"));
    EXPECT_EQ(FrmMain->Label_NomeVendedor()->text(), QStringLiteral("Olá Rafael Nogueira Campos"));
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
}

TEST_F(LoginTest, TheRememberedLoginComesBackAfterARestartAsATokenOnlyWhenAskedFor)
{
    BindDemoDevice();
    // The remembered state is tried set, then cleared. The tick is tapped only when it differs,
    // since its state carries over from the previous pass.
    for (const bool lembrar : {true, false}) {
        SCOPED_TRACE(lembrar ? "remember" : "do not remember");
        OpenLogin();
        if (Tick() != lembrar)
            Tocar(Get<TTvkCheckBox>("Image_NCheck"));
        ASSERT_EQ(Tick(), lembrar);
        // Surrounding spaces are dropped when the e-mail is remembered, but its capitals are kept.
        Type("edt_email_login", QStringLiteral(" Tecnico@tarvik.com.br "));
        Type("edt_senha_login", QStringLiteral("1234"));
        Tocar(Button("SpeedButtonLogin"));
        ASSERT_TRUE(WaitUntil([] { return FrmMain && !frmLogin; }));
        // Deleting the home screen and opening a new login screen stands in for a restart of the
        // app.
        delete FrmMain.data();

        OpenLogin();
        EXPECT_EQ(Tabs()->TabIndex(), 1);
        EXPECT_EQ(Tick(), lembrar);
        EXPECT_EQ(Edit("edt_email_login")->text(), lembrar ? QStringLiteral("Tecnico@tarvik.com.br") : QString());
        EXPECT_EQ(Edit("edt_senha_login")->text(), QString()) << "the password is never kept";
        EXPECT_EQ(Edit("edt_senha_login")->placeholderText(),
                  lembrar ? QStringLiteral("Senha lembrada neste aparelho") : QString());
        const TMemTable config = dm->conexao.query(
            QStringLiteral("SELECT LembSenha, COALESCE(Token_Lembrete, '') AS token FROM config_local"));
        // Only LembSenha and a token are stored, never the password. The token is empty exactly
        // when the login is not remembered.
        EXPECT_EQ(config.asString(0, QStringLiteral("LembSenha")), lembrar ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_EQ(config.asString(0, QStringLiteral("token")).isEmpty(), !lembrar);

        // The empty password field with the remembered e-mail logs in by the token; with an e-mail
        // typed anew it is only an empty password.
        if (!lembrar)
            Type("edt_email_login", kEmailDemo);
        Tocar(Button("SpeedButtonLogin"));
        if (lembrar) {
            ASSERT_TRUE(WaitUntil([] { return FrmMain && !frmLogin; }));
            EXPECT_EQ(FrmMain->Funcionario_Nome(), QStringLiteral("Rafael Nogueira Campos"));
            delete FrmMain.data();
        } else {
            ExpectDialog(mtWarning, QStringLiteral("Senha não informada!"));
            WaitIdle("SpeedButtonLogin");
            // Deleting the failed screen lets the next pass open a fresh one.
            delete frmLogin.data();
        }
    }
}

TEST_F(LoginTest, ARememberedTokenStandsOnlyForItsEMailAndTheTechniciansCurrentPassword)
{
    BindDemoDevice();
    OpenLogin();
    // One tap is expected to leave the tick set on this bound device.
    Tocar(Get<TTvkCheckBox>("Image_NCheck"));
    ASSERT_TRUE(Tick());
    Type("edt_email_login", kEmailDemo);
    Type("edt_senha_login", QStringLiteral("1234"));
    Tocar(Button("SpeedButtonLogin"));
    ASSERT_TRUE(WaitUntil([] { return FrmMain && !frmLogin; }));
    delete FrmMain.data();

    // Another e-mail typed over the remembered one needs its own password.
    OpenLogin();
    // Typing another e-mail over the remembered one drops the token, so the empty password is
    // refused.
    Type("edt_email_login", QStringLiteral("semacesso@tarvik.com.br"));
    Tocar(Button("SpeedButtonLogin"));
    ExpectDialog(mtWarning, QStringLiteral("Senha não informada!"));
    WaitIdle("SpeedButtonLogin");

    // The technician's password changed on the server and reached the device: the token is refused,
    // the screen asks for the password, and the new one logs in.
    server->admin().exec(
        QStringLiteral("UPDATE funcionario SET Qorda_Pass = :digesto WHERE email = :email"),
        {{QStringLiteral("digesto"), SenhaProtegida::Gerar(QStringLiteral("nova-senha"), kIteracoesDeTeste)},
         {QStringLiteral("email"), kEmailDemo}});
    // The new digest reaches the device only through this sync. The token made with the old
    // password is then refused, and the placeholder is cleared.
    ASSERT_TRUE(TFuncionarioController::SincronizarFuncionarios(1, ZeroDateTime()));
    Type("edt_email_login", kEmailDemo);
    Tocar(Button("SpeedButtonLogin"));
    ExpectDialog(mtWarning, QStringLiteral("A senha lembrada neste aparelho não vale mais. Digite a sua senha."));
    WaitIdle("SpeedButtonLogin");
    EXPECT_EQ(Edit("edt_senha_login")->placeholderText(), QString());
    Tocar(Button("SpeedButtonLogin"));
    ExpectDialog(mtWarning, QStringLiteral("Senha não informada!"));
    WaitIdle("SpeedButtonLogin");
    Type("edt_senha_login", QStringLiteral("nova-senha"));
    Tocar(Button("SpeedButtonLogin"));
    ASSERT_TRUE(WaitUntil([] { return FrmMain && !frmLogin; }));
}

TEST_F(LoginTest, TheLoginIsCheckedOffTheUiThreadWhichKeepsAnsweringMeanwhile)
{
    BindDemoDevice();
    OpenLogin();
    Type("edt_email_login", kEmailDemo);
    Type("edt_senha_login", QStringLiteral("1234"));
    // The demo's digests carry the full work factor; the UI thread keeps turning while one is derived.
    int voltas = 0;
    // The 10 ms timer counts event-loop turns while the password is derived. At least 5 turns
    // means the UI kept running for roughly 50 ms or more.
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&voltas] { ++voltas; });
    relogio.start(10);
    Tocar(Button("SpeedButtonLogin"));
    // The busy flag is true right after the press, so the check runs in the background and not
    // inside the tap.
    EXPECT_TRUE(frmLogin->Ocupado());
    ASSERT_TRUE(WaitUntil([] { return FrmMain && !frmLogin; }));
    EXPECT_GE(voltas, 5) << "the event loop ran while the password was checked";
}

TEST_F(LoginTest, ResetAnsweredNoChangesNothing)
{
    BindDemoDevice();
    OpenLogin();
    Tocar(Get<TTvkImage>("Image2")); // the gear opens the maintenance page
    Tocar(Button("sbtn_Reset"));
    TTvkMessageDialog* question = WaitForDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->DlgType(), mtInformation);
    // The card shows the CR LF of the question as one line break.
    EXPECT_EQ(question->Message(),
              QStringLiteral("Deseja resetar o aplicativo ?\nIsso irá deletar todas suas informações, ao finalizar "
                             "o aplicativo será fechado, abra novamente.."));
    // Answering No must leave the busy flag, the overlay, the stored rows and the maintenance page
    // as they were.
    Tocar(question->Button(mrNo));
    EXPECT_FALSE(frmLogin->Ocupado());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
    EXPECT_EQ(ContarLinhasLocais(QStringLiteral("empresas")), 1);
    EXPECT_EQ(ContarLinhasLocais(QStringLiteral("funcionario")), 3);
    EXPECT_EQ(Tabs()->TabIndex(), 0) << "still on the maintenance page";
}

TEST_F(LoginTest, ResetAnsweredYesEmptiesTheDeviceAndEndsTheApplication)
{
    BindDemoDevice();
    OpenLogin();
    QString lastStatus;
    // scope ends the connection when the test returns, since the lambda holds a reference to a
    // local variable.
    QObject scope;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &scope, [&lastStatus] {
        if (TLoading::Status())
            lastStatus = TLoading::Status()->text();
    });
    const bool ended = RunsUntilQuit([] {
        // The Yes answer is registered before the reset is pressed, so the question is answered
        // while RunsUntilQuit waits for the application to quit.
        TTvkMessageDialog::AnswerNext([](TTvkMessageDialog& question) { Tocar(question.Button(mrYes)); });
        Tocar(Get<TTvkImage>("Image2"));
        Tocar(Button("sbtn_Reset"));
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(lastStatus, QStringLiteral("encerrando..."));
    ASSERT_TRUE(WaitUntil([] { return !frmLogin || !frmLogin->Ocupado(); }));
    // After the quit, the device must hold no company, configuration or employee rows.
    ExpectNothingStored();
}

TEST_F(LoginTest, PressingActivationOrLoginTwiceQuicklyStartsOneOperation)
{
    OpenLogin();
    // An unknown CNPJ is used so the activation is refused without binding. The double tap and the
    // extra tap during the busy period must yield one message only.
    Type("Edit_ConfigCnpj", QStringLiteral("11222333000181"));
    TocarDuplo(Button("sbtn_verificaDispositivo"));
    TapWindow(Button("sbtn_verificaDispositivo"), Button("sbtn_verificaDispositivo")->rect().center());
    ExpectDialog(mtWarning, QStringLiteral("Empresa não localizada!"));
    WaitIdle("sbtn_verificaDispositivo");
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "one activation, one message";

    // The device is bound and the screen reopened, so the second half starts on the login page.
    BindDemoDevice();
    delete frmLogin.data();
    OpenLogin();
    Type("edt_email_login", kEmailDemo);
    Type("edt_senha_login", QStringLiteral("errada"));
    TocarDuplo(Button("SpeedButtonLogin"));
    TapWindow(Button("SpeedButtonLogin"), Button("SpeedButtonLogin")->rect().center());
    ExpectDialog(mtWarning, QStringLiteral("Usuario ou senha inválidos!"));
    WaitIdle("SpeedButtonLogin");
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "one login, one message";
}
