#pragma once

#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"

#include <QPointer>

class QAbstractButton;
class TCardScrollBox;
class TIncrementalList;
class TMemTable;

// The attachments of one service order, five cards at a time, with buttons to add one, open one
// and delete one. A concluded or cancelled order's attachments are listed but can be neither
// opened, deleted nor added. The opener sets the order, its status and the login context.
class TFrmListarOrdemAnexos : public TTvkForm, public TContextoLogin {
    Q_OBJECT
public:
    explicit TFrmListarOrdemAnexos(QWidget* parent = nullptr);
    ~TFrmListarOrdemAnexos() override;

    QString OrdemUUID() const { return FOrdemUUID; }
    void setOrdemUUID(const QString& uuid) { FOrdemUUID = uuid; }
    QString OrdemStatus() const { return FOrdemStatus; }
    // Also disables the add button for a concluded or cancelled order.
    void setOrdemStatus(const QString& status);

    // The loader: a fresh load (Append false) or the next page.
    void CarregarItens(bool Append);
    TIncrementalList* Lista() const { return m_lista; }
    TCardScrollBox* ScrollBoxClientes() const { return m_scrollBox; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AdicionarFrameAnexo(const TMemTable& Tabela, int Linha);
    void PreencherTela();
    bool Encerrada() const;
    void sbtn_DeleteClick(const QString& ItemUUID);
    void btnVisualizarClick(const QString& ItemUUID);
    void sbtn_AddNovoClick();
    void AbrirEditor(int Acao, const QString& ItemUUID);

    QString FOrdemUUID;
    QString FOrdemStatus;
    QAbstractButton* sbtn_AddNovo = nullptr;
    TCardScrollBox* m_scrollBox = nullptr;
    TIncrementalList* m_lista = nullptr;
    QString m_ordemDaCarga; // the order being loaded, read by the loading thread
    bool m_mostrado = false;
};

extern QPointer<TFrmListarOrdemAnexos> FrmListarOrdemAnexos;
