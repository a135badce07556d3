#include "views/FrmListarOrdemAnexos.h"

#include "controllers/OrdemServicoIAnexosController.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "views/AnexoRecursos.h"
#include "views/BarraLista.h"
#include "views/BotaoImagem.h"
#include "views/CardScrollBox.h"
#include "views/CardTags.h"
#include "views/EstiloLista.h"
#include "views/FrameAnexo.h"
#include "views/FrmGerenciarOrdemAnexo.h"
#include "views/IncrementalList.h"

#include <QScrollArea>
#include <QVBoxLayout>

QPointer<TFrmListarOrdemAnexos> FrmListarOrdemAnexos;

namespace {

constexpr int kLimite = 5;
constexpr int kDistanciaGatilho = 30;

} // namespace

TFrmListarOrdemAnexos::TFrmListarOrdemAnexos(QWidget* parent) : TTvkForm(parent)
{
    InitAnexoResources();
    setObjectName(QStringLiteral("FrmListarOrdemAnexos"));
    setWindowTitle(QStringLiteral("Anexos Ordem"));
    auto* barra = new TBarraLista(this);
    connect(barra->BotaoVoltar(QStringLiteral("img_menu_principal"), QStringLiteral("SpeedButton_MenuPrincipal")),
            &QAbstractButton::clicked, this, &QWidget::close);
    barra->TituloAEsquerda(QStringLiteral("Label1"), QStringLiteral("Anexos Ordem"));
    connect(barra->BotaoDireita(QStringLiteral(":/icons/lista-lupa.svg"), QStringLiteral("img_buscar"),
                                QStringLiteral("SpeedButton_BuscaOS")),
            &QAbstractButton::clicked, this, [this] { CarregarItens(false); });
    sbtn_AddNovo = barra->BotaoDireita(QStringLiteral(":/icons/lista-mais.svg"), QStringLiteral("Image_NovoPedido"),
                                       QStringLiteral("sbtn_AddNovo"));
    connect(sbtn_AddNovo, &QAbstractButton::clicked, this, &TFrmListarOrdemAnexos::sbtn_AddNovoClick);

    auto* tela = new QVBoxLayout(this);
    tela->setContentsMargins(0, 0, 0, 0);
    tela->setSpacing(0);
    tela->addWidget(barra);

    auto* Layout1 = new QWidget;
    Layout1->setObjectName(QStringLiteral("Layout1"));
    m_scrollBox = new TCardScrollBox(kDistanciaGatilho, Layout1);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBoxClientes"));
    EstilizarRolagem(m_scrollBox);
    auto* conteudo = new QVBoxLayout(Layout1);
    conteudo->setContentsMargins(8, 6, 8, 0);
    conteudo->addWidget(m_scrollBox);
    tela->addWidget(Layout1, 1);

    TIncrementalList::TFonte fonte;
    fonte.Contar = [this] { return TOrdemServicoIAnexosController::GetCount(m_ordemDaCarga); };
    fonte.LerFiltros = [this] {
        m_ordemDaCarga = FOrdemUUID;
        const QString ordem = FOrdemUUID;
        return [ordem](int Offset, int Limite, TMemTable& Tabela) {
            TOrdemServicoIAnexosController::GetListar(Offset, Limite, ordem, Tabela);
        };
    };
    fonte.AdicionarCard = [this](const TMemTable& Tabela, int Linha) { AdicionarFrameAnexo(Tabela, Linha); };
    m_lista = new TIncrementalList(m_scrollBox, kLimite, fonte, this);
    connect(m_lista, &TIncrementalList::CargaTerminada, this, &TFrmListarOrdemAnexos::PreencherTela);
}

void TFrmListarOrdemAnexos::PreencherTela()
{
    // Five attachment cards are shorter than the screen: with nothing to scroll, the user could
    // never reach the next page, so pages are loaded until the cards fill the view.
    if (!m_lista->HasMoreRecords() || !isVisible())
        return;
    if (m_scrollBox->widget()->sizeHint().height() <= m_scrollBox->viewport()->height())
        CarregarItens(true);
}

// A page load still running reads this screen: it must stop before any part of the screen goes.
TFrmListarOrdemAnexos::~TFrmListarOrdemAnexos()
{
    delete m_lista;
}

void TFrmListarOrdemAnexos::setOrdemStatus(const QString& status)
{
    FOrdemStatus = status;
    if (Encerrada())
        sbtn_AddNovo->setEnabled(false);
}

bool TFrmListarOrdemAnexos::Encerrada() const
{
    const QString status = FOrdemStatus.toUpper();
    return status == QLatin1String("CONCLUIDA") || status == QLatin1String("CANCELADA");
}

void TFrmListarOrdemAnexos::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    CarregarItens(false);
}

void TFrmListarOrdemAnexos::CarregarItens(bool Append)
{
    m_lista->Carregar(Append);
}

void TFrmListarOrdemAnexos::AdicionarFrameAnexo(const TMemTable& Tabela, int Linha)
{
    auto* card = new TFrameAnexo;
    card->setObjectName(NomeUnicoDeCard(QStringLiteral("FrameItemOrd_")));
    connect(card->sbtn_Delete, &QAbstractButton::clicked, this,
            [this, card] { sbtn_DeleteClick(TagString(card->sbtn_Delete)); });
    connect(card->sbnt_ViewFile, &QAbstractButton::clicked, this,
            [this, card] { btnVisualizarClick(TagString(card->sbnt_ViewFile)); });
    if (Encerrada()) {
        card->sbtn_Delete->setEnabled(false);
        card->sbnt_ViewFile->setEnabled(false);
        sbtn_AddNovo->setEnabled(false);
    }
    card->SetItemInfo(
        Tabela.asString(Linha, QStringLiteral("item_uuid")), Tabela.asString(Linha, QStringLiteral("ordem_uuid")),
        Tabela.asString(Linha, QStringLiteral("tipo")), Tabela.asString(Linha, QStringLiteral("descricao")),
        Tabela.asDateTime(Linha, QStringLiteral("created_on")));
    m_scrollBox->AdicionarCard(card);
}

void TFrmListarOrdemAnexos::sbtn_DeleteClick(const QString& ItemUUID)
{
    if (TOrdemServicoIAnexosController::Excluir(ItemUUID))
        CarregarItens(false);
    else
        ShowMessageDialog(QStringLiteral("Falha ao excluir anexo!"), mtError, mbOK);
}

void TFrmListarOrdemAnexos::btnVisualizarClick(const QString& ItemUUID)
{
    AbrirEditor(0, ItemUUID);
}

void TFrmListarOrdemAnexos::sbtn_AddNovoClick()
{
    AbrirEditor(1, QString());
}

void TFrmListarOrdemAnexos::AbrirEditor(int Acao, const QString& ItemUUID)
{
    if (!FrmGerenciarOrdemAnexo)
        FrmGerenciarOrdemAnexo = new TFrmGerenciarOrdemAnexo;
    FrmGerenciarOrdemAnexo->setAcao(Acao);
    FrmGerenciarOrdemAnexo->setOrdemUUID(FOrdemUUID);
    FrmGerenciarOrdemAnexo->setItemUUID(ItemUUID);
    SetMainForm(FrmGerenciarOrdemAnexo);
    QPointer<TFrmListarOrdemAnexos> self(this);
    FrmGerenciarOrdemAnexo->ShowModal([self](int ModalResult) {
        FrmGerenciarOrdemAnexo = nullptr;
        if (!self)
            return;
        SetMainForm(self);
        if (ModalResult == mrOk)
            self->CarregarItens(false);
    });
}
