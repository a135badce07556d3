/*
 * The attachment editor's behaviour. In a new attachment the user picks a kind and then loads a
 * file or records audio; the file is read and prepared on a worker thread through Trabalhar, and
 * ArquivoCarregado checks it before it replaces FFileStrm, the buffer that btnSalvarClick hands to
 * the controller. In the details mode FormShow disables every input, CarregarAnexo fetches the
 * stored item and its bytes, and AnexoCarregado selects the kind and shows them. Trabalhar counts
 * running tasks in m_tarefas; while any task runs, saving, going back and closing the window are
 * held back, and a close asked for in the meantime is carried out when the last task ends. One
 * temporary audio path is shared by recording, preview and playback, and the file is deleted after
 * a successful save and in the destructor.
 */
#include "views/FrmGerenciarOrdemAnexo.h"

#include "common/FormatoTexto.h"
#include "common/TemporarioPrivado.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "db/Exception.h"
#include "db/LimiteAnexo.h"
#include "documentos/FotoAnexo.h"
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
#include "views/DescartarAlteracoes.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QPointer<TFrmGerenciarOrdemAnexo> FrmGerenciarOrdemAnexo;

namespace {

// The index order here must match the items of cbbxTipoArquivo and the 0/1/2 cases of every
// switch; TipoSelecionado reads it with value(), so index -1 yields an empty kind.
const QStringList kTipos{QStringLiteral("foto"), QStringLiteral("audio"), QStringLiteral("pdf")};
// Each kind of file gets its own dialog filter, a caption and its patterns separated by "|", as
// AbrirArquivo receives them.
const QString kFiltroImagem = QStringLiteral("Imagens|*.jpg;*.png;*.jpeg");
const QString kFiltroAudio = QStringLiteral("Áudio|*.mp3;*.wav");
const QString kFiltroPdf = QStringLiteral("PDF|*.pdf");
// Both the text of the first audio source item and the value sbtn_CarregarArquivoClick compares
// against, so the two always agree.
const QString kGravar = QStringLiteral("Gravar");
const QString kCarregando = QStringLiteral("Carregando...");

// Why a file of this size cannot be attached, or nothing when it fits the company's limit. Told
// when the file is chosen: the server would refuse it only at the next synchronisation.
QString AcimaDoLimite(qint64 tamanho, const QString& oQue, const QString& conselho)
{
    // The comparison is inclusive: a file exactly at the limit passes, and one byte more is
    // refused.
    if (tamanho <= LimiteAnexo::Bytes())
        return {};
    // Built as subject, formatted size, the limit's text and then the advice, for example "O
    // arquivo tem …, acima do limite de … para anexos. Escolha um arquivo menor."
    return QStringLiteral("%1 tem %2, acima do limite de %3 para anexos. %4")
        .arg(oQue, FormatarTamanhoArquivo(tamanho), LimiteAnexo::Texto(), conselho);
}

} // namespace

TFrmGerenciarOrdemAnexo::TFrmGerenciarOrdemAnexo(QWidget* parent) : TTvkForm(parent)
{
    InitAnexoResources();
    setWindowTitle(QStringLiteral("Gerenciar Anexo"));
    // The same private path receives a new recording and the audio prepared for playback;
    // AudioFechado may later replace it with the name the control reports.
    FTempAudioPath = ArquivoTemporarioPrivado(QStringLiteral("audio.wav"));
    Construir();

    // No view is shown until a kind is chosen or a file is previewed.
    lyt_ControleMediaPlay->hide();
    lyt_ViewAudio->hide();
    lyt_ViewFoto->hide();
    lyt_ViewPDF->hide();
    lblViewtipofile->clear();
    // Starting from no selection makes the first choice a change, which sets the view up.
    cbbxTipoArquivo->setCurrentIndex(-1);
    // The connection is made only after the reset to -1, so the handler is never called for it;
    // the switch to index 0 on the next line is its first call and shows the photo view.
    connect(cbbxTipoArquivo, &QComboBox::currentIndexChanged, this, &TFrmGerenciarOrdemAnexo::cbbxTipoArquivoChange);
    cbbxTipoArquivo->setCurrentIndex(0);

    FAudio = std::make_unique<TAudioVisualControl>(this);
    // The callback captures the raw this; the destructor resets FAudio before doing anything else,
    // so the callback cannot outlive the form.
    FAudio->setOnclosed([this](QObject*, const QString& NomeArquivo) { AudioFechado(NomeArquivo); });
}

TFrmGerenciarOrdemAnexo::~TFrmGerenciarOrdemAnexo()
{
    // The control is destroyed before the temporary recording it opened by path is deleted.
    FAudio.reset();
    if (QFileInfo::exists(FTempAudioPath))
        QFile::remove(FTempAudioPath);
}

