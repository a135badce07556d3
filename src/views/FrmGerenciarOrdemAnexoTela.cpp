// The attachment editor's layout: the kind, the description, the load button, the view of each
// kind of file and the buttons.
#include "views/FrmGerenciarOrdemAnexo.h"

#include "ui/AppStyle.h"
#include "ui/FillParent.h"
#include "ui/ShowMessage.h"
#include "ui/TvkButton.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/BarraLista.h"
#include "views/BotaoImagem.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Every caption is plain text in bold 14 px blue, with an object name for lookup.
QLabel* Legenda(const QString& texto, const char* nome)
{
    auto* label = new QLabel(texto);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(nome));
    label->setFont(AppFont(14, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: #1A80D6;"));
    return label;
}

// Fixed heights: kind 57, description 80, load 75, buttons 56; the view area alone takes the rest.
QWidget* Bloco(const char* nome, int altura)
{
    auto* bloco = new QWidget;
    bloco->setObjectName(QLatin1String(nome));
    bloco->setFixedHeight(altura);
    return bloco;
}

// A tinted combo has a dark fill and white text, an untinted one the reverse; each has its own
// disabled colour, and the drop-down list is always white.
QString EstiloCombo(bool tingido)
{
    const QString fundo = tingido ? QStringLiteral("#07417A") : QStringLiteral("#FFFFFF");
    const QString texto = tingido ? QStringLiteral("#FFFFFF") : QStringLiteral("#07417A");
    return QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid #C9D6E3; border-radius: 6px;"
                          " padding: 2px 8px; }"
                          "QComboBox:disabled { color: %3; }"
                          "QComboBox QAbstractItemView { background: #FFFFFF; color: #07417A; }")
        .arg(fundo, texto, tingido ? QStringLiteral("#9DB3C9") : QStringLiteral("#9AA7B4"));
}

} // namespace

void TFrmGerenciarOrdemAnexo::Construir()
{
    auto* lyt_Tela = new QVBoxLayout(this);
    lyt_Tela->setObjectName(QStringLiteral("lyt_Tela"));
    // Zero margins let the toolbar span the whole width; the content margins are on Layout1.
    lyt_Tela->setContentsMargins(0, 0, 0, 0);
    lyt_Tela->setSpacing(0);

    auto* lyt_toolbar = new TBarraLista(this);
    // The back arrow goes through Voltar, which waits for running tasks and asks before discarding
    // changes.
    connect(lyt_toolbar->BotaoVoltar(QStringLiteral("img_menu_principal"), QStringLiteral("SpeedButton_MenuPrincipal")),
            &QAbstractButton::clicked, this, &TFrmGerenciarOrdemAnexo::Voltar);
    lyt_toolbar->TituloCentralizado(QStringLiteral("Label1"), QStringLiteral("Gerenciar Anexo"));
    lyt_Tela->addWidget(lyt_toolbar);

    auto* Layout1 = new QVBoxLayout;
    Layout1->setObjectName(QStringLiteral("Layout1"));
    Layout1->setContentsMargins(10, 8, 10, 10);
    Layout1->setSpacing(4);
    Layout1->addWidget(ConstruirTipo());
    Layout1->addWidget(ConstruirDescricao());
    Layout1->addWidget(ConstruirCarregar());
    // Stretch 1 gives the view area all spare height, on top of its 128 px minimum.
    Layout1->addWidget(ConstruirVisualizacao(), 1);
    Layout1->addWidget(ConstruirBotoes());
    lyt_Tela->addLayout(Layout1, 1);
}

