#include "views/FrmGerenciarOrdemAnexo.h"

#include "controllers/OrdemServicoIAnexosController.h"
#include "db/Exception.h"
#include "documentos/FotoAnexo.h"
#include "common/FormatoTexto.h"
#include "ui/AppStyle.h"
#include "ui/AudioVisualControl.h"
#include "ui/BackgroundTask.h"
#include "ui/Dialogs.h"
#include "ui/FillParent.h"
#include "ui/ImageViewer.h"
#include "ui/ModalResult.h"
#include "ui/OpenFileDialog.h"
#include "ui/ShowMessage.h"
#include "ui/TvkButton.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/AnexoConteudo.h"
#include "views/AnexoRecursos.h"
#include "views/BarraLista.h"
#include "views/BotaoImagem.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QPointer<TFrmGerenciarOrdemAnexo> FrmGerenciarOrdemAnexo;

namespace {

const QStringList kTipos{QStringLiteral("foto"), QStringLiteral("audio"), QStringLiteral("pdf")};
const QString kFiltroImagem = QStringLiteral("Imagens|*.jpg;*.png;*.jpeg");
const QString kFiltroAudio = QStringLiteral("Áudio|*.mp3;*.wav");
const QString kFiltroPdf = QStringLiteral("PDF|*.pdf");
const QString kGravar = QStringLiteral("Gravar");
const QString kCarregando = QStringLiteral("Carregando...");

QLabel* Legenda(const QString& texto, const char* nome)
{
    auto* label = new QLabel(texto);
    label->setObjectName(QLatin1String(nome));
    label->setFont(AppFont(14, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: #1A80D6;"));
    return label;
}

QWidget* Bloco(const char* nome, int altura)
{
    auto* bloco = new QWidget;
    bloco->setObjectName(QLatin1String(nome));
    bloco->setFixedHeight(altura);
    return bloco;
}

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

TFrmGerenciarOrdemAnexo::TFrmGerenciarOrdemAnexo(QWidget* parent) : TTvkForm(parent)
{
    InitAnexoResources();
    setWindowTitle(QStringLiteral("Gerenciar Anexo"));
    FTempAudioPath = QDir::temp().filePath(QStringLiteral("audio_temp.wav"));
    Construir();

    lyt_ControleMediaPlay->hide();
    lyt_ViewAudio->hide();
    lyt_ViewFoto->hide();
    lyt_ViewPDF->hide();
    lblViewtipofile->clear();
    // Starting from no selection makes the first choice a change, which sets the view up.
    cbbxTipoArquivo->setCurrentIndex(-1);
    connect(cbbxTipoArquivo, &QComboBox::currentIndexChanged, this, &TFrmGerenciarOrdemAnexo::cbbxTipoArquivoChange);
    cbbxTipoArquivo->setCurrentIndex(0);

    FAudio = std::make_unique<TAudioVisualControl>(this);
    FAudio->setOnclosed([this](QObject*, const QString& NomeArquivo) { AudioFechado(NomeArquivo); });
}

TFrmGerenciarOrdemAnexo::~TFrmGerenciarOrdemAnexo()
{
    FAudio.reset();
    if (QFileInfo::exists(FTempAudioPath))
        QFile::remove(FTempAudioPath);
}

void TFrmGerenciarOrdemAnexo::Construir()
{
    auto* lyt_Tela = new QVBoxLayout(this);
    lyt_Tela->setObjectName(QStringLiteral("lyt_Tela"));
    lyt_Tela->setContentsMargins(0, 0, 0, 0);
    lyt_Tela->setSpacing(0);

    auto* lyt_toolbar = new TBarraLista(this);
    connect(lyt_toolbar->BotaoVoltar(QStringLiteral("img_menu_principal"), QStringLiteral("SpeedButton_MenuPrincipal")),
            &QAbstractButton::clicked, this, &TFrmGerenciarOrdemAnexo::FecharConformeAcao);
    lyt_toolbar->TituloCentralizado(QStringLiteral("Label1"), QStringLiteral("Gerenciar Anexo"));
    lyt_Tela->addWidget(lyt_toolbar);

    auto* Layout1 = new QVBoxLayout;
    Layout1->setObjectName(QStringLiteral("Layout1"));
    Layout1->setContentsMargins(10, 8, 10, 10);
    Layout1->setSpacing(4);
    Layout1->addWidget(ConstruirTipo());
    Layout1->addWidget(ConstruirDescricao());
    Layout1->addWidget(ConstruirCarregar());
    Layout1->addWidget(ConstruirVisualizacao(), 1);
    Layout1->addWidget(ConstruirBotoes());
    lyt_Tela->addLayout(Layout1, 1);
}

QWidget* TFrmGerenciarOrdemAnexo::ConstruirTipo()
{
    QWidget* lyt_Tipo = Bloco("lyt_Tipo", 57);
    cbbxTipoArquivo = new QComboBox;
    cbbxTipoArquivo->setObjectName(QStringLiteral("cbbxTipoArquivo"));
    cbbxTipoArquivo->addItems(
        {QStringLiteral("Arquivo de imagem"), QStringLiteral("Arquivo de áudio"), QStringLiteral("Documento PDF")});
    cbbxTipoArquivo->setFont(AppFont(14));
    cbbxTipoArquivo->setStyleSheet(EstiloCombo(false));
    cbbxTipoArquivo->setFixedHeight(32);
    cbbx_LibraryOrCamera = new QComboBox;
    cbbx_LibraryOrCamera->setObjectName(QStringLiteral("cbbx_LibraryOrCamera"));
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

    lyt_ViewFoto = new QWidget(pilha);
    lyt_ViewFoto->setObjectName(QStringLiteral("lyt_ViewFoto"));
    FillParent(lyt_ViewFoto);
    img_ViewImagem = new TTvkImage(lyt_ViewFoto);
    img_ViewImagem->setObjectName(QStringLiteral("img_ViewImagem"));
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
    connect(btnCancelar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdemAnexo::FecharConformeAcao);
    btnSalvar = new TTvkButton(QStringLiteral("✔️ Salvar"), TButtonStyle::BotaoVerde);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setFixedSize(150, 48);
    connect(btnSalvar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdemAnexo::btnSalvarClick);
    auto* linha = new QHBoxLayout(lyt_Botoes);
    linha->setContentsMargins(0, 4, 0, 4);
    linha->addWidget(btnCancelar);
    linha->addStretch();
    linha->addWidget(btnSalvar);
    return lyt_Botoes;
}

void TFrmGerenciarOrdemAnexo::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    FormShow();
}

void TFrmGerenciarOrdemAnexo::FormShow()
{
    if (FAcao != 0)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{sbtn_CarregarArquivo, cbbxTipoArquivo, cbbx_LibraryOrCamera,
                                                      mm_Descricao, btnCancelar, btnSalvar})
        w->setEnabled(false);
    CarregarAnexo();
}

QString TFrmGerenciarOrdemAnexo::TipoSelecionado() const
{
    return kTipos.value(cbbxTipoArquivo->currentIndex());
}

void TFrmGerenciarOrdemAnexo::cbbxTipoArquivoChange(int index)
{
    cbbx_LibraryOrCamera->setEnabled(false);
    lyt_ViewFoto->setVisible(index == 0);
    lyt_ViewAudio->setVisible(index == 1);
    lyt_ViewPDF->setVisible(index == 2);
    switch (index) {
    case 0:
        lblViewtipofile->setText(QStringLiteral("Arquivo de imagem"));
        break;
    case 1:
        lblViewtipofile->setText(QStringLiteral("Arquivo de áudio"));
        cbbx_LibraryOrCamera->clear();
        cbbx_LibraryOrCamera->addItems({kGravar, QStringLiteral("Carregar")});
        cbbx_LibraryOrCamera->setCurrentText(kGravar);
        cbbx_LibraryOrCamera->setEnabled(FAcao != 0);
        break;
    case 2:
        lblViewtipofile->setText(QStringLiteral("Documento PDF"));
        break;
    default:
        break;
    }
}

void TFrmGerenciarOrdemAnexo::sbtn_CarregarArquivoClick()
{
    switch (cbbxTipoArquivo->currentIndex()) {
    case 0:
        CarregarDoDialogo(kFiltroImagem, QStringLiteral("foto"));
        break;
    case 1:
        lyt_ControleMediaPlay->hide();
        if (cbbx_LibraryOrCamera->currentText() == kGravar) {
            FAudio->setSomenteLeitura(false);
            FAudio->abrir(FTempAudioPath);
        } else {
            CarregarDoDialogo(kFiltroAudio, QStringLiteral("audio"));
        }
        break;
    case 2:
        CarregarDoDialogo(kFiltroPdf, QStringLiteral("pdf"));
        break;
    default:
        break;
    }
}

void TFrmGerenciarOrdemAnexo::CarregarDoDialogo(const QString& filtro, const QString& tipo)
{
    QPointer<TFrmGerenciarOrdemAnexo> self(this);
    AbrirArquivo(this, filtro, [self, tipo](const QString& fileName) {
        if (!self)
            return;
        const QByteArray atual = self->FFileStrm;
        const QString audio = self->FTempAudioPath;
        self->Trabalhar(
            kCarregando,
            [fileName, atual, tipo, audio] {
                TConteudoAnexo conteudo;
                // A cancelled dialog leaves the buffer as it was and previews it again.
                if (fileName.isEmpty())
                    conteudo.bytes = atual;
                else if (!LerArquivo(fileName, conteudo.bytes, conteudo.erro))
                    return conteudo;
                if (!fileName.isEmpty() && tipo == QLatin1String("audio") && !PareceAudio(conteudo.bytes))
                    return conteudo;
                // A photo is kept at a size fit to send over a mobile network.
                if (!fileName.isEmpty() && tipo == QLatin1String("foto"))
                    conteudo.bytes = PrepararFoto(conteudo.bytes);
                PrepararConteudo(conteudo, tipo, audio);
                return conteudo;
            },
            [self, fileName, tipo](const TConteudoAnexo& conteudo) {
                if (self)
                    self->ArquivoCarregado(fileName, tipo, conteudo);
            });
    });
}

void TFrmGerenciarOrdemAnexo::ArquivoCarregado(const QString& fileName, const QString& tipo,
                                               const TConteudoAnexo& conteudo)
{
    if (!fileName.isEmpty()) {
        // A file that cannot be used as the chosen kind never replaces the buffer: nothing of it
        // could be saved by mistake.
        QString recusa;
        if (!conteudo.erro.isEmpty() && conteudo.bytes.isEmpty())
            recusa = QStringLiteral("Não foi possível ler o arquivo:\r\n") + conteudo.erro;
        else if (conteudo.bytes.isEmpty())
            recusa = QStringLiteral("O arquivo escolhido está vazio.");
        else if (tipo == QLatin1String("foto") && conteudo.imagem.isNull())
            recusa = QStringLiteral("Erro ao carregar imagem.");
        else if (tipo == QLatin1String("pdf") && conteudo.paginaPdf.isNull() && !conteudo.pdfProtegido)
            recusa = QStringLiteral("Erro ao carregar PDF: o arquivo não é um documento PDF válido.");
        else if (tipo == QLatin1String("audio") && !PareceAudio(conteudo.bytes))
            recusa = QStringLiteral("Erro ao carregar áudio: o arquivo não é um áudio MP3 ou WAV.");
        if (!recusa.isEmpty()) {
            ShowMessage(recusa);
            return;
        }
        FFileStrm = conteudo.bytes;
    }
    mm_Descricao->appendPlainText(QFileInfo(fileName).fileName());
    Preview(tipo, conteudo);
}

void TFrmGerenciarOrdemAnexo::Preview(const QString& tipo, const TConteudoAnexo& conteudo)
{
    lyt_ViewFoto->hide();
    lyt_ViewPDF->hide();
    lyt_ViewAudio->hide();
    lblViewtipofile->clear();
    if (tipo == QLatin1String("foto")) {
        if (conteudo.imagem.isNull()) {
            ShowMessage(QStringLiteral("Erro ao carregar imagem."));
            return;
        }
        m_imagem = conteudo.imagem;
        img_ViewImagem->setBitmap(m_imagem);
        MostrarTamanho(conteudo);
        lyt_ViewFoto->show();
    } else if (tipo == QLatin1String("audio")) {
        try {
            if (!conteudo.erro.isEmpty())
                throw Exception(conteudo.erro);
            FAudio->setSomenteLeitura(true);
            FAudio->abrir(FTempAudioPath);
            lyt_ControleMediaPlay->show();
            lyt_ViewAudio->show();
            img_ViewAudio->hide();
        } catch (const Exception& e) {
            ShowMessage(QStringLiteral("Erro ao carregar áudio: ") + e.message());
        }
    } else if (tipo == QLatin1String("pdf")) {
        lblViewtipofile->setText(QStringLiteral("📄 PDF carregado"));
        MostrarPaginaPdf(conteudo);
        lyt_ViewPDF->show();
    }
}

void TFrmGerenciarOrdemAnexo::MostrarPaginaPdf(const TConteudoAnexo& conteudo)
{
    // A document that cannot be drawn keeps the fixed PDF picture.
    if (conteudo.paginaPdf.isNull())
        img_ViewPDF->setSvg(QStringLiteral(":/icons/anexo-pdf.svg"));
    else
        img_ViewPDF->setBitmap(conteudo.paginaPdf);
    if (conteudo.pdfProtegido)
        lblViewtipofile->setText(QStringLiteral("PDF protegido por senha"));
}

void TFrmGerenciarOrdemAnexo::MostrarTamanho(const TConteudoAnexo& conteudo)
{
    if (!conteudo.imagem.isNull())
        lblViewtipofile->setText(QStringLiteral("Arquivo de imagem · ") +
                                 FormatarTamanhoArquivo(conteudo.bytes.size()));
}

void TFrmGerenciarOrdemAnexo::btnSalvarClick()
{
    if (FFileStrm.isEmpty() || Ocupado())
        return;
    const QString ordem = FOrdemUUID;
    const QString tipo = TipoSelecionado();
    const QString descricao = mm_Descricao->toPlainText();
    const QByteArray arquivo = FFileStrm;
    btnSalvar->setEnabled(false);
    Trabalhar(
        QStringLiteral("Salvando..."),
        [ordem, tipo, descricao, arquivo] {
            TConteudoAnexo resultado;
            if (!TOrdemServicoIAnexosController::Inserir(ordem, tipo, descricao, arquivo))
                resultado.erro = QStringLiteral("Falha al salvar anexo!");
            return resultado;
        },
        [this](const TConteudoAnexo& resultado) {
            btnSalvar->setEnabled(FAcao != 0);
            if (!resultado.erro.isEmpty()) {
                // The screen stays, with the file, so that nothing is lost and the save can be retried.
                m_fecharAoTerminar = false;
                ShowMessageDialog(resultado.erro, mtError, mbOK);
                return;
            }
            if (QFileInfo::exists(FTempAudioPath))
                QFile::remove(FTempAudioPath);
            setModalResult(mrOk);
        });
}

void TFrmGerenciarOrdemAnexo::AudioFechado(const QString& NomeArquivo)
{
    if (FAcao == 0) {
        setModalResult(mrOk);
        return;
    }
    FTempAudioPath = NomeArquivo;
    if (!QFileInfo::exists(FTempAudioPath))
        return;
    // A recording just made becomes the attachment to save.
    QByteArray bytes;
    QString erro;
    if (LerArquivo(FTempAudioPath, bytes, erro))
        FFileStrm = bytes;
    else
        ShowMessage(QStringLiteral("Erro ao carregar áudio: ") + erro);
}

void TFrmGerenciarOrdemAnexo::CarregarAnexo()
{
    const QString item = FItemUUID;
    const QString ordem = FOrdemUUID;
    const QString audio = FTempAudioPath;
    auto tipo = std::make_shared<QString>();
    Trabalhar(
        kCarregando,
        [item, ordem, audio, tipo] {
            TConteudoAnexo conteudo;
            QString descricao;
            QDateTime criado;
            if (!TOrdemServicoIAnexosController::GetItem(item, ordem, *tipo, descricao, criado)) {
                tipo->clear();
                return conteudo;
            }
            *tipo = tipo->toLower();
            TOrdemServicoIAnexosController::GetArquivo(item, ordem, conteudo.bytes);
            PrepararConteudo(conteudo, *tipo, audio);
            return conteudo;
        },
        [this, tipo](const TConteudoAnexo& conteudo) { RunShowingErrors([&] { AnexoCarregado(*tipo, conteudo); }); });
}

void TFrmGerenciarOrdemAnexo::AnexoCarregado(const QString& tipo, const TConteudoAnexo& conteudo)
{
    if (tipo.isEmpty())
        return;
    if (tipo == QLatin1String("foto")) {
        cbbxTipoArquivo->setCurrentIndex(0);
        FFileStrm = conteudo.bytes;
        if (!FFileStrm.isEmpty()) {
            m_imagem = conteudo.imagem;
            img_ViewImagem->setBitmap(m_imagem);
            MostrarTamanho(conteudo);
            if (m_imagem.isNull())
                ShowMessage(QStringLiteral("Erro ao carregar imagem."));
        }
    } else if (tipo == QLatin1String("audio")) {
        cbbxTipoArquivo->setCurrentIndex(1);
        FFileStrm = conteudo.bytes;
        if (!FFileStrm.isEmpty()) {
            if (!conteudo.erro.isEmpty())
                throw Exception(QStringLiteral("Erro ao carregar áudio: ") + conteudo.erro);
            FAudio->setSomenteLeitura(true);
            FAudio->abrir(FTempAudioPath);
        }
    } else if (tipo == QLatin1String("pdf")) {
        cbbxTipoArquivo->setCurrentIndex(2);
        FFileStrm = conteudo.bytes;
        MostrarPaginaPdf(conteudo);
    }
}

void TFrmGerenciarOrdemAnexo::FecharConformeAcao()
{
    setModalResult(FAcao == 0 ? mrOk : mrCancel);
}

void TFrmGerenciarOrdemAnexo::Trabalhar(const QString& status, std::function<TConteudoAnexo()> work,
                                        std::function<void(const TConteudoAnexo&)> done)
{
    ++m_tarefas;
    RunWithLoading<TConteudoAnexo>(this, status, std::move(work), [this, done](TConteudoAnexo resultado) {
        --m_tarefas;
        done(resultado);
        if (m_fecharAoTerminar && !Ocupado()) {
            m_fecharAoTerminar = false;
            FecharConformeAcao(); // no effect when the task's end already closed the screen
        }
    });
}

// A close asked for while a file is read or saved waits for the task: its outcome (an attachment
// saved, or the message of a failure) must reach the user and the list.
void TFrmGerenciarOrdemAnexo::closeEvent(QCloseEvent* event)
{
    if (Ocupado()) {
        m_fecharAoTerminar = true;
        event->ignore();
        return;
    }
    TTvkForm::closeEvent(event);
}

bool TFrmGerenciarOrdemAnexo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == img_ViewImagem && event->type() == QEvent::MouseButtonDblClick) {
        img_ViewImagemDblClick();
        return true;
    }
    return TTvkForm::eventFilter(watched, event);
}

