/*
 * Shows one service order in three modes set in FAcao: details, new and edit. On first show
 * FormShow picks the visible rows and either loads the order by UUID or starts a new one as
 * ABERTA. Every status change goes through setOrdem_Status into AplicarStatus, which sets the
 * action button's caption and the enabled state of each control from mode and status;
 * FOrdemAusente, set when loading fails, disables the order's actions on top. Saving validates and
 * hands OrdemDaTela to the controller. The status button moves ABERTA to EM_ANDAMENTO, and
 * EM_ANDAMENTO through PodeConcluir and signature collection to CONCLUIDA. Sub-screens live in
 * global pointers created on demand and reset in their close callbacks.
 */
#include "views/FrmGerenciarOrdem.h"

#include "common/Pausa.h"
#include "controllers/ClienteController.h"
#include "controllers/DispositivoController.h"
#include "controllers/OrdemServicoController.h"
#include "db/DateTimeUtil.h"
#include "ui/AppStyle.h"
#include "ui/Dialogs.h"
#include "ui/ShowMessage.h"
#include "ui/FormRegistry.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkImage.h"
#include "ui/TvkMemo.h"
#include "ui/UiThread.h"
#include "views/BarraLista.h"
#include "views/BotaoImagem.h"
#include "views/DescartarAlteracoes.h"
#include "views/EstiloLista.h"
#include "views/FrmColetarAssinaturas.h"
#include "views/FrmListarClientes.h"
#include "views/ChecklistDaOrdem.h"
#include "views/PainelCamposOrdem.h"
#include "views/FrmListarOrdemAnexos.h"
#include "views/FrmListarOrdemItens.h"
#include "views/FrmRelatorioOrdem.h"
#include "views/Rotulos.h"
#include "views/StatusOrdem.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QVBoxLayout>

// A QPointer, so it becomes null by itself when the form is destroyed.
QPointer<TFrmGerenciarOrdem> FrmGerenciarOrdem;

namespace {

// Caption colours of the status button once the order is concluded or cancelled.
constexpr QRgb kTextoConcluida = 0xFF808080;
constexpr QRgb kTextoCancelada = 0xFFFF0000;
// Base height in pixels of the fixed-height tools panel; CarregarCampos adds the fields panel's
// height to it.
constexpr int kAlturaFerramentas = 375;
// Pause passed to Pausa after each progress message in UpdateLoading.
constexpr int kPausaMensagem = 500;
const QString kFormatoDataHora = QStringLiteral("dd/MM/yyyy hh:mm:ss");

QLabel* Texto(const QString& texto, int tamanho, QRgb cor, const QString& nome)
{
    // Created without a parent; the layout it is added to reparents it.
    QLabel* label = NovoRotulo(texto, tamanho, cor, nullptr);
    label->setObjectName(nome);
    return label;
}

QLabel* Legenda(const QString& texto, const QString& nome)
{
    return Texto(texto, 14, kCorLegenda, nome);
}

QWidget* Faixa(const QString& nome, int altura)
{
    // Width is left to the layout; only the height is fixed.
    auto* faixa = new QWidget;
    faixa->setObjectName(nome);
    faixa->setFixedHeight(altura);
    return faixa;
}

TTvkButton* Botao(const QString& texto, TButtonStyle estilo, const QString& nome)
{
    auto* botao = new TTvkButton(texto, estilo);
    botao->setObjectName(nome);
    botao->setFont(AppFont(15));
    // The pair shares the row whatever the captions' lengths; long captions wrap.
    botao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return botao;
}

// A row of two buttons, one at each side.
QWidget* ParDeBotoes(const QString& nome, std::initializer_list<TTvkButton*> botoes)
{
    QWidget* faixa = Faixa(nome, 50);
    auto* linha = new QHBoxLayout(faixa);
    linha->setContentsMargins(0, 3, 0, 3);
    linha->setSpacing(10);
    for (TTvkButton* botao : botoes)
        linha->addWidget(botao, 1);
    return faixa;
}

QString NumeroDaOrdem(int id)
{
    // Zero-padded to a minimum of six digits: 42 gives "000042", 0 gives "000000"; longer numbers
    // print in full.
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0'));
}

} // namespace