QWidget* TFrmGerenciarOrdemAnexo::ConstruirTipo()
{
    QWidget* lyt_Tipo = Bloco("lyt_Tipo", 57);
    cbbxTipoArquivo = new QComboBox;
    cbbxTipoArquivo->setObjectName(QStringLiteral("cbbxTipoArquivo"));
    // The item order must stay foto, audio, pdf to match kTipos and the index switches.
    cbbxTipoArquivo->addItems(
        {QStringLiteral("Arquivo de imagem"), QStringLiteral("Arquivo de áudio"), QStringLiteral("Documento PDF")});
    cbbxTipoArquivo->setFont(AppFont(14));
    cbbxTipoArquivo->setStyleSheet(EstiloCombo(false));
    cbbxTipoArquivo->setFixedHeight(32);
    cbbx_LibraryOrCamera = new QComboBox;
    cbbx_LibraryOrCamera->setObjectName(QStringLiteral("cbbx_LibraryOrCamera"));
    // These items are replaced with Gravar/Carregar when audio is chosen; for the other kinds the
    // picker is disabled.
    cbbx_LibraryOrCamera->addItems({QStringLiteral("Camera"), QStringLiteral("Biblioteca")});
    cbbx_LibraryOrCamera->setFont(AppFont(14));
    cbbx_LibraryOrCamera->setStyleSheet(EstiloCombo(true));
    cbbx_LibraryOrCamera->setFixedSize(100, 32);

    auto* linha = new QHBoxLayout;
    linha->setSpacing(6);
    linha->addWidget(cbbxTipoArquivo, 1);
    linha->addWidget(cbbx_LibraryOrCamera);
    auto* coluna = new QVBoxLayout(lyt_Tipo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(3);
    coluna->addWidget(Legenda(QStringLiteral("Tipo: "), "Label2"));
    coluna->addLayout(linha);
    return lyt_Tipo;
}

QWidget* TFrmGerenciarOrdemAnexo::ConstruirDescricao()
{
    QWidget* lyt_Descricao = Bloco("lyt_Descricao", 80);
    mm_Descricao = new QPlainTextEdit;
    mm_Descricao->setObjectName(QStringLiteral("mm_Descricao"));
    mm_Descricao->setFont(AppFont(14));
    mm_Descricao->setStyleSheet(QStringLiteral("QPlainTextEdit { color: #07417A; background: #F4F6FC;"
                                               " border: 1px solid #C9D6E3; border-radius: 6px; }"
                                               "QPlainTextEdit:disabled { color: #7C93AA; }"));
    auto* coluna = new QVBoxLayout(lyt_Descricao);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(3);
    coluna->addWidget(Legenda(QStringLiteral("Descrição:"), "Label3"));
    coluna->addWidget(mm_Descricao, 1);
    return lyt_Descricao;
}

QWidget* TFrmGerenciarOrdemAnexo::ConstruirCarregar()
{
    QWidget* lyt_CarregarArquivo = Bloco("lyt_CarregarArquivo", 75);
    sbtn_CarregarArquivo = new TTvkButton(QStringLiteral("CARREGAR ARQUIVO"), TButtonStyle::BotaoAzul);
    sbtn_CarregarArquivo->setObjectName(QStringLiteral("sbtn_CarregarArquivo"));
    sbtn_CarregarArquivo->setFont(AppFont(15, QFont::Bold));
    sbtn_CarregarArquivo->setFixedHeight(50);
    // The icon is a child drawn over the button and ignores the mouse, so clicks reach the button.
    auto* icone = new TTvkImage(sbtn_CarregarArquivo, QStringLiteral(":/icons/anexo-upload.svg"));
    icone->setObjectName(QStringLiteral("img_upload"));
    icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    icone->setGeometry(16, 11, 28, 28);
    connect(sbtn_CarregarArquivo, &QAbstractButton::clicked, this,
            [this] { RunShowingErrors([this] { sbtn_CarregarArquivoClick(); }); });
    auto* coluna = new QVBoxLayout(lyt_CarregarArquivo);
    coluna->setContentsMargins(0, 10, 0, 10);
    coluna->addWidget(sbtn_CarregarArquivo);
    return lyt_CarregarArquivo;
}

QWidget* TFrmGerenciarOrdemAnexo::ConstruirVisualizacao()
{
    QWidget* Lyt_ViewFiles = new QWidget;
    Lyt_ViewFiles->setObjectName(QStringLiteral("Lyt_ViewFiles"));
    Lyt_ViewFiles->setMinimumHeight(128);
    lblViewtipofile = Legenda(QString(), "lblViewtipofile");
    auto* pilha = new QWidget;
    pilha->setObjectName(QStringLiteral("lyt_ViewPilha"));

    // The three views are stacked in one widget, each filling it; the form shows one at a time.
    lyt_ViewFoto = new QWidget(pilha);
    lyt_ViewFoto->setObjectName(QStringLiteral("lyt_ViewFoto"));
    FillParent(lyt_ViewFoto);
    img_ViewImagem = new TTvkImage(lyt_ViewFoto);
    img_ViewImagem->setObjectName(QStringLiteral("img_ViewImagem"));
    // The form filters this image's events to catch the double click that opens the full-window
    // viewer.
    img_ViewImagem->installEventFilter(this);
    FillParent(img_ViewImagem);

    lyt_ViewPDF = new QWidget(pilha);
    lyt_ViewPDF->setObjectName(QStringLiteral("lyt_ViewPDF"));
    FillParent(lyt_ViewPDF);
    img_ViewPDF = new TTvkImage(lyt_ViewPDF, QStringLiteral(":/icons/anexo-pdf.svg"));
    img_ViewPDF->setObjectName(QStringLiteral("img_ViewPDF"));
    FillParent(img_ViewPDF);

    lyt_ViewAudio = new QWidget(pilha);
    lyt_ViewAudio->setObjectName(QStringLiteral("lyt_ViewAudio"));
    FillParent(lyt_ViewAudio);
    img_ViewAudio = new TTvkImage(lyt_ViewAudio, QStringLiteral(":/icons/anexo-audio.svg"));
    img_ViewAudio->setObjectName(QStringLiteral("img_ViewAudio"));
    FillParent(img_ViewAudio);
    // A fixed 300 × 50 area centred in the audio view, hidden by the constructor until a preview
    // shows it.
    lyt_ControleMediaPlay = new QWidget;
    lyt_ControleMediaPlay->setObjectName(QStringLiteral("lyt_ControleMediaPlay"));
    lyt_ControleMediaPlay->setFixedSize(300, 50);
    auto* centro = new QVBoxLayout(lyt_ViewAudio);
    centro->addWidget(lyt_ControleMediaPlay, 0, Qt::AlignCenter);

    auto* coluna = new QVBoxLayout(Lyt_ViewFiles);
    coluna->setContentsMargins(0, 0, 0, 4);
    coluna->setSpacing(3);
    coluna->addWidget(lblViewtipofile);
    coluna->addWidget(pilha, 1);
    return Lyt_ViewFiles;
}

QWidget* TFrmGerenciarOrdemAnexo::ConstruirBotoes()
{
    QWidget* lyt_Botoes = Bloco("lyt_Botoes", 56);
    btnCancelar = new TTvkButton(QStringLiteral("✖ Cancelar"), TButtonStyle::BotaoVermelho);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setFixedSize(150, 48);
    // Cancel closes through FecharConformeAcao directly, without the discard question that Voltar
    // asks.
    connect(btnCancelar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdemAnexo::FecharConformeAcao);
    btnSalvar = new TTvkButton(QStringLiteral("✔️ Salvar"), TButtonStyle::BotaoVerde);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setFixedSize(150, 48);
    connect(btnSalvar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdemAnexo::btnSalvarClick);
    auto* linha = new QHBoxLayout(lyt_Botoes);
    linha->setContentsMargins(0, 4, 0, 4);
    linha->addWidget(btnCancelar);
    // The stretch pushes Cancel to the left and Save to the right.
    linha->addStretch();
    linha->addWidget(btnSalvar);
    return lyt_Botoes;
}
