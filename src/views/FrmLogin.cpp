#include "views/FrmLogin.h"

#include "common/FormatoTexto.h"
#include "common/Pausa.h"
#include "controllers/ConfigLocalController.h"
#include "controllers/EmpresaController.h"
#include "controllers/FuncionarioController.h"
#include "controllers/ServerController.h"
#include "controllers/StartupController.h"
#include "models/ValidaCNPJ.h"
#include "ui/BackgroundTask.h"
#include "ui/Dialogs.h"
#include "ui/FillParent.h"
#include "ui/FormRegistry.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkCheckBox.h"
#include "ui/TvkImage.h"
#include "ui/TvkTabControl.h"
#include "ui/UiThread.h"
#include "views/FrmHome.h"
#include "views/LoginAccessPage.h"
#include "views/LoginMaintenancePage.h"
#include "views/ShellResources.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtDebug>

QPointer<TfrmLogin> frmLogin;

namespace {

constexpr int kPausaTarefaMs = 1000;
constexpr int kPausaProgressoMs = 500;
constexpr int kTeclaEnter = 13;
const QString kSenhaLembrada = QStringLiteral("Senha lembrada neste aparelho");

// What the login check hands back to the screen.
struct TLoginConferido {
    bool Aceito = false;
    QString Nome;
    QString Cargo;
    QString FuncUuid;
    QString Msg;
    TMsgDlgType Kind = mtWarning;
};

// The CNPJ under the mask "##.###.###/####-##". An alphanumeric CNPJ keeps its capital letters, which the
// digit-only formatting would drop, so that the field shows and the lookup receives all fourteen characters.
QString CnpjComMascara(const QString& Cnpj)
{
    const QString limpo = LimparCNPJ(Cnpj.toUpper());
    if (CNPJAlfanumerico(limpo))
        return AplicarMascara(QStringLiteral("##.###.###/####-##"), limpo);
    return Formatar(Cnpj, TFormato::CNPJorCPF);
}

// "A" to "Z" become "a" to "z"; every other character, accented letters included, stays as it is.
QString MinusculasAscii(QString Texto)
{
    for (QChar& c : Texto) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return Texto;
}

bool EhEnter(const QKeyEvent* Key)
{
    return (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) && !Key->isAutoRepeat();
}

// A message whose callback moves the focus to the edit once the user has read it.
void AvisarEFocar(const QString& Msg, QLineEdit* Edit)
{
    const QPointer<QLineEdit> edit(Edit);
    ShowMessageDialog(Msg, mtWarning, mbOK, [edit](int) {
        if (edit && edit->isEnabled() && edit->isVisible() && edit->focusPolicy() != Qt::NoFocus)
            edit->setFocus();
    });
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* parent) : TTvkForm(parent)
{
    InitShellResources();
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));

    TabControl_Login = new TTvkTabControl(this);
    TabControl_Login->setObjectName(QStringLiteral("TabControl_Login"));
    FillParent(TabControl_Login);
    TabItem_Config = new TLoginMaintenancePage;
    TabItem_Login = new TLoginAccessPage;
    TabControl_Login->AddTab(TabItem_Config);
    TabControl_Login->AddTab(TabItem_Login);

    connect(TabItem_Config->img_voltar, &TTvkImage::clicked, this, &TfrmLogin::img_voltarClick);
    connect(TabItem_Config->sbtn_verificaDispositivo, &QAbstractButton::clicked, this,
            &TfrmLogin::sbtn_verificaDispositivoClick);
    connect(TabItem_Config->sbtn_Reset, &QAbstractButton::clicked, this, &TfrmLogin::sbtn_ResetClick);
    connect(TabItem_Login->Image2, &TTvkImage::clicked, this, &TfrmLogin::Image2Click);
    connect(TabItem_Login->SpeedButtonLogin, &QAbstractButton::clicked, this, &TfrmLogin::SpeedButtonLoginClick);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->installEventFilter(this);

    FormCreate();
}

void TfrmLogin::FormCreate()
{
    TLoading::GetInstance()->setCorBackground(0xFF07417A);
    CarregarTela();
}