TFrmGerenciarOrdem::TFrmGerenciarOrdem(QWidget* parent) : TTvkForm(parent)
{
    setObjectName(QStringLiteral("FrmGerenciarOrdem"));
    setWindowTitle(QStringLiteral("Gerenciar Ordem de Serviço"));
    CarregarImagensDasListas();

    auto* lyt_toolbar = new TBarraLista(this);
    TBotaoImagem* sbtn_voltar = lyt_toolbar->BotaoVoltar(QStringLiteral("img_voltar"), QStringLiteral("sbtn_voltar"));
    lyt_toolbar->TituloCentralizado(QStringLiteral("Label1"), QStringLiteral("Gerenciar Ordem de Serviço"));

    // Number and creation time.
    lbl_ID_OS = Texto(QString(), 16, kCorValor, QStringLiteral("lbl_ID_OS"));
    lbl_Created_ON_OS = Texto(QString(), 14, kCorValor, QStringLiteral("lbl_Created_ON_OS"));
    QWidget* lyt_OS = Faixa(QStringLiteral("lyt_OS"), 30);
    auto* linhaOS = new QHBoxLayout(lyt_OS);
    linhaOS->setContentsMargins(0, 0, 0, 0);
    linhaOS->setSpacing(0);
    linhaOS->addWidget(Legenda(QStringLiteral("N°: "), QStringLiteral("Label6")));
    linhaOS->addWidget(lbl_ID_OS);
    linhaOS->addStretch(1);
    linhaOS->addWidget(Legenda(QStringLiteral("Criada: "), QStringLiteral("Label8")));
    linhaOS->addWidget(lbl_Created_ON_OS);

    // Status.
    lblStatus = Texto(QString(), 16, kCorValor, QStringLiteral("lblStatus"));
    QWidget* Lyt_Status = Faixa(QStringLiteral("Lyt_Status"), 50);
    auto* colunaStatus = new QVBoxLayout;
    colunaStatus->setContentsMargins(0, 0, 0, 0);
    colunaStatus->setSpacing(2);
    colunaStatus->addWidget(Legenda(QStringLiteral("Status"), QStringLiteral("Label4")));
    colunaStatus->addWidget(lblStatus);
    sbtn_Relatorio = Botao(QStringLiteral("📄 Relatório"), TButtonStyle::BotaoAzul, QStringLiteral("sbtn_Relatorio"));
    sbtn_Relatorio->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sbtn_Relatorio->setFixedSize(140, 40);
    sbtn_Relatorio->hide();
    auto* linhaStatus = new QHBoxLayout(Lyt_Status);
    linhaStatus->setContentsMargins(0, 0, 0, 0);
    linhaStatus->addLayout(colunaStatus, 1);
    linhaStatus->addWidget(sbtn_Relatorio, 0, Qt::AlignVCenter);

    // Client, with the magnifier that opens the picker.
    lblClienteNome = NovoValor(14, kCorValor, nullptr);
    lblClienteNome->setObjectName(QStringLiteral("lblClienteNome"));
    lblClienteNome->setText(QStringLiteral("pesquise pelo cliente"));
    // Lets eventFilter see double clicks on the client name.
    lblClienteNome->installEventFilter(this);
    sbtn_PesquisarCliente = TBotaoImagem::Criar(QStringLiteral(":/icons/item-lupa.svg"), QStringLiteral("img_buscar"),
                                                QStringLiteral("sbtn_PesquisarCliente"), nullptr);
    TTvkImage* img_buscar = sbtn_PesquisarCliente->Imagem();
    img_buscar->setFixedSize(36, 36);
    QWidget* lyt_Cliente = Faixa(QStringLiteral("lyt_Cliente"), 55);
    auto* linhaCliente = new QHBoxLayout;
    linhaCliente->setSpacing(4);
    linhaCliente->addWidget(lblClienteNome, 1);
    linhaCliente->addWidget(img_buscar);
    auto* colunaCliente = new QVBoxLayout(lyt_Cliente);
    colunaCliente->setContentsMargins(0, 0, 0, 0);
    colunaCliente->setSpacing(0);
    colunaCliente->addWidget(Legenda(QStringLiteral("Cliente:"), QStringLiteral("Label2")));
    colunaCliente->addLayout(linhaCliente);

    // Description.
    mm_descricao = new TTvkMemo;
    mm_descricao->setObjectName(QStringLiteral("mm_descricao"));
    mm_descricao->setUpperCase(true);
    line_Descricao = NovaLinha(0xFFE7E5E5, nullptr);
    line_Descricao->setObjectName(QStringLiteral("line_Descricao"));
    QWidget* Layout3 = Faixa(QStringLiteral("Layout3"), 80);
    auto* colunaDescricao = new QVBoxLayout(Layout3);
    colunaDescricao->setContentsMargins(0, 0, 0, 0);
    colunaDescricao->setSpacing(2);
    colunaDescricao->addWidget(Legenda(QStringLiteral("Descrção:"), QStringLiteral("Label3")));
    colunaDescricao->addWidget(mm_descricao, 1);
    colunaDescricao->addWidget(line_Descricao);

    // The three button rows, from the bottom up: save pair, status actions, items and attachments.
    sbtn_Anexos = Botao(QStringLiteral("📎 Anexos"), TButtonStyle::BotaoAzul, QStringLiteral("sbtn_Anexos"));
    sbtn_AdItemOrdem = Botao(QStringLiteral("Itens"), TButtonStyle::BotaoVerde, QStringLiteral("sbtn_AdItemOrdem"));
    auto* imgItens = new TTvkImage(sbtn_AdItemOrdem, QStringLiteral(":/icons/lista-mais.svg"));
    // Drawn over the button's left side and transparent to the mouse, so clicks on the icon still
    // reach the button.
    imgItens->setGeometry(10, 7, 30, 30);
    imgItens->setAttribute(Qt::WA_TransparentForMouseEvents);
    sbtn_CancelarOrdem =
        Botao(QStringLiteral("✖ Cancelar Ordem"), TButtonStyle::BotaoVermelho, QStringLiteral("sbtn_CancelarOrdem"));
    // Caption and colour are set by AplicarStatus from the status.
    sbtn_AcaoOrdemStatus = Botao(QString(), TButtonStyle::BotaoAzul, QStringLiteral("sbtn_AcaoOrdemStatus"));
    sbtn_Cancelar = Botao(QStringLiteral("Cancelar"), TButtonStyle::BotaoVermelho, QStringLiteral("sbtn_Cancelar"));
    sbtn_Cancelar->setFixedWidth(150);
    sbtn_Salvar = Botao(QStringLiteral("Salvar"), TButtonStyle::BotaoVerde, QStringLiteral("sbtn_Salvar"));
    sbtn_Checklist = Botao(QStringLiteral("☑ Checklist"), TButtonStyle::BotaoAzul, QStringLiteral("sbtn_Checklist"));
    lyt_ItensOrdem = ParDeBotoes(QStringLiteral("lyt_ItensOrdem"), {sbtn_Anexos, sbtn_Checklist, sbtn_AdItemOrdem});
    lty_AcaoStatus = ParDeBotoes(QStringLiteral("lty_AcaoStatus"), {sbtn_CancelarOrdem, sbtn_AcaoOrdemStatus});
    lty_AcaoEdicao = ParDeBotoes(QStringLiteral("lty_AcaoEdicao"), {sbtn_Cancelar, sbtn_Salvar});

    lyt_tools = new QWidget;
    lyt_tools->setObjectName(QStringLiteral("lyt_tools"));
    auto* ferramentas = new QVBoxLayout(lyt_tools);
    ferramentas->setContentsMargins(10, 10, 10, 10);
    ferramentas->setSpacing(0);
    ferramentas->addWidget(lyt_OS);
    ferramentas->addWidget(Lyt_Status);
    ferramentas->addSpacing(10);
    ferramentas->addWidget(lyt_Cliente);
    ferramentas->addWidget(Layout3);
    pnl_Campos = new TPainelCamposOrdem;
    ferramentas->addWidget(pnl_Campos);
    ferramentas->addStretch(1);
    ferramentas->addWidget(lyt_ItensOrdem);
    ferramentas->addWidget(lty_AcaoStatus);
    ferramentas->addWidget(lty_AcaoEdicao);

    auto* lyt_Tela = new QVBoxLayout(this);
    lyt_Tela->setContentsMargins(0, 0, 0, 0);
    lyt_Tela->setSpacing(0);
    lyt_Tela->addWidget(lyt_toolbar);
    lyt_Tela->addWidget(lyt_tools);
    // Takes the spare height, so the fixed-height tools panel stays at the top.
    lyt_Tela->addStretch(1);

    connect(sbtn_voltar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_voltarClick);
    connect(sbtn_PesquisarCliente, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_PesquisarClienteClick);
    connect(sbtn_Salvar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_SalvarClick);
    connect(sbtn_Cancelar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_CancelarClick);
    connect(sbtn_AcaoOrdemStatus, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_AcaoOrdemStatusClick);
    connect(sbtn_CancelarOrdem, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_CancelarOrdemClick);
    connect(sbtn_AdItemOrdem, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_AdItemOrdemClick);
    connect(sbtn_Anexos, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_AnexosClick);
    connect(sbtn_Checklist, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_ChecklistClick);
    connect(sbtn_Relatorio, &QAbstractButton::clicked, this, &TFrmGerenciarOrdem::sbtn_RelatorioClick);

    // FormCreate
    line_Descricao->hide();
    // Base height until CarregarCampos adds the fields panel.
    lyt_tools->setFixedHeight(kAlturaFerramentas);
}

