#include "views/FrmListarOrdemAnexos.h"

#include "controllers/OrdemServicoIAnexosController.h"
#include "ui/AppStyle.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "ui/TvkSpeedButton.h"
#include "views/AnexoRecursos.h"
#include "views/CardScrollBox.h"
#include "views/FrameAnexo.h"
#include "views/FrmGerenciarOrdemAnexo.h"
#include "views/IncrementalList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

QPointer<TFrmListarOrdemAnexos> FrmListarOrdemAnexos;

namespace {

constexpr int kLimite = 5;
constexpr int kDistanciaGatilho = 30;

TTvkSpeedButton* BotaoBarra(const char* nome, const char* icone, const char* nomeIcone, QSize tamanhoIcone)
{
    auto* botao = new TTvkSpeedButton(nullptr, QLatin1String(icone), tamanhoIcone);
    botao->setObjectName(QLatin1String(nome));
    botao->Icon()->setObjectName(QLatin1String(nomeIcone));
    botao->setFixedSize(48, 50);
    return botao;
}

} // namespace

TFrmListarOrdemAnexos::TFrmListarOrdemAnexos(QWidget* parent) : TTvkForm(parent)
{
    InitAnexoResources();
    setWindowTitle(QStringLiteral("Anexos Ordem"));

    auto* tela = new QVBoxLayout(this);
    tela->setContentsMargins(0, 0, 0, 0);
    tela->setSpacing(0);
    tela->addWidget(ConstruirToolbar());

    auto* Layout1 = new QWidget;
    Layout1->setObjectName(QStringLiteral("Layout1"));
    m_scrollBox = new TCardScrollBox(kDistanciaGatilho, Layout1);
    m_scrollBox->setObjectName(QStringLiteral("ScrollBoxClientes"));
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

QWidget* TFrmListarOrdemAnexos::ConstruirToolbar()
{
    auto* lyt_toolbar = new QWidget;
    lyt_toolbar->setObjectName(QStringLiteral("lyt_toolbar"));
    lyt_toolbar->setFixedHeight(50);
    auto* Rectangle1 = new TTvkRectangle(lyt_toolbar, kCorCabecalho);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    auto* Line7 = new TTvkRectangle(lyt_toolbar, 0xFFE7E5E5);
    Line7->setObjectName(QStringLiteral("Line7"));
    Line7->setFixedHeight(1);
    auto* pilha = new QVBoxLayout(lyt_toolbar);
    pilha->setContentsMargins(0, 0, 0, 0);
    pilha->setSpacing(0);
    pilha->addWidget(Rectangle1, 1);
    pilha->addWidget(Line7);

    SpeedButton_MenuPrincipal =
        BotaoBarra("SpeedButton_MenuPrincipal", ":/icons/voltar.svg", "img_menu_principal", QSize(40, 40));
    connect(SpeedButton_MenuPrincipal, &QAbstractButton::clicked, this, &QWidget::close);
    auto* Label1 = new QLabel(QStringLiteral("Anexos Ordem"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(AppFont(16));
    Label1->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    SpeedButton_BuscaOS = BotaoBarra("SpeedButton_BuscaOS", ":/icons/anexo-buscar.svg", "img_buscar", QSize(28, 28));
    connect(SpeedButton_BuscaOS, &QAbstractButton::clicked, this, [this] { CarregarItens(false); });
    sbtn_AddNovo = BotaoBarra("sbtn_AddNovo", ":/icons/anexo-novo.svg", "Image_NovoPedido", QSize(30, 30));
    connect(sbtn_AddNovo, &QAbstractButton::clicked, this, &TFrmListarOrdemAnexos::sbtn_AddNovoClick);

    auto* linha = new QHBoxLayout(Rectangle1);
    linha->setContentsMargins(4, 0, 6, 0);
    linha->setSpacing(2);
    linha->addWidget(SpeedButton_MenuPrincipal);
    linha->addWidget(Label1);
    linha->addStretch();
    linha->addWidget(SpeedButton_BuscaOS);
    linha->addWidget(sbtn_AddNovo);
    return lyt_toolbar;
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
            [this, card] { sbtn_DeleteClick(card->sbtn_Delete->TagString()); });
    connect(card->sbnt_ViewFile, &QAbstractButton::clicked, this,
            [this, card] { btnVisualizarClick(card->sbnt_ViewFile->TagString()); });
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
