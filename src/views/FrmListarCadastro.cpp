/*
 * Builds a search-and-scroll list screen from a TConfiguracao: a toolbar, a TFiltroBusca, a
 * TCardScrollBox and a TIncrementalList that fills it a page at a time. The list gets its pages
 * through LerFiltros, which freezes one search into the page function it returns. Carregar puts a
 * fresh search in m_buscaPedida only for the span of m_lista->Carregar, so a fresh load adopts it
 * as m_buscaDaLista while a next-page load keeps the stored one.
 */
#include "views/FrmListarCadastro.h"

#include "views/BarraLista.h"
#include "views/BotaoImagem.h"
#include "views/CardScrollBox.h"
#include "views/EstiloLista.h"
#include "views/FiltroBusca.h"
#include "views/IncrementalList.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Page size handed to TIncrementalList.
constexpr int kLimite = 5;
}

TFrmListarCadastro::TFrmListarCadastro(TConfiguracao Configuracao, QWidget* parent)
    : TTvkForm(parent), m_configuracao(std::move(Configuracao))
{
    setWindowTitle(m_configuracao.Titulo);
    auto* barra = new TBarraLista(this);
    barra->TituloAEsquerda(m_configuracao.NomeTitulo, m_configuracao.Titulo);
    connect(barra->BotaoVoltar(QStringLiteral("img_menu_principal"), QStringLiteral("SpeedButton_MenuPrincipal")),
            &QAbstractButton::clicked, this, &TFrmListarCadastro::SpeedButton_MenuPrincipalClick);
    connect(barra->BotaoDireita(QStringLiteral(":/icons/lista-lupa.svg"), QStringLiteral("img_buscar"),
                                QStringLiteral("SpeedButton_BuscaOS")),
            &QAbstractButton::clicked, this, &TFrmListarCadastro::SpeedButton_BuscaOSClick);

    m_filtro =
        new TFiltroBusca(m_configuracao.TiposBusca, m_configuracao.TipoInicial, m_configuracao.TipoNumerico, this);
    // Seeds the stored search so a next-page load before any fresh load still has the initial type
    // and an empty text.
    m_buscaDaLista.Tipo = m_configuracao.TipoInicial;

    auto* areaLista = new QWidget(this);
    areaLista->setObjectName(QStringLiteral("Layout1"));
    m_scrollBox = new TCardScrollBox(m_configuracao.DistanciaGatilho, areaLista);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBoxClientes"));
    m_scrollBox->setTextoVazio(m_configuracao.TextoVazio);
    EstilizarRolagem(m_scrollBox);
    auto* colunaLista = new QVBoxLayout(areaLista);
    colunaLista->setContentsMargins(0, 0, 0, 0);
    colunaLista->addWidget(m_scrollBox);

    auto* tela = new QVBoxLayout(this);
    tela->setContentsMargins(0, 0, 0, 0);
    tela->setSpacing(0);
    tela->addWidget(barra);
    tela->addWidget(m_filtro);
    tela->addWidget(areaLista, 1);

    TIncrementalList::TFonte fonte;
    fonte.Contar = m_configuracao.Contar;
    fonte.AdicionarCard = m_configuracao.AdicionarCard;
    fonte.LerFiltros = [this] {
        if (m_buscaPedida)
            m_buscaDaLista = *m_buscaPedida;
        // Copied by value: the returned function runs on the loading thread and must not read
        // m_buscaDaLista, which the next fresh load overwrites.
        const TBusca busca = m_buscaDaLista;
        return [pagina = m_configuracao.Pagina, busca](int Offset, int Limite, TMemTable& Tabela) {
            pagina(Offset, Limite, busca.Filtro, busca.Tipo, Tabela);
        };
    };
    m_lista = new TIncrementalList(m_scrollBox, kLimite, fonte, this);
}

// A page load still running reads this screen: it must stop before any part of the screen goes.
TFrmListarCadastro::~TFrmListarCadastro()
{
    delete m_lista;
}

void TFrmListarCadastro::Carregar(bool Append, const QString& Filtro)
{
    // Only a fresh load records a new search; an append leaves m_buscaPedida empty so LerFiltros
    // reuses m_buscaDaLista.
    if (!Append)
        m_buscaPedida = TBusca{Filtro, m_filtro->TipoBusca()};
    m_lista->Carregar(Append);
    m_buscaPedida.reset();
}

QString TFrmListarCadastro::TextoBusca() const
{
    return m_filtro->Texto();
}

void TFrmListarCadastro::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // Spontaneous shows come from the window system, such as a restored window; only shows the
    // program asks for reload the list.
    if (!event->spontaneous())
        FormShow();
}

void TFrmListarCadastro::FormShow()
{
    // Opening always starts from the first page with an empty text, whatever the search box holds.
    Carregar(false, QString());
}

void TFrmListarCadastro::SpeedButton_BuscaOSClick()
{
    Carregar(false, TextoBusca());
}

void TFrmListarCadastro::SpeedButton_MenuPrincipalClick()
{
    close();
}