void TFrmGerenciarOrdem::setCliente_Nome(const QString& Value)
{
    FCliente_Nome = Value;
    lblClienteNome->setText(Value);
}

// AplicarStatus reads FAcao, so the mode must be set before any status is.
void TFrmGerenciarOrdem::setOrdem_Status(const QString& Value)
{
    FOrdem_Status = Value;
    AplicarStatus();
}

void TFrmGerenciarOrdem::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // FormShow runs only on the first show; showing the form again does not reload the order.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

// A new order gets status ABERTA through setOrdem_Status, whose AplicarStatus call stamps the
// creation time. Any other FAcao value leaves the screen as built.
void TFrmGerenciarOrdem::FormShow()
{
    switch (FAcao) {
    case AcaoDetalhes:
        VisibilidadePorModo();
        CarregarOrdem();
        break;
    case AcaoNova:
        VisibilidadePorModo();
        setOrdem_Status(QStringLiteral("ABERTA"));
        break;
    case AcaoEditar:
        VisibilidadePorModo();
        CarregarOrdem();
        break;
    default:
        break;
    }
}

void TFrmGerenciarOrdem::VisibilidadePorModo()
{
    const bool detalhes = FAcao == AcaoDetalhes;
    lty_AcaoStatus->setVisible(detalhes);
    lyt_ItensOrdem->setVisible(detalhes);
    lty_AcaoEdicao->setVisible(!detalhes);
}

