#include "views/FrmListarOrdens.h"

#include "controllers/OrdemServicoController.h"
#include "ui/AppStyle.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkEdit.h"
#include "ui/TvkRectangle.h"
#include "views/BarraFerramentas.h"
#include "views/CardScrollBox.h"
#include "views/FrameOrdem.h"
#include "views/FrmGerenciarOrdem.h"
#include "views/IncrementalList.h"
#include "views/StatusOrdem.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QPointer<TFrmListarOrdens> FrmListarOrdens;

namespace {

constexpr int kDistanciaGatilho = 20;
constexpr int kDiasAtras = 3;
constexpr QRgb kCorTitulo = 0xFF07417A;
constexpr QRgb kCorDado = 0xFF1A80D6;

QString Cor(QRgb cor)
{
    return QColor(cor).name();
}

// White rounded box with the blue text and our own arrow, for the combo box and the date edits.
QString EstiloCaixa(const QString& classe)
{
    return QStringLiteral("%1 { color: %2; background: white; border: 1px solid #DDE3F0; border-radius: 6px;"
                          " padding: 2px 6px; }"
                          "%1::drop-down { border: none; width: 22px; }"
                          "%1::down-arrow { image: url(:/icons/ordens-seta.svg); width: 14px; height: 14px; }")
        .arg(classe, Cor(kCorDado));
}

QDateEdit* EditData(const QString& nome, const QDate& data)
{
    auto* edit = new QDateEdit(data);
    edit->setObjectName(nome);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setFont(AppFont(14));
    edit->setStyleSheet(EstiloCaixa(QStringLiteral("QDateEdit")));
    edit->setFixedHeight(30);
    return edit;
}

QVBoxLayout* DataComLegenda(const QString& legenda, QDateEdit* edit)
{
    auto* label = new QLabel(legenda);
    label->setFont(AppFont(14));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Cor(kCorTitulo)));
    auto* coluna = new QVBoxLayout;
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(label);
    coluna->addWidget(edit);
    return coluna;
}

} // namespace