void TFrmGerenciarOrdemAnexo::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // showEvent runs on every show; FormShow only on the first.
    if (m_mostrado)
        return;
    m_mostrado = true;
    FormShow();
}

void TFrmGerenciarOrdemAnexo::FormShow()
{
    // Only the details mode locks every input and loads the stored attachment; a new one starts
    // empty.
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
    // The source picker only matters for audio: every change disables it first, and the audio case
    // refills it and enables it outside the details mode.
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
        // Player controls stay hidden while recording; the writable control saves to
        // FTempAudioPath, and its close reaches AudioFechado.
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
    // The dialog may answer after the form is gone; the guarded pointer lets the callback return
    // in that case.
    QPointer<TFrmGerenciarOrdemAnexo> self(this);
    AbrirArquivo(this, filtro, [self, tipo](const QString& fileName) {
        if (!self)
            return;
        // An empty name means a cancelled dialog and skips both checks; the size is checked only
        // once the file passes RecusaArquivoNaoComum, and a refusal warns without starting any
        // task.
        QString recusa;
        if (!fileName.isEmpty())
            recusa = RecusaArquivoNaoComum(fileName);
        if (!fileName.isEmpty() && recusa.isEmpty())
            recusa = AcimaDoLimite(QFileInfo(fileName).size(), QStringLiteral("O arquivo"),
                                   QStringLiteral("Escolha um arquivo menor."));
        if (!recusa.isEmpty()) {
            ShowMessageDialog(recusa, mtWarning, mbOK);
            return;
        }
        // The buffer and the path are copied, so the worker never reads members of the form.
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
                // A chosen "audio" file that is not audio returns with its bytes only;
                // ArquivoCarregado repeats the same check and refuses it.
                if (!fileName.isEmpty() && tipo == QLatin1String("audio") && !PareceAudio(conteudo.bytes))
                    return conteudo;
                // A photo is kept at a size fit to send over a mobile network.
                if (!fileName.isEmpty() && tipo == QLatin1String("foto"))
                    conteudo.bytes = PrepararFoto(conteudo.bytes);
                // PrepararConteudo gets the audio path along with the bytes and the kind; what it
                // fills is read later by ArquivoCarregado and Preview.
                PrepararConteudo(conteudo, tipo, audio);
                return conteudo;
            },
            [self, fileName, tipo](const TConteudoAnexo& conteudo) {
                // The result is discarded when the form was destroyed while the worker ran.
                if (self)
                    self->ArquivoCarregado(fileName, tipo, conteudo);
            });
    });
}

void TFrmGerenciarOrdemAnexo::ArquivoCarregado(const QString& fileName, const QString& tipo,
                                               const TConteudoAnexo& conteudo)
{
    // Refusals are checked in order: unreadable, empty, then wrong kind. A PDF with no drawable
    // page still passes when pdfProtegido is set.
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
            ShowMessageDialog(recusa, mtError, mbOK);
            return;
        }
        // This is the only place a chosen file replaces the buffer.
        FFileStrm = conteudo.bytes;
    }
    // The file's name is appended to the description, so each file loaded adds its name as a new
    // line.
    mm_Descricao->appendPlainText(QFileInfo(fileName).fileName());
    Preview(tipo, conteudo);
}