void TFrmGerenciarOrdem::CarregarOrdem()
{
    TOrdemServico ordem;
    // A blank UUID is treated as not found without asking the controller.
    if (FOrdem_Uuid.trimmed().isEmpty() || !TOrdemServicoController::GetOrdemFromUUID(FOrdem_Uuid, ordem)) {
        // Nothing here may act on an order that is not there, nor save a new one in its place.
        FOrdemAusente = true;
        AplicarStatus();
        ShowMessageDialog(QStringLiteral("Ordem não encontrada!"), mtWarning, mbOK);
        return;
    }
    FOrdem_id = ordem.ID;
    setEmpresa_id(ordem.EmpresaID);
    setFuncionario_uuid(ordem.Tecnico_Uuid);
    mm_descricao->setPlainText(ordem.Descricao);
    setOrdem_Status(ordem.Status);
    FOrdem_DispKey = ordem.Created_by;
    // The UUID is replaced by the stored one.
    FOrdem_Uuid = ordem.os_uuid;
    lbl_Created_ON_OS->setText(LocalText(ordem.created_on, kFormatoDataHora));
    lbl_ID_OS->setText(NumeroDaOrdem(FOrdem_id));

    // Client name, id and UUID come from the client record looked up by the order's client UUID.
    TClienteRecord cliente;
    TClienteController::GetCliente(ordem.Cliente_Uuid, cliente);
    FCliente_id = cliente.Codigo;
    setCliente_Nome(cliente.Razao);
    FCliente_uuid = cliente.UUID_Cliente;
    // Called after setOrdem_Status because the closed flag it passes depends on the status just
    // loaded.
    CarregarCampos();
}

