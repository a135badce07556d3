#pragma once

#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"

#include <QDateTime>
#include <QPointer>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLineEdit;
class TCardScrollBox;
class TIncrementalList;
class TMemTable;
class TRotuloPendentes;

// The technician's service orders, newest first, five cards at a time: filters by description,
// status and creation dates; each card opens the order editor to edit the order or to see its
// details, and the toolbar's plus opens it for a new order. The list reloads when the editor
// closes with OK.
class TFrmListarOrdens : public TTvkForm, public TContextoLogin {
    Q_OBJECT
public:
    static constexpr int kLimite = 5;

    explicit TFrmListarOrdens(QWidget* parent = nullptr);
    ~TFrmListarOrdens() override;

    // The loader: a fresh load from the first page (Append false) or the next page.
    void CarregarOrdens(bool Append);
    TIncrementalList* Lista() const { return m_lista; }
    // Appends the card of one row of a page, after the cards already there.
    void AdicionarFrameOrdem(const TMemTable& Tabela, int Linha);

    void SpeedButton_BuscaOSClick();
    void SpeedButton_NovaOSClick();
    void btnEditarClick(QObject* Sender);
    void btnDetalhesClick(QObject* Sender);
    void sbtn_voltarClick();

    QLineEdit* Edit_BuscaOs;
    QComboBox* cbbx_OrdemStatus;
    QDateEdit* dte_Ini;
    QDateEdit* dte_Fim;
    TCardScrollBox* ScrollBoxOrdens;
    TRotuloPendentes* lblAlteracoesPendentes;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    // Opens the order editor in mode Acao; the list reloads when it closes with OK.
    void AbrirEditor(int Acao, int Ordem_id, const QString& Ordem_Uuid);

    TIncrementalList* m_lista;
    bool m_mostrado = false;
};

// The order list being shown, if any.
extern QPointer<TFrmListarOrdens> FrmListarOrdens;
