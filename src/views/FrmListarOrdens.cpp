/*
 * Builds the service-order list: a toolbar, a filter box with description, status and a
 * creation-date range, a pending-changes label and a card list loaded a page at a time. LerFiltros
 * reads the filter widgets on the UI thread when a load starts and captures copies in the page
 * function, so changing a filter affects only the next fresh load. Cards open TFrmGerenciarOrdem
 * for a new order, an edit or details; when the editor closes the list may reload and the pending
 * label is refreshed.
 */
#include "views/FrmListarOrdens.h"

#include "controllers/OrdemServicoController.h"
#include "db/DateTimeUtil.h"
#include "ui/AppStyle.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkEdit.h"
#include "ui/TvkRectangle.h"
#include "views/BarraLista.h"
#include "views/BotaoImagem.h"
#include "views/CardScrollBox.h"
#include "views/CardTags.h"
#include "views/EstiloLista.h"
#include "views/FrameOrdem.h"
#include "views/FrmGerenciarOrdem.h"
#include "views/IncrementalList.h"
#include "views/Rotulos.h"
#include "views/RotuloPendentes.h"
#include "views/StatusOrdem.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QPointer<TFrmListarOrdens> FrmListarOrdens;

namespace {

// Passed to TCardScrollBox as its trigger distance.
constexpr int kDistanciaGatilho = 20;
// The range opens reaching back three days: if today is the 15th, De: shows the 12th and Até: the
// 15th.
constexpr int kDiasAtras = 3;
// Colour of the date captions.
constexpr QRgb kCorTitulo = 0xFF07417A;
// Colour of the description's typed text.
constexpr QRgb kCorDado = 0xFF1A80D6;

// Date field with a calendar popup, shown as day/month/year at a fixed 30 px height; the style
// sheet draws the arrow from an app icon.
QDateEdit* EditData(const QString& nome, const QDate& data, QWidget* parent)
{
    auto* edit = new QDateEdit(data, parent);
    edit->setObjectName(nome);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setFont(AppFont(14));
    edit->setStyleSheet(
        QStringLiteral("QDateEdit { color: #1A80D6; background: white; border: 1px solid #DDE3F0; border-radius: 6px;"
                       " padding: 2px 6px; }"
                       "QDateEdit::drop-down { border: none; width: 22px; }"
                       "QDateEdit::down-arrow { image: url(:/icons/lista-seta.svg); width: 12px; height: 12px; }"));
    edit->setFixedHeight(30);
    return edit;
}

// Puts a caption above a date field with no gaps; the returned layout has no parent until the
// caller adds it.
QVBoxLayout* DataComLegenda(const QString& legenda, QDateEdit* edit)
{
    auto* coluna = new QVBoxLayout;
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(NovoRotulo(legenda, 14, kCorTitulo, nullptr));
    coluna->addWidget(edit);
    return coluna;
}

} // namespace