void TFrmGerenciarOrdem::CarregarCampos()
{
    // The extra fields are loaded only in details mode.
    if (FAcao != AcaoDetalhes)
        return;
    const QString status = FOrdem_Status.toUpper();
    const bool encerrada = status == QLatin1String("CONCLUIDA") || status == QLatin1String("CANCELADA");
    RunShowingErrors([&] { pnl_Campos->Carregar(FOrdem_Uuid, Empresa_id(), encerrada); });
    // The details grow by the fields they show.
    lyt_tools->setFixedHeight(kAlturaFerramentas + (pnl_Campos->isVisible() ? pnl_Campos->sizeHint().height() : 0));
}

void TFrmGerenciarOrdem::AplicarStatus()
{
    lblStatus->setText(TextoStatusOrdem(FOrdem_Status));
    // Status is compared upper-cased, so "aberta" and "ABERTA" act the same; a status outside the
    // four leaves the action caption unchanged.
    const QString status = FOrdem_Status.toUpper();
    const bool aberta = status == QLatin1String("ABERTA");
    const bool emAndamento = status == QLatin1String("EM_ANDAMENTO");
    const bool concluida = status == QLatin1String("CONCLUIDA");
    const bool cancelada = status == QLatin1String("CANCELADA");

    auto edicao = [this](bool habilitada) {
        sbtn_PesquisarCliente->setEnabled(habilitada);
        mm_descricao->setEnabled(habilitada);
        sbtn_Cancelar->setEnabled(habilitada);
        sbtn_Salvar->setEnabled(habilitada);
    };
    auto acao = [this](const QString& texto, QRgb cor) {
        sbtn_AcaoOrdemStatus->setText(texto);
        sbtn_AcaoOrdemStatus->setTextColor(cor);
    };
    const QString iniciar = QStringLiteral("🟢 Iniciar Atendimento");
    const QString concluir = QStringLiteral("🟡 Concluir Atendimento");
    const QString ordemConcluida = QStringLiteral("✅ Ordem Concluída");
    const QString ordemCancelada = QStringLiteral("❌ Ordem Cancelada");
    const QRgb branco = 0xFFFFFFFF;
    // The report of a concluded order, or a preview of one in progress.
    sbtn_Relatorio->setVisible(FAcao == AcaoDetalhes && (emAndamento || concluida));

    switch (FAcao) {
    case AcaoDetalhes:
        edicao(false);
        sbtn_AdItemOrdem->setEnabled(true);
        sbtn_CancelarOrdem->setEnabled(true);
        sbtn_AcaoOrdemStatus->setEnabled(true);
        if (aberta)
            acao(iniciar, branco);
        else if (emAndamento)
            acao(concluir, branco);
        else if (concluida)
            acao(ordemConcluida, kTextoConcluida);
        else if (cancelada)
            acao(ordemCancelada, kTextoCancelada);
        // A concluded or cancelled order admits no further status action or cancellation.
        if (concluida || cancelada) {
            sbtn_CancelarOrdem->setEnabled(false);
            sbtn_AcaoOrdemStatus->setEnabled(false);
        }
        break;
    case AcaoNova:
    case AcaoEditar:
        edicao(true);
        sbtn_AdItemOrdem->setEnabled(false);
        sbtn_CancelarOrdem->setEnabled(false);
        sbtn_AcaoOrdemStatus->setEnabled(false);
        if (FAcao == AcaoNova) {
            acao(iniciar, branco);
            // The order is created when the technician begins it: the time shown is the time stored.
            FCriadaEm = NowUtc();
            lbl_Created_ON_OS->setText(LocalText(FCriadaEm, kFormatoDataHora));
            lbl_ID_OS->setText(NumeroDaOrdem(0));
            break;
        }
        if (aberta) {
            acao(iniciar, branco);
        } else if (emAndamento) {
            acao(concluir, branco);
            // An order in progress keeps its client; only the description stays editable.
            sbtn_PesquisarCliente->setEnabled(false);
        } else if (concluida || cancelada) {
            acao(concluida ? ordemConcluida : ordemCancelada, concluida ? kTextoConcluida : kTextoCancelada);
            edicao(false);
        }
        break;
    default:
        break;
    }
    // Applied last so it overrides the mode and status choices above.
    if (FOrdemAusente) {
        edicao(false);
        for (QWidget* w : {static_cast<QWidget*>(sbtn_AdItemOrdem), static_cast<QWidget*>(sbtn_Anexos),
                           static_cast<QWidget*>(sbtn_Checklist),
                           static_cast<QWidget*>(sbtn_CancelarOrdem), static_cast<QWidget*>(sbtn_AcaoOrdemStatus)})
            w->setEnabled(false);
    }
}