void TFrmGerenciarOrdemAnexo::Preview(const QString& tipo, const TConteudoAnexo& conteudo)
{
    // Every view is hidden and the caption cleared first, so at most one kind's view ends up
    // visible.
    lyt_ViewFoto->hide();
    lyt_ViewPDF->hide();
    lyt_ViewAudio->hide();
    lblViewtipofile->clear();
    if (tipo == QLatin1String("foto")) {
        // A photo that cannot be decoded leaves all views hidden.
        if (conteudo.imagem.isNull()) {
            ShowMessageDialog(QStringLiteral("Erro ao carregar imagem."), mtError, mbOK);
            return;
        }
        m_imagem = conteudo.imagem;
        img_ViewImagem->setBitmap(m_imagem);
        MostrarTamanho(conteudo);
        lyt_ViewFoto->show();
    } else if (tipo == QLatin1String("audio")) {
        try {
            // A preparation error is thrown into the catch below, so the player is never opened on
            // bad audio.
            if (!conteudo.erro.isEmpty())
                throw Exception(conteudo.erro);
            // Playback opens the control read-only on FTempAudioPath and hides the audio picture,
            // leaving the player controls alone in the audio view.
            FAudio->setSomenteLeitura(true);
            FAudio->abrir(FTempAudioPath);
            lyt_ControleMediaPlay->show();
            lyt_ViewAudio->show();
            img_ViewAudio->hide();
        } catch (const Exception& e) {
            ShowMessageDialog(QStringLiteral("Erro ao carregar áudio: ") + e.message(), mtError, mbOK);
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
    // For a protected PDF this caption replaces the "PDF carregado" text set by Preview.
    if (conteudo.pdfProtegido)
        lblViewtipofile->setText(QStringLiteral("PDF protegido por senha"));
}

void TFrmGerenciarOrdemAnexo::MostrarTamanho(const TConteudoAnexo& conteudo)
{
    // The size shown is that of the buffer, which for a freshly chosen photo is the size after
    // PrepararFoto.
    if (!conteudo.imagem.isNull())
        lblViewtipofile->setText(QStringLiteral("Arquivo de imagem · ") +
                                 FormatarTamanhoArquivo(conteudo.bytes.size()));
}

void TFrmGerenciarOrdemAnexo::btnSalvarClick()
{
    // A second click during a save, or a save attempted while a file is still being read, is
    // ignored.
    if (Ocupado())
        return;
    if (FFileStrm.isEmpty()) {
        ShowMessageDialog(QStringLiteral("Escolha ou grave o arquivo do anexo antes de salvar."), mtWarning, mbOK);
        return;
    }
    // Everything the worker needs is copied now, so it reads no widget.
    const QString ordem = FOrdemUUID;
    const QString tipo = TipoSelecionado();
    const QString descricao = mm_Descricao->toPlainText();
    const QByteArray arquivo = FFileStrm;
    // Disabled for the length of the task; it is enabled again only outside the details mode.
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
            // After a successful save the temporary recording is deleted, and the screen closes
            // with OK.
            if (QFileInfo::exists(FTempAudioPath))
                QFile::remove(FTempAudioPath);
            setModalResult(mrOk);
        });
}

void TFrmGerenciarOrdemAnexo::AudioFechado(const QString& NomeArquivo)
{
    // In the details mode the recording is the whole view, so closing the player closes the screen
    // with OK.
    if (FAcao == 0) {
        setModalResult(mrOk);
        return;
    }
    // If no file exists at the reported name, nothing was recorded and the buffer is left
    // unchanged.
    FTempAudioPath = NomeArquivo;
    if (!QFileInfo::exists(FTempAudioPath))
        return;
    const QString recusa = AcimaDoLimite(QFileInfo(FTempAudioPath).size(), QStringLiteral("A gravação"),
                                         QStringLiteral("Grave um áudio mais curto."));
    // An oversized recording is warned about and does not replace the buffer.
    if (!recusa.isEmpty()) {
        ShowMessageDialog(recusa, mtWarning, mbOK);
        return;
    }
    // A recording just made becomes the attachment to save.
    QByteArray bytes;
    QString erro;
    if (LerArquivo(FTempAudioPath, bytes, erro))
        FFileStrm = bytes;
    else
        ShowMessageDialog(QStringLiteral("Erro ao carregar áudio: ") + erro, mtError, mbOK);
}