TFrmListarOrdens::TFrmListarOrdens(QWidget* parent) : TTvkForm(parent)
{
    setObjectName(QStringLiteral("FrmListarOrdens"));
    setWindowTitle(QStringLiteral("Ordem de Serviço"));

    auto* lyt_toolbar = new TBarraLista(this);
    TBotaoImagem* sbtn_voltar = lyt_toolbar->BotaoVoltar(QStringLiteral("img_voltar"), QStringLiteral("sbtn_voltar"));
    lyt_toolbar->TituloAEsquerda(QStringLiteral("Label1"), QStringLiteral("Ordem de Serviço"));
    TBotaoImagem* SpeedButton_BuscaOS = lyt_toolbar->BotaoDireita(
        QStringLiteral(":/icons/lista-lupa.svg"), QStringLiteral("img_buscar"), QStringLiteral("SpeedButton_BuscaOS"));
    TBotaoImagem* SpeedButton_NovaOS =
        lyt_toolbar->BotaoDireita(QStringLiteral(":/icons/lista-mais.svg"), QStringLiteral("Image_NovoPedido"),
                                  QStringLiteral("SpeedButton_NovaOS"));

    // Filters on a rounded box: description and status on top, the creation-date range below.
    auto* lyt_FiltroFundo = new QWidget(this);
    lyt_FiltroFundo->setObjectName(QStringLiteral("lyt_FiltroFundo"));
    // Fixed at 120 px; the card list, added with stretch 1, takes the remaining height.
    lyt_FiltroFundo->setFixedHeight(120);
    auto* rct_funcdofiltro = new TTvkRectangle(lyt_FiltroFundo, 0xFFF4F6FC);
    rct_funcdofiltro->setObjectName(QStringLiteral("rct_funcdofiltro"));
    rct_funcdofiltro->setCornerRadius(10);
    rct_funcdofiltro->setHitTest(false);
    auto* fundoFiltro = new QVBoxLayout(lyt_FiltroFundo);
    fundoFiltro->setContentsMargins(10, 10, 10, 10);
    fundoFiltro->addWidget(rct_funcdofiltro);

    Edit_BuscaOs = new TTvkEdit(rct_funcdofiltro, QStringLiteral("Buscao Por: Descrição"));
    Edit_BuscaOs->setObjectName(QStringLiteral("Edit_BuscaOs"));
    // Only the Text role changes, so the placeholder keeps its own palette colour.
    QPalette cores = Edit_BuscaOs->palette();
    cores.setColor(QPalette::Text, QColor(kCorDado));
    Edit_BuscaOs->setPalette(cores);
    cbbx_OrdemStatus = new QComboBox(rct_funcdofiltro);
    cbbx_OrdemStatus->setObjectName(QStringLiteral("cbbx_OrdemStatus"));
    cbbx_OrdemStatus->setFixedSize(124, 32);
    cbbx_OrdemStatus->setFont(AppFont(14));
    EstilizarCombo(cbbx_OrdemStatus);
    cbbx_OrdemStatus->addItems({QStringLiteral("Todos"), QStringLiteral("Aberta"), QStringLiteral("Em andamento"),
                                QStringLiteral("Finalizada"), QStringLiteral("Cancelada")});
    cbbx_OrdemStatus->setPlaceholderText(QStringLiteral("Status"));
    cbbx_OrdemStatus->setCurrentIndex(-1);
    const QDate hoje = LocalToday();
    dte_Ini = EditData(QStringLiteral("dte_Ini"), hoje.addDays(-kDiasAtras), rct_funcdofiltro);
    dte_Fim = EditData(QStringLiteral("dte_Fim"), hoje, rct_funcdofiltro);

    auto* linhaBusca = new QHBoxLayout;
    linhaBusca->setSpacing(6);
    linhaBusca->addWidget(Edit_BuscaOs, 1);
    linhaBusca->addWidget(cbbx_OrdemStatus);
    auto* linhaDatas = new QHBoxLayout;
    linhaDatas->setSpacing(10);
    linhaDatas->addLayout(DataComLegenda(QStringLiteral("De:"), dte_Ini), 1);
    linhaDatas->addLayout(DataComLegenda(QStringLiteral("Até:"), dte_Fim), 1);
    auto* Layout_Pesquisa = new QVBoxLayout(rct_funcdofiltro);
    Layout_Pesquisa->setContentsMargins(10, 4, 8, 6);
    Layout_Pesquisa->setSpacing(2);
    Layout_Pesquisa->addLayout(linhaBusca);
    Layout_Pesquisa->addLayout(linhaDatas);

    auto* Layout1 = new QWidget(this);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    ScrollBoxOrdens = new TCardScrollBox(kDistanciaGatilho, Layout1);
    ScrollBoxOrdens->setObjectName(QStringLiteral("ScrollBoxOrdens"));
    ScrollBoxOrdens->setTextoVazio(QStringLiteral("Nenhuma ordem de serviço neste período."));
    EstilizarRolagem(ScrollBoxOrdens);
    auto* colunaLista = new QVBoxLayout(Layout1);
    colunaLista->setContentsMargins(0, 0, 0, 0);
    colunaLista->addWidget(ScrollBoxOrdens);

    auto* lytTela = new QVBoxLayout(this);
    lytTela->setContentsMargins(0, 0, 0, 0);
    lytTela->setSpacing(0);
    lytTela->addWidget(lyt_toolbar);
    lytTela->addWidget(lyt_FiltroFundo);
    // Sits between the filters and the list, centred.
    lblAlteracoesPendentes = new TRotuloPendentes(this);
    lytTela->addWidget(lblAlteracoesPendentes, 0, Qt::AlignHCenter);
    lytTela->addWidget(Layout1, 1);

    connect(sbtn_voltar, &QAbstractButton::clicked, this, &TFrmListarOrdens::sbtn_voltarClick);
    connect(SpeedButton_BuscaOS, &QAbstractButton::clicked, this, &TFrmListarOrdens::SpeedButton_BuscaOSClick);
    connect(SpeedButton_NovaOS, &QAbstractButton::clicked, this, &TFrmListarOrdens::SpeedButton_NovaOSClick);

    TIncrementalList::TFonte fonte;
    // The count comes from the controller with no filter, so it ignores the description, status,
    // dates and employee.
    fonte.Contar = [] { return TOrdemServicoController::GetCount(); };
    fonte.LerFiltros = [this]() -> TIncrementalList::TPagina {
        const QString filtro = Edit_BuscaOs->text().trimmed();
        const int status = cbbx_OrdemStatus->currentIndex();
        // Both bounds are the chosen days at 00:00; how the end bound is compared is left to
        // GetListar.
        const QDateTime ini(dte_Ini->date(), QTime(0, 0));
        const QDateTime fim(dte_Fim->date(), QTime(0, 0));
        // The employee from the login context, read at load start like the filters.
        const QString tecnico = Funcionario_uuid();
        // Captures copies, so the loading thread never touches the widgets.
        return [=](int Offset, int Limite, TMemTable& Tabela) {
            TOrdemServicoController::GetListar(Offset, Limite, filtro, status, ini, fim, tecnico, Tabela);
        };
    };
    fonte.AdicionarCard = [this](const TMemTable& Tabela, int Linha) { AdicionarFrameOrdem(Tabela, Linha); };
    m_lista = new TIncrementalList(ScrollBoxOrdens, kLimite, std::move(fonte), this);
}

