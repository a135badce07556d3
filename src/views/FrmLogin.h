#pragma once

#include "models/BaseModel.h"
#include "ui/TvkForm.h"
#include "ui/WorkerThreads.h"

#include <QPointer>

class TLoginAccessPage;
class TLoginMaintenancePage;
class TTvkTabControl;

// The login screen: binds the device to its company (maintenance page) or logs an employee in and opens
// the home screen (login page). Which page shows first follows from the device's configuration.
class TfrmLogin : public TTvkForm {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);

    int Empresa_id() const { return FEmpresa_id; }
    void setEmpresa_id(int Value) { FEmpresa_id = Value; }
    QString EmpresaNome() const { return FEmpresaNome; }
    void setEmpresaNome(const QString& Value) { FEmpresaNome = Value; }
    QString EmpresaCnpj() const { return FEmpresaCnpj; }
    void setEmpresaCnpj(const QString& Value) { FEmpresaCnpj = Value; }

    // Whether an activation, reset or login is still running.
    bool Ocupado() const { return FTarefas.Running() || FConferindo; }

    void reject() override;

protected:
    // Escape never ends the program: there is nothing beneath this screen to go back to.
    void EscapePressed() override {}
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void CarregarTela();
    void FazerLogin();
    void LoginConferido(bool Aceito, const QString& Nome, const QString& Cargo, const QString& FuncUuid,
                        const QString& Msg, TMsgDlgType Kind);
    void AbrirHome(const QString& Nome, const QString& Cargo, const QString& FuncUuid);

    void FormKeyUp(int Key);
    void img_voltarClick();
    void Image2Click();
    void SpeedButtonLoginClick();
    void sbtn_verificaDispositivoClick();
    void sbtn_ResetClick();
    void Resetar();

    static void InNotificaCadEmpresa(const QString& Msg, TMsgDlgType Kind);
    static void InNotificaReset(const QString& Msg, TMsgDlgType Kind);
    static void InNotifica(const QString& Msg, TMsgDlgType Kind);

    int FEmpresa_id = 0;
    QString FEmpresaNome;
    QString FEmpresaCnpj;
    // The e-mail whose login the device's token stands for; empty when there is none.
    QString FEmailLembrado;
    // Whether a login is being checked on a worker thread.
    bool FConferindo = false;

    TTvkTabControl* TabControl_Login;
    TLoginMaintenancePage* TabItem_Config;
    TLoginAccessPage* TabItem_Login;

    // Last member: destroyed first, waiting for the operations while the controls still exist.
    TWorkerThreads FTarefas;
};

extern QPointer<TfrmLogin> frmLogin;
