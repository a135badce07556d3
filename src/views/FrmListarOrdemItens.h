#pragma once

#include "db/MemTable.h"
#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"

#include <QPointer>

class QAbstractButton;
class TCardScrollBox;
class TIncrementalList;

// The items of one service order, a page at a time as the user scrolls, with buttons to add,
// change and delete them. A concluded or cancelled order's items can be seen but not changed.
// The opener sets OrdemUUID, OrdemStatus and the login context before showing it.
class TFrmListarOrdemItens : public TTvkForm, public TContextoLogin {
    Q_OBJECT
public:
    explicit TFrmListarOrdemItens(QWidget* parent = nullptr);
    ~TFrmListarOrdemItens() override;

    QString OrdemUUID() const { return FOrdemUUID; }
    void setOrdemUUID(const QString& Valor) { FOrdemUUID = Valor; }
    QString OrdemStatus() const { return FOrdemStatus; }
    void setOrdemStatus(const QString& Valor);

    void CarregarItens(bool Append);

    TIncrementalList* Lista() const { return m_lista; }
    TCardScrollBox* ScrollBoxClientes() const { return m_scrollBox; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool OrdemFinalizada() const;
    void AdicionarFrameItem(const TMemTable& Tabela, int Linha);
    void AbrirEditor(int Acao, const QString& ItemUUID);

    void SpeedButton_MenuPrincipalClick();
    void SpeedButton_BuscaOSClick();
    void sbtn_AddNovoClick();
    void btnEditarClick(QAbstractButton* Botao);
    void btnExcluirClick(QAbstractButton* Botao);

    QString FOrdemUUID;
    QString FOrdemStatus;
    QString m_ordemDaCarga; // written when a load starts, read by its count on the loading thread
    QAbstractButton* m_addNovo;
    TCardScrollBox* m_scrollBox;
    TIncrementalList* m_lista;
};

extern QPointer<TFrmListarOrdemItens> FrmListarOrdemItens;