void TfrmLogin::CarregarTela()
{
    TLoginMaintenancePage* config = TabItem_Config;
    TLoginAccessPage* login = TabItem_Login;
    TabControl_Login->SetActiveTab(0);
    config->sbtn_verificaDispositivo->setEnabled(true);
    config->Edit_ConfigCnpj->setEnabled(true);
    config->sbtn_Reset->setEnabled(false);
    config->lblSemCriptografia->setVisible(TServerController::ConexaoSemCriptografia());
    login->lblEmpresa->setText(QStringLiteral("TARVIK"));
    login->edt_email_login->clear();
    login->edt_senha_login->clear();
    login->SpeedButtonLogin->setEnabled(false);

    login->edt_senha_login->setPlaceholderText(QString());
    FEmailLembrado.clear();
    try {
        QString Email;
        bool Lembrar = false;
        bool SenhaLembrada = false;
        if (TConfigLocalController::ObterLoginLembrado(Email, Lembrar, SenhaLembrada)) {
            TabControl_Login->SetActiveTab(1);
            login->SpeedButtonLogin->setEnabled(true);
            login->Image_NCheck->setChecked(Lembrar);
            if (Lembrar)
                login->edt_email_login->setText(Email);
            // The password is not on the device: an empty field with this e-mail logs in by the token.
            if (Lembrar && SenhaLembrada) {
                FEmailLembrado = Email;
                login->edt_senha_login->setPlaceholderText(kSenhaLembrada);
            }
        }
        FEmpresaNome.clear();
        FEmpresaCnpj.clear();
        if (!TEmpresaController::ObterEmpresaLocal(FEmpresa_id, FEmpresaNome, FEmpresaCnpj))
            return;
    } catch (const std::exception& e) {
        // The start-up already reported why the local database cannot be used; the screen stays as on a
        // device that is not bound.
        qWarning().noquote() << e.what();
        return;
    }

    config->sbtn_verificaDispositivo->setEnabled(false);
    config->Edit_ConfigCnpj->setEnabled(false);
    config->sbtn_Reset->setEnabled(true);
    login->lblEmpresa->setText(FEmpresaNome + QStringLiteral(" (") + CnpjComMascara(FEmpresaCnpj) +
                               QStringLiteral(")"));
}

void TfrmLogin::Image2Click()
{
    TabControl_Login->SetActiveTabWithTransition(0);
}

void TfrmLogin::img_voltarClick()
{
    TabControl_Login->SetActiveTabWithTransition(1);
}

void TfrmLogin::keyReleaseEvent(QKeyEvent* event)
{
    if (EhEnter(event)) {
        FormKeyUp(kTeclaEnter);
        event->accept();
        return;
    }
    TTvkForm::keyReleaseEvent(event);
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // An edit keeps the release of the keys it was typed with; the form still sees Enter.
    if (event->type() == QEvent::KeyRelease && EhEnter(static_cast<QKeyEvent*>(event))) {
        FormKeyUp(kTeclaEnter);
        return true;
    }
    return TTvkForm::eventFilter(watched, event);
}

void TfrmLogin::FormKeyUp(int Key)
{
    // On a bound device the activation button is disabled, so Enter does nothing there.
    if (Key == kTeclaEnter)
        sbtn_verificaDispositivoClick();
}