TFrmListarOrdens::~TFrmListarOrdens()
{
    // The loading thread uses this screen's filters and cards: stop it before they go.
    delete m_lista;
}

void TFrmListarOrdens::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // Only the first show loads and refreshes the pending label; later shows keep the current
    // cards.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFrmListarOrdens::FormShow()
{
    CarregarOrdens(false);
    // Refreshes the pending-changes label for this company and employee.
    lblAlteracoesPendentes->Atualizar(Empresa_id(), Funcionario_uuid());
}

void TFrmListarOrdens::CarregarOrdens(bool Append)
{
    m_lista->Carregar(Append);
}

void TFrmListarOrdens::SpeedButton_BuscaOSClick()
{
    CarregarOrdens(false);
}

void TFrmListarOrdens::sbtn_voltarClick()
{
    close();
}

void TFrmListarOrdens::AdicionarFrameOrdem(const TMemTable& Tabela, int Linha)
{
    auto* frame = new TFrameOrdem;
    frame->setObjectName(NomeUnicoDeCard(QStringLiteral("FrameOrdem_")));
    // Read once: it both decides whether editing is allowed and goes on the card.
    const QString status = Tabela.asString(Linha, QStringLiteral("status"));
    connect(frame->btnEditar, &QAbstractButton::clicked, this,
            [this, botao = frame->btnEditar] { btnEditarClick(botao); });
    connect(frame->btnDetalhes, &QAbstractButton::clicked, this,
            [this, botao = frame->btnDetalhes] { btnDetalhesClick(botao); });
    // Edit is off for a status StatusOrdemFinal treats as final; details stays on.
    frame->btnEditar->setEnabled(!StatusOrdemFinal(status));
    frame->SetOrdemInfo(
        Tabela.asInteger(Linha, QStringLiteral("id")), Tabela.asInteger(Linha, QStringLiteral("Indic_Sync")),
        Tabela.asString(Linha, QStringLiteral("ordem_uuid")), Tabela.asString(Linha, QStringLiteral("Razao")), status,
        Tabela.asDateTime(Linha, QStringLiteral("data_inicio")), Tabela.asDateTime(Linha, QStringLiteral("created_on")),
        Tabela.asDateTime(Linha, QStringLiteral("updated_on")));
    ScrollBoxOrdens->AdicionarCard(frame);
}

void TFrmListarOrdens::SpeedButton_NovaOSClick()
{
    AbrirEditor(TFrmGerenciarOrdem::AcaoNova, 0, QString());
}

void TFrmListarOrdens::btnEditarClick(QObject* Sender)
{
    // Edit hands over both the button's integer tag and its tag string; details and new pass id 0.
    AbrirEditor(TFrmGerenciarOrdem::AcaoEditar, Tag(Sender), TagString(Sender));
}

void TFrmListarOrdens::btnDetalhesClick(QObject* Sender)
{
    AbrirEditor(TFrmGerenciarOrdem::AcaoDetalhes, 0, TagString(Sender));
}

void TFrmListarOrdens::AbrirEditor(int Acao, int Ordem_id, const QString& Ordem_Uuid)
{
    // Reuses the editor the global pointer still holds.
    if (!FrmGerenciarOrdem)
        FrmGerenciarOrdem = new TFrmGerenciarOrdem;
    FrmGerenciarOrdem->setAcao(Acao);
    FrmGerenciarOrdem->CopiarContextoLogin(*this);
    // Only an edit sets the id, and every action but a new order sets the uuid.
    if (Acao == TFrmGerenciarOrdem::AcaoEditar)
        FrmGerenciarOrdem->setOrdem_id(Ordem_id);
    if (Acao != TFrmGerenciarOrdem::AcaoNova)
        FrmGerenciarOrdem->setOrdem_Uuid(Ordem_Uuid);
    const bool detalhes = Acao == TFrmGerenciarOrdem::AcaoDetalhes;
    // Only the details view becomes the main form while shown; new and edit leave the main form as
    // it is.
    if (detalhes)
        SetMainForm(FrmGerenciarOrdem);
    QPointer<TFrmListarOrdens> lista(this);
    FrmGerenciarOrdem->ShowModal([lista, detalhes](int ModalResult) {
        // Restores this list as main form only if it still exists.
        if (detalhes && lista)
            SetMainForm(lista);
        // Only OK reloads from the first page.
        if (ModalResult == mrOk && lista)
            lista->CarregarOrdens(false);
        // Items, attachments and signatures are saved inside the editor whatever it closes with.
        if (lista)
            lista->lblAlteracoesPendentes->Atualizar(lista->Empresa_id(), lista->Funcionario_uuid());
        // Cleared last, so the next AbrirEditor creates a new editor.
        FrmGerenciarOrdem = nullptr;
    });
}
