#pragma once

#include "db/MemTable.h"
#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"

#include <QMargins>

#include <functional>

class QAbstractButton;
class TCardScrollBox;
class TIncrementalList;

// What the screens listing one service order's entries (items, attachments) share: the toolbar
// with back, search and add buttons, the scrolling card list loaded a page at a time, and the
// order's status, which forbids adding to a concluded or cancelled order. The opener sets the
// order, its status and the login context before showing the screen.
class TFrmListarDaOrdem : public TTvkForm, public TContextoLogin {
    Q_OBJECT
public:
    QString OrdemUUID() const { return FOrdemUUID; }
    void setOrdemUUID(const QString& Valor) { FOrdemUUID = Valor; }
    QString OrdemStatus() const { return FOrdemStatus; }
    // Also disables the add button for a concluded or cancelled order.
    void setOrdemStatus(const QString& Valor);

    // The loader: a fresh load (Append false) or the next page.
    void CarregarItens(bool Append);
    TIncrementalList* Lista() const { return m_lista; }
    TCardScrollBox* ScrollBoxClientes() const { return m_scrollBox; }

protected:
    struct TTela {
        QString Nome;         // the form's objectName
        QString Titulo;       // window title and toolbar title
        int DistanciaGatilho; // how near the end a scroll asks for the next page
        QMargins MargensLista;
        QString TextoVazio; // shown when the order has no entry
    };
    TFrmListarDaOrdem(const TTela& Tela, QWidget* parent);
    ~TFrmListarDaOrdem() override;

    // Counts and lists the entries of the order being loaded (loading thread); each row becomes
    // a card (UI thread).
    using TContar = std::function<int(const QString& OrdemUUID)>;
    using TListar = std::function<void(int Offset, int Limite, const QString& OrdemUUID, TMemTable& Tabela)>;
    void IniciarLista(TContar Contar, TListar Listar,
                      std::function<void(const TMemTable& Tabela, int Linha)> AdicionarCard);

    bool OrdemEncerrada() const;
    QAbstractButton* BotaoAdicionar() const { return m_addNovo; }

private:
    QString FOrdemUUID;
    QString FOrdemStatus;
    QString m_ordemDaCarga; // written when a load starts, read by its count on the loading thread
    QAbstractButton* m_addNovo = nullptr;
    TCardScrollBox* m_scrollBox = nullptr;
    TIncrementalList* m_lista = nullptr;
};
