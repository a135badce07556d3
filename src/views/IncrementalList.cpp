#include "views/IncrementalList.h"

#include "common/Pausa.h"
#include "ui/Loading.h"
#include "ui/UiThread.h"
#include "views/CardScrollBox.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QSemaphore>
#include <QThread>
#include <QtDebug>

#include <exception>

namespace {
constexpr int kPausaAntesDoOverlay = 80;
constexpr int kPausaComOverlay = 1000;
constexpr int kPassoDeEspera = 10;
} // namespace

TIncrementalList::TIncrementalList(TCardScrollBox* scrollBox, int Limite, TFonte Fonte, QObject* parent)
    : QObject(parent), m_scrollBox(scrollBox), m_fonte(std::move(Fonte)),
      m_cancelado(std::make_shared<std::atomic<bool>>(false)), FLimite(Limite)
{
    connect(scrollBox, &TCardScrollBox::FimAlcancado, this, [this] { Carregar(true); });
    if (auto* tela = qobject_cast<QDialog*>(parent))
        connect(tela, &QDialog::finished, this, [this] {
            const bool carregando = FCarregandoItens;
            Parar();
            // The screen still exists here: take away the overlay this load put on it.
            if (carregando)
                TLoading::Hide();
        });
}

// No overlay work here: while the screen is destroyed, the overlay goes with it.
TIncrementalList::~TIncrementalList()
{
    Parar();
}

void TIncrementalList::Parar()
{
    *m_cancelado = true;
    if (m_thread)
        m_thread->wait();
}

void TIncrementalList::Carregar(bool Append)
{
    Q_ASSERT(IsUiThread());
    if (*m_cancelado)
        return;
    bool livre = false;
    if (!FCarregandoItens.compare_exchange_strong(livre, true))
        return;
    if (Append && !FHasMoreRecords) {
        FCarregandoItens = false;
        return;
    }
    TPagina pagina;
    try {
        pagina = m_fonte.LerFiltros();
    } catch (const std::exception& e) {
        qWarning("Filtros da lista ilegíveis: %s", e.what());
        FCarregandoItens = false;
        return;
    }
    if (m_thread)
        m_thread->wait(); // it ended its work when it cleared the busy flag
    m_thread.reset(QThread::create([this, Append, pagina] { ExecutarCarga(Append, pagina); }));
    m_thread->start();
}

void TIncrementalList::ExecutarCarga(bool Append, const TPagina& pagina)
{
    bool emLote = false;
    try {
        if (!Esperar(kPausaAntesDoOverlay))
            return;
        NaInterface([] { TLoading::MsgSync(QStringLiteral("Carregando...")); });
        if (!Esperar(kPausaComOverlay))
            return;
        if (!Append) {
            if (!NaInterface([this] {
                    if (m_scrollBox)
                        m_scrollBox->RemoverFrames(-1);
                }))
                return;
            FOffset = 0;
            FHasMoreRecords = true;
            FTotalRecords = m_fonte.Contar();
        }
        if (FHasMoreRecords) {
            emLote = NaInterface([this] {
                if (m_scrollBox)
                    m_scrollBox->BeginUpdate();
            });
            // Shared with each hand-over: a card handed over just before the list was stopped may
            // still run after this thread left.
            auto tabela = std::make_shared<TMemTable>();
            pagina(FOffset, FLimite, *tabela);
            const std::shared_ptr<const TMemTable> linhas = tabela;
            const auto cancelado = m_cancelado;
            for (int linha = 0; linha < linhas->rowCount(); ++linha)
                if (!NaInterface([this, linhas, linha, cancelado] {
                        if (!*cancelado)
                            m_fonte.AdicionarCard(*linhas, linha);
                    }))
                    return;
            if (linhas->isEmpty()) {
                FHasMoreRecords = false;
            } else {
                FOffset += FLimite;
                if (FOffset >= FTotalRecords)
                    FHasMoreRecords = false;
            }
        }
    } catch (const std::exception& e) {
        qWarning("Falha ao carregar a lista: %s", e.what());
    } catch (...) {
        qWarning("Falha desconhecida ao carregar a lista");
    }
    // Always, also after a failure: the screen must never stay blocked.
    const bool concluida = NaInterface([this, emLote] {
        if (emLote && m_scrollBox)
            m_scrollBox->EndUpdate();
        if (m_scrollBox)
            m_scrollBox->AtualizarVazio();
        TLoading::Hide();
    });
    if (concluida) {
        FCarregandoItens = false;
        QMetaObject::invokeMethod(this, &TIncrementalList::CargaTerminada, Qt::QueuedConnection);
    }
}

// Runs proc on the UI thread and waits for it, unless the list is being destroyed meanwhile:
// then the procedure is dropped with the list and false is returned. A plain blocking hand-over
// would deadlock with a destructor that waits for this thread.
bool TIncrementalList::NaInterface(const std::function<void()>& proc)
{
    auto feito = std::make_shared<QSemaphore>();
    Queue(
        [proc, feito] {
            try {
                proc();
            } catch (const std::exception& e) {
                qWarning("Falha ao atualizar a lista: %s", e.what());
            }
            feito->release();
        },
        this);
    while (!feito->tryAcquire(1, kPassoDeEspera))
        if (*m_cancelado)
            return false;
    return true;
}

// The fixed pauses of a load; false when the list is destroyed meanwhile.
bool TIncrementalList::Esperar(int ms)
{
    QDeadlineTimer prazo(ScaledPauseMs(ms));
    while (!prazo.hasExpired()) {
        if (*m_cancelado)
            return false;
        QThread::msleep(ulong(qMin<qint64>(kPassoDeEspera, qMax<qint64>(1, prazo.remainingTime()))));
    }
    return !*m_cancelado;
}