void TFrmGerenciarOrdemAnexo::CarregarAnexo()
{
    const QString item = FItemUUID;
    const QString ordem = FOrdemUUID;
    const QString audio = FTempAudioPath;
    // The kind is found only by the worker, so it is shared through a pointer that the done
    // callback reads after the worker has finished.
    auto tipo = std::make_shared<QString>();
    Trabalhar(
        kCarregando,
        [item, ordem, audio, tipo] {
            TConteudoAnexo conteudo;
            QDateTime criado;
            // An item that is not found leaves the kind empty, so AnexoCarregado does nothing.
            if (!TOrdemServicoIAnexosController::GetItem(item, ordem, *tipo, conteudo.descricao, criado)) {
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
    mm_Descricao->setPlainText(conteudo.descricao);
    if (tipo == QLatin1String("foto")) {
        // A change of index runs cbbxTipoArquivoChange, which shows that kind's view; the picker
        // stays disabled because the mode is 0. A photo keeps index 0 from the constructor, so no
        // change occurs for it.
        cbbxTipoArquivo->setCurrentIndex(0);
        FFileStrm = conteudo.bytes;
        if (!FFileStrm.isEmpty()) {
            m_imagem = conteudo.imagem;
            img_ViewImagem->setBitmap(m_imagem);
            MostrarTamanho(conteudo);
            // Undecodable bytes still stay in the buffer; the user only gets the message.
            if (m_imagem.isNull())
                ShowMessageDialog(QStringLiteral("Erro ao carregar imagem."), mtError, mbOK);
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
    // Viewing ends with OK and a new attachment that was left ends with Cancel; the Cancel button
    // uses this too.
    setModalResult(FAcao == 0 ? mrOk : mrCancel);
}

bool TFrmGerenciarOrdemAnexo::TemAlteracoes() const
{
    // The details mode never counts as changed. A new attachment with only a typed description
    // counts, even with an empty buffer.
    return FAcao != 0 && (!FFileStrm.isEmpty() || mm_Descricao->document()->isModified());
}

void TFrmGerenciarOrdemAnexo::EscapePressed()
{
    // The guarded pointer is non-null only while the full-window viewer exists.
    if (Lyt_FundoViewImagem)
        FecharViewImagem();
    else
        Voltar();
}

void TFrmGerenciarOrdemAnexo::Voltar()
{
    // A save or a file being read ends first: its outcome must reach the user.
    if (Ocupado())
        return;
    if (TemAlteracoes())
        PerguntarDescarte(this, [this] { FecharConformeAcao(); });
    else
        FecharConformeAcao();
}

void TFrmGerenciarOrdemAnexo::Trabalhar(const QString& status, std::function<TConteudoAnexo()> work,
                                        std::function<void(const TConteudoAnexo&)> done)
{
    // The counter goes up before the task starts and down before done runs, so done already sees
    // the screen as idle when no other task is running.
    ++m_tarefas;
    RunWithLoading<TConteudoAnexo>(this, status, std::move(work), [this, done](TConteudoAnexo resultado) {
        --m_tarefas;
        done(resultado);
        // Example: the window is closed during a save, closeEvent sets the flag, done sets mrOk,
        // and then this close runs.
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
    // A close asked for while a task runs is refused for now and remembered in m_fecharAoTerminar.
    if (Ocupado()) {
        m_fecharAoTerminar = true;
        event->ignore();
        return;
    }
    TTvkForm::closeEvent(event);
}

bool TFrmGerenciarOrdemAnexo::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the picture opens the full-window viewer and is consumed there.
    if (watched == img_ViewImagem && event->type() == QEvent::MouseButtonDblClick) {
        img_ViewImagemDblClick();
        return true;
    }
    return TTvkForm::eventFilter(watched, event);
}

void TFrmGerenciarOrdemAnexo::img_ViewImagemDblClick()
{
    // Nothing happens when there is no picture or the viewer is already open.
    if (m_imagem.isNull() || Lyt_FundoViewImagem)
        return;
    // A half-opaque layer dims the form, and the viewer layer is raised above it, so it is the top
    // child.
    rct_FundoViewImagem = new TTvkRectangle(this, kCorCabecalho);
    rct_FundoViewImagem->setObjectName(QStringLiteral("rct_FundoViewImagem"));
    rct_FundoViewImagem->setOpacity(0.5);
    FillParent(rct_FundoViewImagem);
    rct_FundoViewImagem->show();
    rct_FundoViewImagem->raise();

    Lyt_FundoViewImagem = new QWidget(this);
    Lyt_FundoViewImagem->setObjectName(QStringLiteral("Lyt_FundoViewImagem"));
    // Mouse events on the viewer do not propagate to the form underneath.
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
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setFont(AppFont(20, QFont::Bold));
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setStyleSheet(QStringLiteral("color: #FDF63A; background: transparent;"));
    rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The caption is wider than the 60 × 20 button; the button grows leftwards to hold it whole.
    const QSize texto = rotulo->sizeHint();
    // Example: a caption 92 px wide makes the button 100 px wide, with its left edge 115 px from
    // the layer's right edge.
    const QSize tamanho(std::max(60, texto.width() + 8), std::max(20, texto.height()));
    fechar->setGeometry(Lyt_FundoViewImagem->width() - 15 - tamanho.width(), 5, tamanho.width(), tamanho.height());
    rotulo->setGeometry(fechar->rect());
    connect(fechar, &TTvkRectangle::clicked, this, &TFrmGerenciarOrdemAnexo::FecharViewImagem);
    Lyt_FundoViewImagem->show();
    Lyt_FundoViewImagem->raise();
}

void TFrmGerenciarOrdemAnexo::FecharViewImagem()
{
    // Each part is skipped if already gone, then hidden at once and deleted later; the guarded
    // pointers become null after deletion, and from then on Escape and a double click see the
    // viewer as closed.
    for (QWidget* parte : std::initializer_list<QWidget*>{Lyt_FundoViewImagem, rct_FundoViewImagem}) {
        if (!parte)
            continue;
        parte->lower();
        parte->hide();
        parte->deleteLater();
    }
    activateWindow();
}