void TFrmGerenciarOrdem::sbtn_AcaoOrdemStatusClick()
{
    const QString status = FOrdem_Status.toUpper();
    if (status == QLatin1String("ABERTA")) {
        // Closes with OK only when the controller accepts the change; progress and errors come
        // through Notificador.
        if (TOrdemServicoController::AtualizarStatus(FOrdem_Uuid, QStringLiteral("EM_ANDAMENTO"), Notificador())) {
            setOrdem_Status(QStringLiteral("EM_ANDAMENTO"));
            setModalResult(mrOk);
        }
    } else if (status == QLatin1String("EM_ANDAMENTO")) {
        // The lambda lets PodeConcluir highlight the fields panel's field that blocks concluding;
        // signatures are asked only if it returns true.
        if (PodeConcluir(this, *this, FOrdem_Uuid, FOrdem_Status, [this](int campo) { pnl_Campos->Destacar(campo); }))
            ValidarAssinaturas();
    }
}

// Reached only from the signature screen's OK; the order is marked CONCLUIDA only then.
void TFrmGerenciarOrdem::AssinaturasColetadas()
{
    if (TOrdemServicoController::AtualizarStatus(FOrdem_Uuid, QStringLiteral("CONCLUIDA"), Notificador())) {
        setOrdem_Status(QStringLiteral("CONCLUIDA"));
        setModalResult(mrOk);
    }
}

void TFrmGerenciarOrdem::sbtn_CancelarOrdemClick()
{
    // Only an existing order shown in details mode can be cancelled.
    if (FAcao != AcaoDetalhes)
        return;
    QPointer<TFrmGerenciarOrdem> tela(this);
    ShowMessageDialog(
        QStringLiteral("Cancelar Ordem de serviço ?"), mtConfirmation, mbYes | mbNo, [tela](int resposta) {
            // The answers come later, so each callback checks the QPointer before touching the
            // form.
            if (!tela || resposta != mrYes)
                return;
            if (!TOrdemServicoController::CancelarOrdem(tela->FOrdem_Uuid, tela->Notificador()))
                return;
            ShowMessageDialog(QStringLiteral("Ordem cancelada com sucesso!"), mtInformation, mbOK, [tela](int) {
                if (tela)
                    tela->setModalResult(mrOk);
            });
        });
}

void TFrmGerenciarOrdem::sbtn_SalvarClick()
{
    if (!ValidarCampos())
        return;
    SalvarOrdem();
}

bool TFrmGerenciarOrdem::ValidarCampos()
{
    // A zero id means no client chosen, as ClientePesquisado leaves it when the picker is
    // cancelled.
    if (FCliente_id <= 0) {
        ShowMessageDialog(QStringLiteral("Informe um cliente!"), mtWarning, mbOK);
        return false;
    }
    // A description of only spaces counts as empty.
    if (mm_descricao->toPlainText().trimmed().isEmpty()) {
        ShowMessageDialog(QStringLiteral("Informe uma descrção!"), mtWarning, mbOK);
        return false;
    }
    return true;
}