void TfrmLogin::sbtn_verificaDispositivoClick()
{
    TTvkButton* botao = TabItem_Config->sbtn_verificaDispositivo;
    QLineEdit* campo = TabItem_Config->Edit_ConfigCnpj;
    if (!botao->isEnabled())
        return;
    botao->setEnabled(false);

    const QString texto = campo->text().trimmed();
    if (texto.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Informa o CNPJ da empresa!"), mtWarning, mbOK);
        botao->setEnabled(true);
        return;
    }
    if (!ValidarCNPJ(texto.toUpper())) {
        ShowMessageDialog(QStringLiteral("O CNPJ informado não é válido!"), mtWarning, mbOK);
        botao->setEnabled(true);
        return;
    }
    campo->setText(CnpjComMascara(texto));
    TLoading::MsgSync(QStringLiteral("Aguarde..."));

    const QPointer<TfrmLogin> tela(this);
    FTarefas.Start([tela] {
        Pausa(kPausaTarefaMs);
        QString cnpj;
        Synchronize([&tela, &cnpj] {
            if (tela)
                cnpj = tela->TabItem_Config->Edit_ConfigCnpj->text();
        });
        // A bound of zero makes the first employee download fetch every employee.
        if (TStartupController::AtivarEmpresaComCNPJ(LimparCNPJ(cnpj), ZeroDateTime(), &InNotificaCadEmpresa)) {
            Synchronize([&tela] {
                TLoading::Hide();
                if (tela)
                    tela->CarregarTela();
            });
        } else {
            // The reason was already shown by the notification.
            Synchronize([&tela] {
                if (tela)
                    tela->TabItem_Config->sbtn_verificaDispositivo->setEnabled(true);
            });
        }
    });
}

void TfrmLogin::sbtn_ResetClick()
{
    const QPointer<TfrmLogin> tela(this);
    ShowMessageDialog(QStringLiteral("Deseja resetar o aplicativo ?\r\nIsso irá deletar todas suas informações, ao "
                                     "finalizar o aplicativo será fechado, abra novamente.."),
                      mtInformation, mbYes | mbNo, [tela](int ModalResult) {
                          if (ModalResult == mrYes && tela)
                              tela->Resetar();
                      });
}

void TfrmLogin::Resetar()
{
    TLoading::MsgSync(QStringLiteral("Aguarde, iniciando o processo..."));
    const QPointer<TfrmLogin> tela(this);
    FTarefas.Start([tela] {
        Pausa(kPausaTarefaMs);
        bool avisado = false;
        const bool resetado =
            TStartupController::ResetAplicativoLocal([&avisado](const QString& Msg, TMsgDlgType Kind) {
                avisado = avisado || Kind <= mtError;
                InNotificaReset(Msg, Kind);
            });
        if (resetado) {
            Synchronize([&tela] {
                TLoading::MsgSync(QStringLiteral("encerrando..."));
                Pausa(kPausaProgressoMs);
                // Closed first: while its operation runs the screen refuses the close that ending asks of it.
                if (tela)
                    tela->done(mrOk);
                QCoreApplication::quit();
            });
            return;
        }
        // A failure that said nothing would leave the overlay up for good: take it down and say so, and show
        // what is left of the device's configuration.
        Synchronize([&tela, avisado] {
            if (!avisado) {
                TLoading::Hide();
                ShowMessageDialog(QStringLiteral("Não foi possível restaurar as configurações de fábrica."), mtError,
                                  mbOK);
            }
            if (tela)
                tela->CarregarTela();
        });
    });
}

void TfrmLogin::SpeedButtonLoginClick()
{
    FazerLogin();
}

