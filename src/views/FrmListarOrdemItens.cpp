#include "views/FrmListarOrdemItens.h"

#include "controllers/OrdemServicoItensController.h"
#include "ui/ModalResult.h"
#include "views/BarraLista.h"
#include "views/BotaoImagem.h"
#include "views/CardScrollBox.h"
#include "views/CardTags.h"
#include "views/EstiloLista.h"
#include "views/FrameItensOrdem.h"
#include "views/FrmGerenciarOrdemItens.h"
#include "views/IncrementalList.h"

#include <QShowEvent>
#include <QVBoxLayout>

QPointer<TFrmListarOrdemItens> FrmListarOrdemItens;

namespace {

constexpr int kLimite = 5;
constexpr int kDistanciaGatilho = 20;

enum TAcaoEditor { AcaoIncluir = 1, AcaoAlterar = 2 };

} // namespace

TFrmListarOrdemItens::TFrmListarOrdemItens(QWidget* parent) : TTvkForm(parent)
{
    setObjectName(QStringLiteral("FrmListarOrdemItens"));
    setWindowTitle(QStringLiteral("Itens Ordem"));
    auto* barra = new TBarraLista(this);
    connect(barra->BotaoVoltar(QStringLiteral("img_menu_principal"), QStringLiteral("SpeedButton_MenuPrincipal")),
            &QAbstractButton::clicked, this, &TFrmListarOrdemItens::SpeedButton_MenuPrincipalClick);
    barra->TituloAEsquerda(QStringLiteral("Label1"), QStringLiteral("Itens Ordem"));
    connect(barra->BotaoDireita(QStringLiteral(":/icons/lista-lupa.svg"), QStringLiteral("img_buscar"),
                                QStringLiteral("SpeedButton_BuscaOS")),
            &QAbstractButton::clicked, this, &TFrmListarOrdemItens::SpeedButton_BuscaOSClick);
    m_addNovo = barra->BotaoDireita(QStringLiteral(":/icons/lista-mais.svg"), QStringLiteral("Image_NovoPedido"),
                                    QStringLiteral("sbtn_AddNovo"));
    connect(m_addNovo, &QAbstractButton::clicked, this, &TFrmListarOrdemItens::sbtn_AddNovoClick);

    auto* areaLista = new QWidget(this);
    areaLista->setObjectName(QStringLiteral("Layout1"));
    m_scrollBox = new TCardScrollBox(kDistanciaGatilho, areaLista);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBoxClientes"));
    EstilizarRolagem(m_scrollBox);
    auto* colunaLista = new QVBoxLayout(areaLista);
    colunaLista->setContentsMargins(0, 6, 0, 0);
    colunaLista->addWidget(m_scrollBox);

    auto* tela = new QVBoxLayout(this);
    tela->setContentsMargins(0, 0, 0, 0);
    tela->setSpacing(0);
    tela->addWidget(barra);
    tela->addWidget(areaLista, 1);

    TIncrementalList::TFonte fonte;
    fonte.Contar = [this] { return TItemServicoController::GetCount(m_ordemDaCarga); };
    fonte.LerFiltros = [this] {
        m_ordemDaCarga = FOrdemUUID;
        return [ordem = FOrdemUUID](int Offset, int Limite, TMemTable& Tabela) {
            TItemServicoController::GetListar(Offset, Limite, ordem, Tabela);
        };
    };
    fonte.AdicionarCard = [this](const TMemTable& Tabela, int Linha) { AdicionarFrameItem(Tabela, Linha); };
    m_lista = new TIncrementalList(m_scrollBox, kLimite, fonte, this);
}

// A page load still running reads this screen: it must stop before any part of the screen goes.
TFrmListarOrdemItens::~TFrmListarOrdemItens()
{
    delete m_lista;
}

void TFrmListarOrdemItens::setOrdemStatus(const QString& Valor)
{
    FOrdemStatus = Valor;
    if (OrdemFinalizada())
        m_addNovo->setEnabled(false);
}

bool TFrmListarOrdemItens::OrdemFinalizada() const
{
    const QString status = FOrdemStatus.toUpper();
    return status == QLatin1String("CONCLUIDA") || status == QLatin1String("CANCELADA");
}

void TFrmListarOrdemItens::CarregarItens(bool Append)
{
    m_lista->Carregar(Append);
}

void TFrmListarOrdemItens::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    if (!event->spontaneous())
        CarregarItens(false);
}

void TFrmListarOrdemItens::AdicionarFrameItem(const TMemTable& Tabela, int Linha)
{
    auto* card = new TFrameItensOrdem;
    card->setObjectName(NomeUnicoDeCard(QStringLiteral("FrameItemOrd_")));
    connect(card->btnEditar, &QAbstractButton::clicked, this, [this, card] { btnEditarClick(card->btnEditar); });
    connect(card->btnExcluir, &QAbstractButton::clicked, this, [this, card] { btnExcluirClick(card->btnExcluir); });
    if (OrdemFinalizada()) {
        card->btnEditar->setEnabled(false);
        card->btnExcluir->setEnabled(false);
        m_addNovo->setEnabled(false);
    }
    card->SetItemOrdemInfo(
        Tabela.asString(Linha, QStringLiteral("item_uuid")), Tabela.asString(Linha, QStringLiteral("ordem_uuid")),
        Tabela.asString(Linha, QStringLiteral("tipo")), Tabela.asString(Linha, QStringLiteral("descricao")),
        Tabela.asFloat(Linha, QStringLiteral("quantidade")), Tabela.asFloat(Linha, QStringLiteral("valor_unitario")),
        Tabela.asFloat(Linha, QStringLiteral("total")));
    m_scrollBox->AdicionarCard(card);
}

void TFrmListarOrdemItens::SpeedButton_MenuPrincipalClick()
{
    close();
}

void TFrmListarOrdemItens::SpeedButton_BuscaOSClick()
{
    CarregarItens(false);
}

void TFrmListarOrdemItens::sbtn_AddNovoClick()
{
    AbrirEditor(AcaoIncluir, QString());
}

void TFrmListarOrdemItens::btnEditarClick(QAbstractButton* Botao)
{
    AbrirEditor(AcaoAlterar, TagString(Botao));
}

void TFrmListarOrdemItens::btnExcluirClick(QAbstractButton* Botao)
{
    if (TItemServicoController::RemoverItem(TagString(Botao)))
        CarregarItens(false);
}

void TFrmListarOrdemItens::AbrirEditor(int Acao, const QString& ItemUUID)
{
    if (!FrmGerenciarOrdemItens)
        FrmGerenciarOrdemItens = new TFrmGerenciarOrdemItens(this);
    FrmGerenciarOrdemItens->setAcao(Acao);
    FrmGerenciarOrdemItens->setOrdem_Uuid(FOrdemUUID);
    FrmGerenciarOrdemItens->setOrdem_Item_UUID(ItemUUID);
    FrmGerenciarOrdemItens->CopiarContextoLogin(*this);
    QPointer<TFrmListarOrdemItens> lista(this);
    FrmGerenciarOrdemItens->ShowModal([lista](int ModalResult) {
        if (lista && ModalResult == mrOk)
            lista->CarregarItens(false);
        FrmGerenciarOrdemItens = nullptr;
    });
}