void TFrmGerenciarOrdem::SalvarOrdem()
{
    // Details mode has no save path.
    if (FAcao == AcaoNova)
        InserirOrdem();
    else if (FAcao == AcaoEditar)
        AlterarOrdem();
}

// The order as the screen holds it; a new one has neither id nor UUID yet.
TOrdemServico TFrmGerenciarOrdem::OrdemDaTela() const
{
    TOrdemServico ordem;
    ordem.ID = FOrdem_id;
    ordem.EmpresaID = Empresa_id();
    ordem.Tecnico_Uuid = Funcionario_uuid();
    ordem.Cliente_Uuid = FCliente_uuid;
    ordem.Descricao = mm_descricao->toPlainText();
    ordem.Status = FOrdem_Status;
    ordem.Created_by = FOrdem_DispKey;
    ordem.os_uuid = FOrdem_Uuid;
    ordem.created_on = FCriadaEm;
    return ordem;
}

void TFrmGerenciarOrdem::InserirOrdem()
{
    // Cleared so OrdemDaTela carries no UUID or id; the device key is recorded as the creator.
    FOrdem_Uuid.clear();
    FOrdem_DispKey = TDispositivoController::GetDispositivoKey(Empresa_id());
    FOrdem_id = 0;
    if (TOrdemServicoController::Salvar(OrdemDaTela()))
        setModalResult(mrOk);
    else
        ShowMessageDialog(QStringLiteral("Erro ao inserir ordem!"), mtError, mbOK);
}

void TFrmGerenciarOrdem::AlterarOrdem()
{
    if (TOrdemServicoController::Salvar(OrdemDaTela()))
        setModalResult(mrOk);
    else
        ShowMessageDialog(QStringLiteral("Erro ao alterar ordem!"), mtError, mbOK);
}

void TFrmGerenciarOrdem::sbtn_CancelarClick()
{
    setModalResult(mrCancel);
}

void TFrmGerenciarOrdem::sbtn_voltarClick()
{
    // In details mode nothing is edited, so the form just closes; in the edit modes unsaved
    // changes are confirmed first.
    if (FAcao != AcaoNova && FAcao != AcaoEditar)
        close();
    else if (TemAlteracoes())
        PerguntarDescarte(this, [this] { sbtn_CancelarClick(); });
    else
        sbtn_CancelarClick();
}

bool TFrmGerenciarOrdem::TemAlteracoes() const
{
    // FClienteAlterado turns true on any return from the picker, even a cancelled one; the
    // description counts through its document's modified flag.
    return FClienteAlterado || mm_descricao->document()->isModified();
}

void TFrmGerenciarOrdem::ClientePesquisado(int ModalResult, int Cliente_id, const QString& Cliente_Nome,
                                           const QString& Cliente_uuid)
{
    // A cancelled pick clears the client, so saving then fails at ValidarCampos.
    const bool escolhido = ModalResult == mrOk;
    FClienteAlterado = true;
    FCliente_id = escolhido ? Cliente_id : 0;
    setCliente_Nome(escolhido ? Cliente_Nome : QString());
    FCliente_uuid = escolhido ? Cliente_uuid : QString();
}

void TFrmGerenciarOrdem::sbtn_PesquisarClienteClick()
{
    // Created on demand; the callback nulls the global so the next click creates a new picker.
    if (!FrmListarClientes)
        FrmListarClientes = new TFrmListarClientes;
    FrmListarClientes->CopiarContextoLogin(*this);
    QPointer<TFrmGerenciarOrdem> tela(this);
    FrmListarClientes->ShowModal([tela](int ModalResult) {
        // Both pointers are checked, since either screen may be gone when the picker closes.
        if (tela && FrmListarClientes)
            tela->ClientePesquisado(ModalResult, FrmListarClientes->Cliente_id(), FrmListarClientes->Cliente_Nome(),
                                    FrmListarClientes->Cliente_uuid());
        FrmListarClientes = nullptr;
    });
}