void TFrmGerenciarOrdemAnexo::img_ViewImagemDblClick()
{
    if (m_imagem.isNull() || Lyt_FundoViewImagem)
        return;
    rct_FundoViewImagem = new TTvkRectangle(this, kCorCabecalho);
    rct_FundoViewImagem->setObjectName(QStringLiteral("rct_FundoViewImagem"));
    rct_FundoViewImagem->setOpacity(0.5);
    FillParent(rct_FundoViewImagem);
    rct_FundoViewImagem->show();
    rct_FundoViewImagem->raise();

    Lyt_FundoViewImagem = new QWidget(this);
    Lyt_FundoViewImagem->setObjectName(QStringLiteral("Lyt_FundoViewImagem"));
    Lyt_FundoViewImagem->setAttribute(Qt::WA_NoMousePropagation);
    FillParent(Lyt_FundoViewImagem);
    auto* visor = new TImageViewer(Lyt_FundoViewImagem);
    visor->setObjectName(QStringLiteral("ImageViewer1"));
    visor->setImage(m_imagem);
    FillParent(visor);

    auto* fechar = new TTvkRectangle(Lyt_FundoViewImagem, 0x00000000);
    fechar->setObjectName(QStringLiteral("btnFecharViewImagem"));
    fechar->setCursor(Qt::PointingHandCursor);
    auto* rotulo = new QLabel(QStringLiteral("X - Fechar"), fechar);
    rotulo->setFont(AppFont(20, QFont::Bold));
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setStyleSheet(QStringLiteral("color: #FDF63A; background: transparent;"));
    rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The caption is wider than the 60 × 20 button; the button grows leftwards to hold it whole.
    const QSize texto = rotulo->sizeHint();
    const QSize tamanho(std::max(60, texto.width() + 8), std::max(20, texto.height()));
    fechar->setGeometry(Lyt_FundoViewImagem->width() - 15 - tamanho.width(), 5, tamanho.width(), tamanho.height());
    rotulo->setGeometry(fechar->rect());
    connect(fechar, &TTvkRectangle::clicked, this, &TFrmGerenciarOrdemAnexo::FecharViewImagem);
    Lyt_FundoViewImagem->show();
    Lyt_FundoViewImagem->raise();
}

void TFrmGerenciarOrdemAnexo::FecharViewImagem()
{
    for (QWidget* parte : std::initializer_list<QWidget*>{Lyt_FundoViewImagem, rct_FundoViewImagem}) {
        if (!parte)
            continue;
        parte->lower();
        parte->hide();
        parte->deleteLater();
    }
    activateWindow();
}