TFrmListarOrdens::TFrmListarOrdens(QWidget* parent) : TTvkForm(parent)
{
    setObjectName(QStringLiteral("FrmListarOrdens"));
    setWindowTitle(QStringLiteral("Ordem de Serviço"));

    auto* lyt_toolbar = new TBarraFerramentas(QStringLiteral("Ordem de Serviço"), false);
    QAbstractButton* SpeedButton_NovaOS =
        lyt_toolbar->AdicionarBotao(QStringLiteral("Image_NovoPedido"), QStringLiteral(":/icons/ordens-nova.svg"),
                                    QStringLiteral("SpeedButton_NovaOS"));
    QAbstractButton* SpeedButton_BuscaOS =
        lyt_toolbar->AdicionarBotao(QStringLiteral("img_buscar"), QStringLiteral(":/icons/ordens-buscar.svg"),
                                    QStringLiteral("SpeedButton_BuscaOS"));

    // Filters: description and status on top, the creation-date range below, on a rounded box.
    Edit_BuscaOs = new TTvkEdit(nullptr, QStringLiteral("Buscao Por: Descrição"));
    Edit_BuscaOs->setObjectName(QStringLiteral("Edit_BuscaOs"));
    QPalette cores = Edit_BuscaOs->palette();
    cores.setColor(QPalette::Text, QColor(kCorDado));
    Edit_BuscaOs->setPalette(cores);
    cbbx_OrdemStatus = new QComboBox;
    cbbx_OrdemStatus->setObjectName(QStringLiteral("cbbx_OrdemStatus"));
    cbbx_OrdemStatus->addItems({QStringLiteral("Todos"), QStringLiteral("Aberta"), QStringLiteral("Em andamento"),
                                QStringLiteral("Finalizada"), QStringLiteral("Cancelada")});
    cbbx_OrdemStatus->setCurrentIndex(-1);
    cbbx_OrdemStatus->setFixedSize(124, 32);
    cbbx_OrdemStatus->setFont(AppFont(14));
    cbbx_OrdemStatus->setPlaceholderText(QStringLiteral("Status"));
    cbbx_OrdemStatus->setStyleSheet(EstiloCaixa(QStringLiteral("QComboBox")));
    const QDate hoje = QDate::currentDate();
    dte_Ini = EditData(QStringLiteral("dte_Ini"), hoje.addDays(-kDiasAtras));
    dte_Fim = EditData(QStringLiteral("dte_Fim"), hoje);

    auto* rct_funcdofiltro = new TTvkRectangle(nullptr, 0xFFF4F6FC);
    rct_funcdofiltro->setObjectName(QStringLiteral("rct_funcdofiltro"));
    rct_funcdofiltro->setCornerRadius(10);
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
    auto* lyt_FiltroFundo = new QWidget;
    lyt_FiltroFundo->setObjectName(QStringLiteral("lyt_FiltroFundo"));
    lyt_FiltroFundo->setFixedHeight(120);
    auto* fundoFiltro = new QVBoxLayout(lyt_FiltroFundo);
    fundoFiltro->setContentsMargins(10, 10, 10, 10);
    fundoFiltro->addWidget(rct_funcdofiltro);

    ScrollBoxOrdens = new TCardScrollBox(kDistanciaGatilho);
    ScrollBoxOrdens->setObjectName(QStringLiteral("ScrollBoxOrdens"));

    auto* lytTela = new QVBoxLayout(this);
    lytTela->setContentsMargins(0, 0, 0, 0);
    lytTela->setSpacing(0);
    lytTela->addWidget(lyt_toolbar);
    lytTela->addWidget(lyt_FiltroFundo);
    lytTela->addWidget(ScrollBoxOrdens, 1);

    connect(lyt_toolbar->Voltar(), &QAbstractButton::clicked, this, &TFrmListarOrdens::sbtn_voltarClick);
    connect(SpeedButton_BuscaOS, &QAbstractButton::clicked, this, &TFrmListarOrdens::SpeedButton_BuscaOSClick);
    connect(SpeedButton_NovaOS, &QAbstractButton::clicked, this, &TFrmListarOrdens::SpeedButton_NovaOSClick);

    TIncrementalList::TFonte fonte;
    fonte.Contar = [] { return TOrdemServicoController::GetCount(); };
    fonte.LerFiltros = [this]() -> TIncrementalList::TPagina {
        const QString filtro = Edit_BuscaOs->text().trimmed();
        const int status = cbbx_OrdemStatus->currentIndex();
        const QDateTime ini(dte_Ini->date(), QTime(0, 0));
        const QDateTime fim(dte_Fim->date(), QTime(0, 0));
        const QString tecnico = Funcionario_uuid();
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
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFrmListarOrdens::FormShow()
{
    CarregarOrdens(false);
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
    const QString status = Tabela.asString(Linha, QStringLiteral("status"));
    connect(frame->btnEditar, &QAbstractButton::clicked, this,
            [this, botao = frame->btnEditar] { btnEditarClick(botao); });
    connect(frame->btnDetalhes, &QAbstractButton::clicked, this,
            [this, botao = frame->btnDetalhes] { btnDetalhesClick(botao); });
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
    AbrirEditor(TFrmGerenciarOrdem::AcaoEditar, Sender->property(kTagOrdemId).toInt(),
                Sender->property(kTagOrdemUuid).toString());
}

void TFrmListarOrdens::btnDetalhesClick(QObject* Sender)
{
    AbrirEditor(TFrmGerenciarOrdem::AcaoDetalhes, 0, Sender->property(kTagOrdemUuid).toString());
}

void TFrmListarOrdens::AbrirEditor(int Acao, int Ordem_id, const QString& Ordem_Uuid)
{
    if (!FrmGerenciarOrdem)
        FrmGerenciarOrdem = new TFrmGerenciarOrdem;
    FrmGerenciarOrdem->setAcao(Acao);
    FrmGerenciarOrdem->CopiarContextoLogin(*this);
    if (Acao == TFrmGerenciarOrdem::AcaoEditar)
        FrmGerenciarOrdem->setOrdem_id(Ordem_id);
    if (Acao != TFrmGerenciarOrdem::AcaoNova)
        FrmGerenciarOrdem->setOrdem_Uuid(Ordem_Uuid);
    const bool detalhes = Acao == TFrmGerenciarOrdem::AcaoDetalhes;
    if (detalhes)
        SetMainForm(FrmGerenciarOrdem);
    QPointer<TFrmListarOrdens> lista(this);
    FrmGerenciarOrdem->ShowModal([lista, detalhes](int ModalResult) {
        if (detalhes && lista)
            SetMainForm(lista);
        if (ModalResult == mrOk && lista)
            lista->CarregarOrdens(false);
        FrmGerenciarOrdem = nullptr;
    });
}
