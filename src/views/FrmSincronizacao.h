#pragma once

#include "models/BaseModel.h"
#include "ui/TvkForm.h"

#include <QPointer>
#include <QString>

class QWidget;
class THeaderBar;
class TTvkButton;
class TTvkCheckBox;
class TPainelResumoSinc;
class TResumoSincronizacao;
class TThreadSincronizacao;
struct TGruposSincronizacao;

// "Sincronizar Dados": the technician chooses the groups to exchange with the central database
// (users, clients, products/services, service orders) and starts a complete run, which asks for
// confirmation and then works on a thread of its own behind the loading overlay.
//
// Opening it (home menu): copy the login context in, then show it modally:
//   if (!frmSinc)
//       frmSinc = new TfrmSinc;
//   frmSinc->setEmpresa_id(...); frmSinc->setEmpresa_Nome(...); frmSinc->setFuncionario_uuid(...);
//   frmSinc->setFuncionario_Nome(...); frmSinc->setFuncionario_Cargo(...);
//   frmSinc->ShowModal([](int ModalResult) { ... });
// It closes with 1 (OK) after a successful run and with 2 (Cancel) from the back arrow; it frees
// itself and clears frmSinc when it closes. While a run is active it refuses to close.
class TfrmSinc : public TTvkForm {
    Q_OBJECT
public:
    explicit TfrmSinc(QWidget* parent = nullptr);

    int Empresa_id() const { return FEmpresa_id; }
    void setEmpresa_id(int Value) { FEmpresa_id = Value; }
    QString Empresa_Nome() const { return FEmpresa_Nome; }
    void setEmpresa_Nome(const QString& Value) { FEmpresa_Nome = Value; }
    QString Funcionario_uuid() const { return FFuncionario_uuid; }
    void setFuncionario_uuid(const QString& Value) { FFuncionario_uuid = Value; }
    QString Funcionario_Nome() const { return FFuncionario_Nome; }
    void setFuncionario_Nome(const QString& Value) { FFuncionario_Nome = Value; }
    QString Funcionario_Cargo() const { return FFuncionario_Cargo; }
    void setFuncionario_Cargo(const QString& Value) { FFuncionario_Cargo = Value; }

    // Whether a run is active (from the confirmation until its final message).
    bool Executando() const { return FExecutando; }

    void done(int result) override;

signals:
    // Each text the run put in the loading overlay, in order, on the UI thread.
    void ProgressoMostrado(const QString& Texto);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* CriarLinha(const QString& Nome, const QString& Icone, const QString& NomeIcone, const QString& NomeLabel,
                        const QString& Texto, const QString& NomeCaixa, const QString& NomeMarca, TTvkCheckBox*& Caixa);
    TGruposSincronizacao GruposMarcados() const;

    void btn_sincClick();
    void img_voltarClick();
    void ExecutarSincronizacaoCompleta();
    void IniciarExecucao();
    void MostrarProgresso(const QString& Texto);
    void ThreadTerminate(const TThreadSincronizacao& Execucao);
    void MostrarResumo(const TResumoSincronizacao& Resumo);
    // Target of every notification of the run; called on the run's thread.
    static void UpdateLoading(const QPointer<TfrmSinc>& Tela, const QString& Texto, TMsgDlgType Tipo);

    int FEmpresa_id = 0;
    QString FEmpresa_Nome;
    QString FFuncionario_uuid;
    QString FFuncionario_Cargo;
    QString FFuncionario_Nome;

    THeaderBar* Rectangle3;
    QWidget* Layout_Centro;
    TTvkButton* btn_sinc;
    TPainelResumoSinc* lyt_Resumo;
    TTvkCheckBox* Image_Funcionario_NCheck = nullptr;
    TTvkCheckBox* Image_Cliente_NCheck = nullptr;
    TTvkCheckBox* Image_ProdutoServico_NCheck = nullptr;
    TTvkCheckBox* Image_Ordemservico_NCheck = nullptr;
    int FMargemInferiorCentro = 0;
    bool FExecutando = false;
};

// The screen while it is open.
extern QPointer<TfrmSinc> frmSinc;