void TfrmLogin::FazerLogin()
{
    TLoginAccessPage* login = TabItem_Login;
    if (!login->SpeedButtonLogin->isEnabled())
        return;
    login->SpeedButtonLogin->setEnabled(false);

    if (login->edt_email_login->text().trimmed().isEmpty()) {
        AvisarEFocar(QStringLiteral("Informa o seu email cadastrado!"), login->edt_email_login);
        login->SpeedButtonLogin->setEnabled(true);
        return;
    }
    // An empty password with the remembered e-mail, untouched, logs in by the device's token.
    const bool PorToken = login->edt_senha_login->text().trimmed().isEmpty();
    if (PorToken && (FEmailLembrado.isEmpty() || login->edt_email_login->text().trimmed() != FEmailLembrado)) {
        AvisarEFocar(QStringLiteral("Senha não informada!"), login->edt_senha_login);
        login->SpeedButtonLogin->setEnabled(true);
        return;
    }

    // Not trimmed here: the validation trims.
    const QString Email = MinusculasAscii(login->edt_email_login->text());
    const QString Senha = MinusculasAscii(login->edt_senha_login->text());
    FConferindo = true;
    const QPointer<TfrmLogin> tela(this);
    // The digest is slow on purpose: it is derived on a worker thread under the overlay.
    RunWithLoading<TLoginConferido>(
        this, QStringLiteral("Aguarde, validando seu login.."),
        [Email, Senha, PorToken] {
            Pausa(kPausaTarefaMs);
            TLoginConferido r;
            const TNotificaCallback nota = [&r](const QString& Msg, TMsgDlgType Kind) {
                r.Msg = Msg;
                r.Kind = Kind;
            };
            int Codigo = 0;
            r.Aceito =
                PorToken
                    ? TFuncionarioController::ValidarLoginLembrado(Email, Codigo, r.Nome, r.Cargo, r.FuncUuid, nota)
                    : TFuncionarioController::ValidarLogin(Email, Senha, Codigo, r.Nome, r.Cargo, r.FuncUuid, nota);
            return r;
        },
        [tela](TLoginConferido r) {
            if (tela)
                tela->LoginConferido(r.Aceito, r.Nome, r.Cargo, r.FuncUuid, r.Msg, r.Kind);
        });
}

void TfrmLogin::LoginConferido(bool Aceito, const QString& Nome, const QString& Cargo, const QString& FuncUuid,
                               const QString& Msg, TMsgDlgType Kind)
{
    FConferindo = false;
    TLoginAccessPage* login = TabItem_Login;
    if (!Aceito) {
        // A token that no longer holds is dropped from the screen: the password is asked for.
        if (login->edt_senha_login->text().trimmed().isEmpty()) {
            FEmailLembrado.clear();
            login->edt_senha_login->setPlaceholderText(QString());
        }
        login->SpeedButtonLogin->setEnabled(true);
        ShowMessageDialog(Msg, Kind, mbOK);
        return;
    }
    TConfigLocalController::SalvarLoginLembrado(login->Image_NCheck->isChecked(),
                                                login->edt_email_login->text().trimmed(), FuncUuid);
    TConfigLocalController::AssumirMarcaDoDispositivo(FuncUuid);
    AbrirHome(Nome, Cargo, FuncUuid);
}

void TfrmLogin::AbrirHome(const QString& Nome, const QString& Cargo, const QString& FuncUuid)
{
    if (!FrmMain)
        FrmMain = new TFrmMain;
    SetMainForm(FrmMain);
    FrmMain->setFuncionario_uuid(FuncUuid);
    FrmMain->setFuncionario_Nome(Nome);
    FrmMain->setFuncionario_Cargo(Cargo);
    FrmMain->setEmpresa_id(FEmpresa_id);
    FrmMain->setEmpresa_Nome(FEmpresaNome);
    FrmMain->Label_NomeVendedor()->setText(QStringLiteral("Olá ") + Nome);
    FrmMain->show();
    TLoading::Hide();
    done(mrOk);
}

void TfrmLogin::reject()
{
    // Not while an operation runs: it still reports to this screen.
    if (Ocupado())
        return;
    TTvkForm::reject();
}

void TfrmLogin::closeEvent(QCloseEvent* event)
{
    if (Ocupado() && !isClosed()) {
        event->ignore();
        return;
    }
    TTvkForm::closeEvent(event);
}

void TfrmLogin::InNotificaCadEmpresa(const QString& Msg, TMsgDlgType Kind)
{
    InNotifica(Msg, Kind);
}

void TfrmLogin::InNotificaReset(const QString& Msg, TMsgDlgType Kind)
{
    InNotifica(Msg, Kind);
}

void TfrmLogin::InNotifica(const QString& Msg, TMsgDlgType Kind)
{
    // Progress stays on the overlay for at least half a second; a warning or an error takes the overlay
    // down before its dialog.
    if (Kind > mtError) {
        TLoading::MsgSync(Msg);
        Pausa(kPausaProgressoMs);
        return;
    }
    TLoading::Hide();
    ShowMessageDialog(Msg, Kind, mbOK);
}
