#pragma once

#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"

#include <QPointer>

class QAbstractButton;
class QLabel;
class QLineEdit;

// Adds, changes or shows one item of a service order. The product or service comes only from the
// catalogue picker; the user sets the quantity. Closes with OK after a successful save.
class TFrmGerenciarOrdemItens : public TTvkForm, public TContextoLogin {
    Q_OBJECT
public:
    enum TAcao { Visualizar = 0, Incluir = 1, Alterar = 2 };

    explicit TFrmGerenciarOrdemItens(QWidget* parent = nullptr);
    ~TFrmGerenciarOrdemItens() override;

    int Acao() const { return FAcao; }
    void setAcao(int Valor) { FAcao = Valor; }
    QString Ordem_Uuid() const { return FOrdem_Uuid; }
    void setOrdem_Uuid(const QString& Valor) { FOrdem_Uuid = Valor; }
    QString Ordem_Item_UUID() const { return FOrdem_Item_UUID; }
    void setOrdem_Item_UUID(const QString& Valor) { FOrdem_Item_UUID = Valor; }

    QString ProdServ_UUID() const { return FProdServ_UUID; }
    void setProdServ_UUID(const QString& Valor) { FProdServ_UUID = Valor; }
    QString ProdServ_Tipo() const { return FProdServ_Tipo; }
    void setProdServ_Tipo(const QString& Valor);
    QString ProdServ_Descricao() const { return FProdServ_Descricao; }
    void setProdServ_Descricao(const QString& Valor);
    double ProdServ_ValorUnit() const { return FProdServ_ValorUnit; }
    void setProdServ_ValorUnit(double Valor);
    double Ordem_Item_Quantidade() const { return FOrdem_Item_Quantidade; }
    void setOrdem_Item_Quantidade(double Valor);
    double Ordem_Item_ValorTotal() const { return FOrdem_Item_ValorTotal; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does what the back arrow does.
    void EscapePressed() override { sbtn_voltarClick(); }

private:
    void FormShow();
    void CarregarItem();
    void LimparProduto();
    void AtualizarTotal();
    // A product or a quantity other than the one the editor opened with, typed or chosen.
    bool TemAlteracoes() const;

    void sbtn_voltarClick();
    void sbtn_PesquisarClick();
    void sbtn_Qtde_SomaClick();
    void sbtn_Qtde_SubtraiClick();
    void edt_QuantidadeExit();
    // Takes the typed quantity; one that cannot be saved is refused with a message and the last
    // quantity comes back. False when refused.
    bool AplicarQuantidadeDigitada();
    void sbtn_SalvarClick();
    void sbtn_CancelarClick();

    int FAcao = Visualizar;
    QString FOrdem_Uuid;
    QString FOrdem_Item_UUID;
    QString FProdServ_UUID;
    QString FProdServ_Tipo;
    QString FProdServ_Descricao;
    double FProdServ_ValorUnit = 0;
    double FOrdem_Item_Quantidade = 0;
    double FOrdem_Item_ValorTotal = 0;
    QString m_prodServAberto;
    double m_quantidadeAberta = 0;

    QLabel* lblDescricao;
    QLabel* lbl_TipoServProd;
    QLabel* lblStatus;
    QLabel* lblValorTotal;
    QLineEdit* edt_Quantidade;
    QWidget* LineQuantidade;
    QWidget* lty_AcaoEdicao;
    QAbstractButton* sbtn_Salvar;
};

extern QPointer<TFrmGerenciarOrdemItens> FrmGerenciarOrdemItens;
