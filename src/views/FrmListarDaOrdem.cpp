/*
 * Builds the shared order-entry list: toolbar, padded scroll box and, once a subclass calls
 * IniciarLista, a TIncrementalList. The subclass must call IniciarLista before CarregarItens,
 * since m_lista stays null until then. Each load snapshots FOrdemUUID into m_ordemDaCarga for the
 * count and into the page function, so setOrdemUUID alone does not affect a load already started.
 */
#include "views/FrmListarDaOrdem.h"

#include "views/BarraLista.h"
#include "views/BotaoImagem.h"
#include "views/CardScrollBox.h"
#include "views/EstiloLista.h"
#include "views/IncrementalList.h"

#include <QVBoxLayout>

namespace {

constexpr int kLimite = 5;

} // namespace

TFrmListarDaOrdem::TFrmListarDaOrdem(const TTela& Tela, QWidget* parent) : TTvkForm(parent)
{
    setObjectName(Tela.Nome);
    setWindowTitle(Tela.Titulo);
    auto* barra = new TBarraLista(this);
    connect(barra->BotaoVoltar(QStringLiteral("img_menu_principal"), QStringLiteral("SpeedButton_MenuPrincipal")),
            &QAbstractButton::clicked, this, &QWidget::close);
    barra->TituloAEsquerda(QStringLiteral("Label1"), Tela.Titulo);
    connect(barra->BotaoDireita(QStringLiteral(":/icons/lista-lupa.svg"), QStringLiteral("img_buscar"),
                                QStringLiteral("SpeedButton_BuscaOS")),
            &QAbstractButton::clicked, this, [this] { CarregarItens(false); });
    // Kept so setOrdemStatus and subclasses, through BotaoAdicionar, can disable it.
    m_addNovo = barra->BotaoDireita(QStringLiteral(":/icons/lista-mais.svg"), QStringLiteral("Image_NovoPedido"),
                                    QStringLiteral("sbtn_AddNovo"));

    auto* areaLista = new QWidget(this);
    areaLista->setObjectName(QStringLiteral("Layout1"));
    m_scrollBox = new TCardScrollBox(Tela.DistanciaGatilho, areaLista);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBoxClientes"));
    m_scrollBox->setTextoVazio(Tela.TextoVazio);
    EstilizarRolagem(m_scrollBox);
    auto* colunaLista = new QVBoxLayout(areaLista);
    colunaLista->setContentsMargins(Tela.MargensLista);
    colunaLista->addWidget(m_scrollBox);

    auto* tela = new QVBoxLayout(this);
    tela->setContentsMargins(0, 0, 0, 0);
    tela->setSpacing(0);
    tela->addWidget(barra);
    tela->addWidget(areaLista, 1);
}

// A page load still running reads this screen: it must stop before any part of the screen goes.
TFrmListarDaOrdem::~TFrmListarDaOrdem()
{
    delete m_lista;
}

void TFrmListarDaOrdem::IniciarLista(TContar Contar, TListar Listar,
                                     std::function<void(const TMemTable& Tabela, int Linha)> AdicionarCard)
{
    TIncrementalList::TFonte fonte;
    // Reads m_ordemDaCarga rather than FOrdemUUID, so the count matches the order fixed by
    // LerFiltros for this load.
    fonte.Contar = [this, Contar] { return Contar(m_ordemDaCarga); };
    fonte.LerFiltros = [this, Listar] {
        m_ordemDaCarga = FOrdemUUID;
        return [Listar, ordem = FOrdemUUID](int Offset, int Limite, TMemTable& Tabela) {
            Listar(Offset, Limite, ordem, Tabela);
        };
    };
    fonte.AdicionarCard = std::move(AdicionarCard);
    m_lista = new TIncrementalList(m_scrollBox, kLimite, fonte, this);
}

void TFrmListarDaOrdem::setOrdemStatus(const QString& Valor)
{
    FOrdemStatus = Valor;
    // Only disables: a later status that is not closed leaves the button as it is.
    if (OrdemEncerrada())
        m_addNovo->setEnabled(false);
}

bool TFrmListarDaOrdem::OrdemEncerrada() const
{
    // Upper-cased first, so "Concluida" and "CONCLUIDA" both count as closed; any other text,
    // including empty, is open.
    const QString status = FOrdemStatus.toUpper();
    return status == QLatin1String("CONCLUIDA") || status == QLatin1String("CANCELADA");
}

void TFrmListarDaOrdem::CarregarItens(bool Append)
{
    m_lista->Carregar(Append);
}
