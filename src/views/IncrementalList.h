#pragma once

#include "db/MemTable.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class TCardScrollBox;

// Loads a list screen a page at a time. Each load runs on a thread of its own: a short pause,
// the loading overlay, then (fresh loads) the cards cleared and the count taken, then one page
// whose rows become cards on the UI thread, one row at a time. The list ends at an empty page or
// when the offset reaches the count taken at the fresh load. Scrolling near the end of the box
// asks for the next page. Closing the screen (the list's parent form) or destroying the list while
// a page loads stops the load and waits for it.
class TIncrementalList : public QObject {
    Q_OBJECT
public:
    // One page with the filter values captured when the load started; runs on the loading thread.
    using TPagina = std::function<void(int Offset, int Limite, TMemTable& Tabela)>;

    struct TFonte {
        std::function<int()> Contar;         // loading thread; -1 when the count failed
        std::function<TPagina()> LerFiltros; // UI thread, when a load starts
        std::function<void(const TMemTable& Tabela, int Linha)> AdicionarCard; // UI thread
    };

    // parent: the screen; when it is a dialog, its closing stops a running load.
    TIncrementalList(TCardScrollBox* scrollBox, int Limite, TFonte Fonte, QObject* parent);
    ~TIncrementalList() override;

    // The loader: a fresh load (Append false) or the next page. Does nothing while a page loads,
    // nor for a next page once the list ended. Call it on the UI thread.
    void Carregar(bool Append);

    int Limite() const { return FLimite; }
    int Offset() const { return FOffset; }
    bool HasMoreRecords() const { return FHasMoreRecords; }
    int TotalRecords() const { return FTotalRecords; }
    bool CarregandoItens() const { return FCarregandoItens; }

signals:
    // A load ended, whatever its outcome (UI thread).
    void CargaTerminada();

private:
    void Parar();
    void ExecutarCarga(bool Append, const TPagina& pagina);
    bool NaInterface(const std::function<void()>& proc);
    bool Esperar(int ms);

    QPointer<TCardScrollBox> m_scrollBox;
    TFonte m_fonte;
    std::unique_ptr<QThread> m_thread;
    std::shared_ptr<std::atomic<bool>> m_cancelado;

    const int FLimite;
    std::atomic<int> FOffset{0};
    std::atomic<bool> FHasMoreRecords{true};
    std::atomic<int> FTotalRecords{0};
    std::atomic<bool> FCarregandoItens{false};
};