void TFrmGerenciarOrdem::sbtn_AdItemOrdemClick()
{
    if (!FrmListarOrdemItens)
        FrmListarOrdemItens = new TFrmListarOrdemItens;
    FrmListarOrdemItens->CopiarContextoLogin(*this);
    // The items screen works on this order's UUID and status.
    FrmListarOrdemItens->setOrdemUUID(FOrdem_Uuid);
    FrmListarOrdemItens->setOrdemStatus(FOrdem_Status);
    FrmListarOrdemItens->ShowModal([](int) { FrmListarOrdemItens = nullptr; });
}

void TFrmGerenciarOrdem::sbtn_AnexosClick()
{
    if (!FrmListarOrdemAnexos)
        FrmListarOrdemAnexos = new TFrmListarOrdemAnexos;
    FrmListarOrdemAnexos->CopiarContextoLogin(*this);
    FrmListarOrdemAnexos->setOrdemUUID(FOrdem_Uuid);
    FrmListarOrdemAnexos->setOrdemStatus(FOrdem_Status);
    // The attachments screen is the main form while open; on close this form is restored if it
    // still exists.
    SetMainForm(FrmListarOrdemAnexos);
    QPointer<TFrmGerenciarOrdem> tela(this);
    FrmListarOrdemAnexos->ShowModal([tela](int) {
        if (tela)
            SetMainForm(tela);
        FrmListarOrdemAnexos = nullptr;
    });
}

void TFrmGerenciarOrdem::sbtn_ChecklistClick()
{
    // Opens the checklist for this order's UUID and status.
    AbrirChecklistDaOrdem(this, *this, FOrdem_Uuid, FOrdem_Status);
}

void TFrmGerenciarOrdem::sbtn_RelatorioClick()
{
    if (!FrmRelatorioOrdem)
        FrmRelatorioOrdem = new TFrmRelatorioOrdem;
    FrmRelatorioOrdem->setOrdemUUID(FOrdem_Uuid);
    // Any status but CONCLUIDA opens a preview; the button is visible only for EM_ANDAMENTO and
    // CONCLUIDA.
    FrmRelatorioOrdem->setPrevia(FOrdem_Status.toUpper() != QLatin1String("CONCLUIDA"));
    FrmRelatorioOrdem->ShowModal([](int) { FrmRelatorioOrdem = nullptr; });
}

// Wired in once the signature screens exist (see the header).
void TFrmGerenciarOrdem::ValidarAssinaturas()
{
    // A new screen on each call, unlike the other sub-screens, which are reused while their global
    // is set.
    FrmColetarAssinaturas = new TFrmColetarAssinaturas;
    FrmColetarAssinaturas->setOrdem_Uuid(FOrdem_Uuid);
    // The global is reset before the result is acted on; OK leads to AssinaturasColetadas only if
    // this form still exists.
    FrmColetarAssinaturas->ShowModal([editor = QPointer<TFrmGerenciarOrdem>(this)](int ModalResult) {
        FrmColetarAssinaturas = nullptr;
        if (ModalResult == mrOk && editor)
            editor->AssinaturasColetadas();
    });
}

bool TFrmGerenciarOrdem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblClienteNome && event->type() == QEvent::MouseButtonDblClick)
        ShowMessageDialog(QStringLiteral("Duplo click!"), mtCustom, mbOK);
    return TTvkForm::eventFilter(watched, event);
}

void TFrmGerenciarOrdem::UpdateLoading(const QString& Msg, TMsgDlgType Kind)
{
    // Warnings and errors get a dialog; kinds ordered after mtInformation go to the loading
    // message through Synchronize with a pause; mtInformation and kinds before it are ignored.
    if (Kind == mtWarning || Kind == mtError) {
        ShowMessageDialog(Msg, Kind, mbOK);
    } else if (Kind > mtInformation) {
        Synchronize([Msg] {
            TLoading::MsgSync(Msg);
            Pausa(kPausaMensagem);
        });
    }
}

// The returned callback holds a QPointer, so messages that arrive after the form is destroyed are
// dropped.
TNotificaCallback TFrmGerenciarOrdem::Notificador()
{
    QPointer<TFrmGerenciarOrdem> tela(this);
    return [tela](const QString& Msg, TMsgDlgType Kind) {
        if (tela)
            tela->UpdateLoading(Msg, Kind);
    };
}
