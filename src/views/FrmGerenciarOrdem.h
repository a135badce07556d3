#pragma once

#include "db/DateTimeUtil.h"
#include "models/BaseModel.h"
#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"

#include <QPointer>

class QLabel;
class TPainelCamposOrdem;
class QWidget;
class TBotaoImagem;
class TTvkButton;
class TTvkMemo;
struct TOrdemServico;

// The one screen through which an order is created, edited, viewed and moved through its statuses.
// Acao 0 shows an order (start, conclude, cancel, items, attachments); 1 fills in a new order;
// 2 changes description and client of an existing one. Closes with OK after every change the list
// must show, with Cancel otherwise.
class TFrmGerenciarOrdem : public TTvkForm, public TContextoLogin {
    Q_OBJECT
public:
    enum TAcao { AcaoDetalhes = 0, AcaoNova = 1, AcaoEditar = 2 };

    explicit TFrmGerenciarOrdem(QWidget* parent = nullptr);

    int Acao() const { return FAcao; }
    void setAcao(int Value) { FAcao = Value; }
    int Cliente_id() const { return FCliente_id; }
    void setCliente_id(int Value) { FCliente_id = Value; }
    QString Cliente_Nome() const { return FCliente_Nome; }
    // Also shows the name in lblClienteNome.
    void setCliente_Nome(const QString& Value);
    QString Cliente_uuid() const { return FCliente_uuid; }
    void setCliente_uuid(const QString& Value) { FCliente_uuid = Value; }
    int Ordem_id() const { return FOrdem_id; }
    void setOrdem_id(int Value) { FOrdem_id = Value; }
    QString Ordem_Status() const { return FOrdem_Status; }
    // Shows the status and enables the controls that mode and status allow.
    void setOrdem_Status(const QString& Value);
    QString Ordem_Uuid() const { return FOrdem_Uuid; }
    void setOrdem_Uuid(const QString& Value) { FOrdem_Uuid = Value; }
    QString Ordem_DispKey() const { return FOrdem_DispKey; }
    void setOrdem_DispKey(const QString& Value) { FOrdem_DispKey = Value; }

    void sbtn_SalvarClick();
    void sbtn_CancelarClick();
    void sbtn_voltarClick();
    void sbtn_AcaoOrdemStatusClick();
    void sbtn_CancelarOrdemClick();

    // The screens this one opens, each created when needed, given this screen's context and shown
    // modally:
    //   the client picker TFrmListarClientes; on close, ClientePesquisado with its result and selection.
    void sbtn_PesquisarClienteClick();
    //   the items list TFrmListarOrdemItens for this order and its status.
    void sbtn_AdItemOrdemClick();
    //   the attachments list TFrmListarOrdemAnexos for this order and its status, the main form while
    //   shown.
    void sbtn_AnexosClick();
    void sbtn_ChecklistClick();
    // The order's custom fields, in the details only.
    void CarregarCampos();
    //   the signature overview TFrmColetarAssinaturas with Ordem_Uuid; when it closes
    //   with OK (both signatures present) its close procedure calls AssinaturasColetadas.
    void ValidarAssinaturas();
    //   the service report TFrmRelatorioOrdem of this order; a preview while it is in progress.
    void sbtn_RelatorioClick();

    // The client picker's answer: with OK its selection becomes the order's client; with any other
    // result the previous choice is cleared.
    void ClientePesquisado(int ModalResult, int Cliente_id, const QString& Cliente_Nome, const QString& Cliente_uuid);
    // The signature overview closed with OK, both signatures present: the order is concluded.
    void AssinaturasColetadas();

    QLabel* lbl_ID_OS;
    QLabel* lbl_Created_ON_OS;
    QLabel* lblStatus;
    QLabel* lblClienteNome;
    TBotaoImagem* sbtn_PesquisarCliente;
    TTvkMemo* mm_descricao;
    QWidget* line_Descricao;
    QWidget* lyt_tools;
    QWidget* lyt_ItensOrdem;
    QWidget* lty_AcaoStatus;
    QWidget* lty_AcaoEdicao;
    TTvkButton* sbtn_Anexos;
    TTvkButton* sbtn_Checklist;
    TPainelCamposOrdem* pnl_Campos;
    TTvkButton* sbtn_AdItemOrdem;
    TTvkButton* sbtn_CancelarOrdem;
    TTvkButton* sbtn_AcaoOrdemStatus;
    TTvkButton* sbtn_Cancelar;
    TTvkButton* sbtn_Salvar;
    TTvkButton* sbtn_Relatorio;

protected:
    // Escape does what the back arrow does.
    void EscapePressed() override { sbtn_voltarClick(); }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void VisibilidadePorModo();
    void CarregarOrdem();
    void AplicarStatus();
    bool ValidarCampos();
    void SalvarOrdem();
    TOrdemServico OrdemDaTela() const;
    void InserirOrdem();
    void AlterarOrdem();
    void UpdateLoading(const QString& Msg, TMsgDlgType Kind);
    TNotificaCallback Notificador();
    // The user typed a description or chose a client that is not saved yet.
    bool TemAlteracoes() const;

    int FAcao = -1;
    int FCliente_id = 0;
    QString FCliente_Nome;
    QString FCliente_uuid;
    int FOrdem_id = 0;
    QString FOrdem_Status;
    QString FOrdem_Uuid;
    QString FOrdem_DispKey;
    QDateTime FCriadaEm = ZeroDateTime(); // a new order's creation, as shown
    bool m_mostrado = false;
    bool FOrdemAusente = false; // the order to show or edit is not in the local file
    bool FClienteAlterado = false;
};

// The order editor being shown, if any.
extern QPointer<TFrmGerenciarOrdem> FrmGerenciarOrdem;
