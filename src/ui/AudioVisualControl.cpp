/*
 * The voice recorder overlay. A dark backdrop slides up over the parent form, and only then do a
 * white card, a close circle and two tips appear. The card holds either a recorder (a microphone
 * button and the elapsed time) or a player (a play button and a progress bar), with an optional
 * bin. abrir picks the player when the file exists and the recorder otherwise; in read-only mode a
 * missing file throws instead. Clicks pass through RunShowingErrors to GravacaoClick, Tocar,
 * Descartar and FecharClick, which drive TAudioPlayer. While the overlay is open it filters the
 * form's events to follow resizes and the Back key.
 */
#include "ui/AudioVisualControl.h"

#include "db/Exception.h"
#include "ui/AppStyle.h"
#include "ui/AudioControl.h"
#include "ui/AudioOverlayPecas.h"
#include "ui/FloatAnimation.h"
#include "ui/FormRegistry.h"
#include "ui/HoverFade.h"
#include "ui/ShowMessage.h"
#include "ui/TvkForm.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>

#include <algorithm>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitAudioResourcesOnce()
{
    Q_INIT_RESOURCE(audio);
}

static void InitAudioResources()
{
    // Registers the audio icons once, in the same way InitTvkResources does.
    static const bool done = (InitAudioResourcesOnce(), true);
    Q_UNUSED(done);
}

using namespace audio_overlay;

namespace {

enum TIcone { icPlay, icStop, icMicrophone, icDelete, icFechar };

const QString kTextoGravar = QStringLiteral("Clique no microfone para gravar");

// A 360-pixel form, for example, gives 360*2/3+60 = 300.
int LarguraCartao(int larguraForm)
{
    return larguraForm * 2 / 3 + 60;
}

QString NaoEncontrado(const QString& nome)
{
    return QStringLiteral("Arquivo de mídia não encontrado.\r\n") + nome;
}

QString ErroAoTocar(const QString& mensagem, const QString& nome)
{
    return QStringLiteral("Erro ao dar \"Play\": ") + mensagem + QStringLiteral("\r\n\r\nArquivo: ") + nome;
}

} // namespace

TAudioVisualControl::TAudioVisualControl(QWidget* pai) : Fparent(pai ? pai : ActiveForm())
{
    InitAudioResources();
    FImgList = {QStringLiteral(":/icons/audio-play.svg"), QStringLiteral(":/icons/audio-stop.svg"),
                QStringLiteral(":/icons/audio-microfone.svg"), QStringLiteral(":/icons/audio-lixeira.svg"),
                QStringLiteral(":/icons/audio-fechar.svg")};
    // The player is given the form, so its media player lives on the form; it is then reparented
    // here, so it is deleted with this control.
    m_audio = new TAudioPlayer(Fparent);
    m_audio->setParent(this);
    connect(m_audio, &TAudioPlayer::PlaybackFailed, this, &TAudioVisualControl::FalhaAoTocar);
    Construir();
}

TAudioVisualControl::~TAudioVisualControl()
{
    // The filter is removed first, so form events during teardown no longer reach this object.
    DevolverEventosDoFormulario();
    m_audio->StopCapture();
    m_audio->Stop();
    // lyMain is a QPointer, which is null if the form has already deleted the overlay.
    delete lyMain.data();
}

void TAudioVisualControl::Construir()
{
    lyMain = new QWidget(Fparent);
    lyMain->setObjectName(QStringLiteral("lyMain"));
    // Presses on the overlay never reach the form beneath it.
    lyMain->setAttribute(Qt::WA_NoMousePropagation);
    lyMain->hide();

    rcFundo = new TTvkRectangle(lyMain, 0xFF000000);
    rcFundo->setObjectName(QStringLiteral("rcFundo"));
    rcFundo->setOpacity(0.9);
    // A click on the backdrop does the same as the close button.
    connect(rcFundo, &TTvkRectangle::clicked, this, [this] { RunShowingErrors([this] { FecharClick(); }); });
    flFundo = new TFloatAnimation(this, [this](double y) { rcFundo->move(0, int(y)); });
    flFundo->setDuration(400);
    connect(flFundo, &TFloatAnimation::Finished, this, [this] {
        // One Finished handler serves both directions: after closing it hides the overlay, and
        // after opening it shows the card, the tips and the close button above the backdrop, which
        // is now in place.
        if (!m_fundoAbrindo) {
            lyMain->hide();
            return;
        }
        rcCentro->show();
        rcCentro->raise();
        // The tips are shown here, but ConfigurarEAnexar has placed them off screen; AnimarDicas
        // slides them in.
        rcInfo->show();
        rcInfoExc->show();
        rcInfo->raise();
        rcInfoExc->raise();
        btnFechar->show();
        btnFechar->raise();
    });

    ConstruirCartao();

    btnFechar = new TTvkRectangle(lyMain, kTransparente);
    btnFechar->setObjectName(QStringLiteral("AudBtnFechar1"));
    btnFechar->resize(kCirculo, kCirculo);
    btnFechar->setCornerRadius(kCirculo / 2.0);
    btnFechar->setStroke(0xFFFFFFFF, 3);
    btnFechar->setCursor(Qt::PointingHandCursor);
    btnFechar->hide();
    Icone(btnFechar, FImgList[icFechar], kCirculo - 6);
    FadeOnHover(btnFechar);
    connect(btnFechar, &TTvkRectangle::clicked, this, [this] { RunShowingErrors([this] { FecharClick(); }); });

    rcInfo = Dica(lyMain, "rcInfo", kAzulGravando, lbInfo, QStringLiteral("CLIQUE NO BOTÃO AZUL PARA SALVAR"));
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    rcInfoExc = Dica(lyMain, "rcInfoExc", kVermelho, lbInfoExc, QStringLiteral("CLIQUE NA LIXEIRA PARA CANCELAR"));
    lbInfoExc->setObjectName(QStringLiteral("lbInfoExc"));
    rcInfo->hide();
    rcInfoExc->hide();
    // Each animation stores its tip's x offset from the card and places both tips again.
    flInfo = new TFloatAnimation(this, [this](double x) {
        m_infoX = x;
        PosicionarDicas();
    });
    flInfo->setDuration(500);
    flInfoExc = new TFloatAnimation(this, [this](double x) {
        m_infoExcX = x;
        PosicionarDicas();
    });
    flInfoExc->setDuration(500);
}

void TAudioVisualControl::ConstruirCartao()
{
    rcCentro = new TTvkRectangle(lyMain, 0xFFFFFFFF);
    rcCentro->setObjectName(QStringLiteral("rcCentro"));
    rcCentro->setCornerRadius(8);
    // This size, taken from the constant form size, lasts only until Relayout measures the real
    // parent.
    rcCentro->resize(LarguraCartao(TTvkForm::kFormSize.width()), kAlturaCartao);
    Sombra(rcCentro);
    rcCentro->hide();

    btnExclusao = Botao(rcCentro, "AudBtnExclusao1", kVermelho);
    imgExclusao = Icone(btnExclusao, FImgList[icDelete], kIcone);
    imgExclusao->setObjectName(QStringLiteral("imgExclusao"));
    lbExclusao = Rotulo(rcCentro, QStringLiteral("Excluir"), 13, kVermelho, Qt::AlignRight | Qt::AlignVCenter);
    lbExclusao->setObjectName(QStringLiteral("lbExclusao"));
    lbExclusao->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so its clicks are handled in eventFilter.
    lbExclusao->installEventFilter(this);
    connect(btnExclusao, &TTvkRectangle::clicked, this, [this] { RunShowingErrors([this] { Descartar(); }); });

    lyGravacao = new TTvkRectangle(rcCentro, kTransparente);
    lyGravacao->setObjectName(QStringLiteral("lyGravacao"));
    btnGravacao = Botao(lyGravacao, "AudBtnGravacao1", kVerdeMar);
    imgGravacao = Icone(btnGravacao, FImgList[icMicrophone], kIcone);
    imgGravacao->setObjectName(QStringLiteral("imgGravacao"));
    lbGravacao = Rotulo(lyGravacao, kTextoGravar, 13, kVerdeMar, Qt::AlignLeft | Qt::AlignVCenter);
    lbGravacao->setObjectName(QStringLiteral("lbGravacao"));
    // Clicks on the text pass through to lyGravacao's clicked signal.
    lbGravacao->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(lyGravacao, &TTvkRectangle::clicked, this, [this] { RunShowingErrors([this] { GravacaoClick(); }); });
    connect(btnGravacao, &TTvkRectangle::clicked, this, [this] { RunShowingErrors([this] { GravacaoClick(); }); });

    lyPlay = new QWidget(rcCentro);
    lyPlay->setObjectName(QStringLiteral("lyPlay"));
    btnPlay = Botao(lyPlay, "AudBtnPlay1", kVerdeMar);
    imgPlay = Icone(btnPlay, FImgList[icPlay], kIcone);
    imgPlay->setObjectName(QStringLiteral("AudImgPlay1"));
    connect(btnPlay, &TTvkRectangle::clicked, this, [this] { RunShowingErrors([this] { Tocar(); }); });
    pgPlay = new QProgressBar(lyPlay);
    pgPlay->setObjectName(QStringLiteral("pgPlay"));
    pgPlay->setTextVisible(false);
    // Starts as an empty 0..1 bar until the player sets the real range.
    pgPlay->setRange(0, 1);
    pgPlay->setValue(0);
    pgPlay->setStyleSheet(QStringLiteral("QProgressBar { background: #E4E4E4; border: none; border-radius: 5px; }"
                                         "QProgressBar::chunk { background: #2E8B57; border-radius: 5px; }"));

    // Besides hiding the bin, MostrarLixeira lays the card out.
    MostrarLixeira(false);
    lyGravacao->hide();
    lyPlay->hide();
}

void TAudioVisualControl::setNomeArquivo(const QString& nome)
{
    FnomeArquivo = nome;
    m_audio->setNomeArquivo(nome);
    // The file's folder is created now, so a recording can create the file later.
    if (!nome.trimmed().isEmpty())
        QDir().mkpath(QFileInfo(nome).absolutePath());
}

void TAudioVisualControl::SetParent(QWidget* pai)
{
    // An open overlay is closed, and the old form's events are given back, before the overlay
    // moves.
    if (lyMain && lyMain->isVisible())
        fechar();
    DevolverEventosDoFormulario();
    Fparent = pai ? pai : ActiveForm();
    if (lyMain) {
        lyMain->setParent(Fparent);
        // The overlay stays hidden under the new form until the next abrir places it.
        lyMain->hide();
    }
}

void TAudioVisualControl::abrir(const QString& arquivo)
{
    // The form's events are taken before anything can throw; on the read-only branch, fechar gives
    // them back before the throw.
    TomarEventosDoFormulario();
    if (!arquivo.isEmpty())
        setNomeArquivo(arquivo);
    MostrarLixeira(false);
    lyGravacao->hide();
    lyPlay->hide();

    // With an existing file the player is shown, the bin only when editing is allowed, and
    // playback starts at once.
    if (!FnomeArquivo.trimmed().isEmpty() && QFileInfo::exists(FnomeArquivo)) {
        ++countExibition;
        ConfigurarEAnexar();
        lyPlay->show();
        MostrarLixeira(!FSomenteLeitura);
        pgPlay->setValue(0);
        Tocar();
    } else if (FSomenteLeitura) {
        fechar();
        throw Exception(NaoEncontrado(FnomeArquivo));
    } else {
        // The recorder is prepared before ConfigurarEAnexar shows the overlay.
        MostrarGravador();
        ++countExibition;
        ConfigurarEAnexar();
    }
}

// Plays without opening the overlay or taking the form's events; the hidden bar still follows the
// position.
void TAudioVisualControl::ouvir(const QString& arquivo)
{
    if (!arquivo.isEmpty())
        setNomeArquivo(arquivo);
    if (FnomeArquivo.trimmed().isEmpty() || !QFileInfo::exists(FnomeArquivo))
        throw Exception(NaoEncontrado(FnomeArquivo));
    ++countExibition;
    pgPlay->setValue(0);
    Tocar();
}

void TAudioVisualControl::fechar()
{
    DevolverEventosDoFormulario();
    rcCentro->hide();
    rcInfo->hide();
    rcInfoExc->hide();
    btnFechar->hide();
    AnimarFundo(false);
}

void TAudioVisualControl::ConfigurarEAnexar()
{
    if (!Fparent || !lyMain)
        return;
    const int w = Fparent->width();
    const int h = Fparent->height();
    lyMain->setGeometry(0, 0, w, h);
    // The backdrop starts 20 pixels below the form and slides up from there.
    rcFundo->setGeometry(0, h + 20, w, h);
    rcCentro->hide();
    rcInfo->hide();
    rcInfoExc->hide();
    btnFechar->hide();
    // Both tips start off screen: the blue one beyond the right edge, the red one beyond the left.
    m_infoX = w + 20;
    m_infoExcX = -(w + 30);
    Relayout();
    lyMain->show();
    lyMain->raise();
    AnimarFundo(true);
}

void TAudioVisualControl::Relayout()
{
    if (!Fparent || !lyMain)
        return;
    const int w = Fparent->width();
    const int h = Fparent->height();
    lyMain->setGeometry(0, 0, w, h);
    rcFundo->resize(w, h);
    const int largura = LarguraCartao(w);
    // Centres the card: a 360x640 form gives a 300x50 card at (30, 295).
    rcCentro->setGeometry((w - largura) / 2, (h - kAlturaCartao) / 2, largura, kAlturaCartao);
    // The close circle is centred horizontally, 30 pixels from the top.
    btnFechar->move(w / 2 - kCirculo / 2, 30);
    // A tip waiting off screen waits beyond the new edge; a red tip in place stays at the card's right.
    if (m_infoX != 0)
        m_infoX = w + 20;
    if (m_infoExcX >= 0)
        m_infoExcX = largura - kDicaLargura;
    LayoutCartao();
    PosicionarDicas();
}

void TAudioVisualControl::LayoutCartao()
{
    // Lays the card out from the right: the bin button sits 6 pixels from the edge, then a 4-pixel
    // gap and a 56-pixel label, and the recorder or player gets the rest. A 300-pixel card with
    // the bin puts the button at 256 and the label at 196..252, which leaves 196; without the bin
    // it leaves 300.
    const int w = rcCentro->width();
    const int h = rcCentro->height();
    int direita = w;
    if (!btnExclusao->isHidden()) {
        btnExclusao->setGeometry(w - 6 - kBotao, 6, kBotao, kBotao);
        direita = btnExclusao->x() - 4;
    }
    if (!lbExclusao->isHidden()) {
        lbExclusao->setGeometry(direita - kLixeiraLabel, 0, kLixeiraLabel, h);
        direita -= kLixeiraLabel;
    }
    lyGravacao->setGeometry(0, 0, direita, h);
    btnGravacao->move(6, 6);
    const int texto = 6 + kBotao + 2;
    lbGravacao->setGeometry(texto, 0, std::max(0, direita - texto), h);

    lyPlay->setGeometry(4, 0, std::max(0, direita - 4), h);
    btnPlay->move(6, 6);
    const int barraX = 6 + kBotao + 2 + 4;
    const int barraMax = lyPlay->width() - barraX - 4;
    // The bar starts 50 pixels in. With the bin, the player is 192 wide: the limit is 192-50-4 =
    // 138, the other term 192-38-8 = 146, so the bar is 138. In read-only mode without the bin,
    // the player is 296 wide and the bar is min(296-38-25, 242) = 233.
    const int barra = std::min(lyPlay->width() - kBotao - (FSomenteLeitura ? 25 : 8), barraMax);
    pgPlay->setGeometry(barraX, (h - kAlturaProgresso) / 2, std::max(0, barra), kAlturaProgresso);
}

void TAudioVisualControl::PosicionarDicas()
{
    // The tips belong to the card but lie outside it, so they are placed in the overlay itself.
    const QPoint cartao = rcCentro->pos();
    // The blue tip lies 40 pixels above the card; the red tip lies 20 pixels below the card's
    // bottom edge.
    rcInfo->move(cartao.x() + int(m_infoX), cartao.y() - 40);
    rcInfoExc->move(cartao.x() + int(m_infoExcX), cartao.y() + rcCentro->height() - 20 + 40);
}

void TAudioVisualControl::AnimarFundo(bool abrindo)
{
    if (!Fparent || !lyMain)
        return;
    // Opening slides from just below the overlay up to 0; closing slides from the backdrop's
    // current y, so closing halfway through opening starts where the backdrop is.
    const double fora = lyMain->height() + 20;
    m_fundoAbrindo = abrindo;
    flFundo->setRange(abrindo ? fora : rcFundo->y(), abrindo ? 0 : fora);
    flFundo->Start();
}

void TAudioVisualControl::AnimarDicas(bool entrando)
{
    const double w = lyMain->width();
    const double emPosicao = rcCentro->width() - kDicaLargura;
    if (entrando) {
        // Entering animates only a tip that is not yet in place: the blue one from the right to 0,
        // the red one from the left to where its right edge meets the card's.
        if (m_infoX != 0) {
            flInfo->setRange(w + 20, 0);
            flInfo->Start();
        }
        if (m_infoExcX < 0) {
            flInfoExc->setRange(-(w + 20), emPosicao);
            flInfoExc->Start();
        }
        return;
    }
    // Leaving always starts from each tip's current position and ends off screen.
    flInfo->setRange(m_infoX, w + 20);
    flInfo->Start();
    flInfoExc->setRange(m_infoExcX, -(w + 20));
    flInfoExc->Start();
}

void TAudioVisualControl::MostrarLixeira(bool mostrar)
{
    btnExclusao->setVisible(mostrar);
    lbExclusao->setVisible(mostrar);
    LayoutCartao();
}

void TAudioVisualControl::AparenciaGravando()
{
    imgGravacao->setSvg(FImgList[icStop]);
    btnGravacao->setFill(kAzulGravando);
    Colorir(lbGravacao, kAzulGravando);
    AnimarDicas(true);
}

void TAudioVisualControl::AparenciaPronta()
{
    imgGravacao->setSvg(FImgList[icMicrophone]);
    btnGravacao->setFill(kVerdeMar);
    Colorir(lbGravacao, kVerdeMar);
    AnimarDicas(false);
}

void TAudioVisualControl::MostrarGravador()
{
    lyPlay->hide();
    lyGravacao->show();
    lbGravacao->setText(kTextoGravar);
    btnGravacao->setFill(kVerdeMar);
    imgGravacao->setSvg(FImgList[icMicrophone]);
    Colorir(lbGravacao, kVerdeMar);
    LayoutCartao();
}

void TAudioVisualControl::GravacaoClick()
{
    // The button's fill holds the state: green means idle, so a click records; blue means
    // recording, so a click stops and plays back.
    if (btnGravacao->fill() == kVerdeMar) {
        // The previous file under this name is removed or moved aside before recording over it.
        PrepararArquivo();
        if (!FnomeArquivo.trimmed().isEmpty())
            QDir().mkpath(QFileInfo(FnomeArquivo).absolutePath());
        m_audio->StartCapture(lbGravacao);
        // The player may have chosen a temporary name when none was set, so that name is taken
        // back.
        FnomeArquivo = m_audio->NomeArquivo();
        AparenciaGravando();
    } else {
        pgPlay->setValue(0);
        lyGravacao->hide();
        lyPlay->show();
        AparenciaPronta();
        m_audio->StopCapture();
        Tocar();
    }
    // The bin appears after both starting and stopping when editing is allowed.
    if (!FSomenteLeitura)
        MostrarLixeira(true);
}

void TAudioVisualControl::Descartar()
{
    // Whether the recorder or the player is showing decides what to stop.
    if (!lyGravacao->isHidden())
        m_audio->StopCapture();
    else
        m_audio->Stop();
    // The file goes, the recorder returns without the bin, and the tips slide away.
    PrepararArquivo();
    MostrarGravador();
    MostrarLixeira(false);
    AparenciaPronta();
}

void TAudioVisualControl::PrepararArquivo()
{
    if (FnomeArquivo.trimmed().isEmpty() || !QFileInfo::exists(FnomeArquivo))
        return;
    if (QFile::remove(FnomeArquivo))
        return;
    // A file still held by the system cannot be deleted: move it aside so the name is free.
    const QFileInfo info(FnomeArquivo);
    const QString antigo = info.dir().filePath(QStringLiteral("OLD_") + info.fileName());
    QFile::remove(antigo);
    // "a/voz.wav", for example, is kept as "a/OLD_voz.wav"; an older copy is removed first because
    // QFile::rename does not overwrite.
    QFile::rename(FnomeArquivo, antigo);
}

void TAudioVisualControl::Tocar()
{
    if (!FnomeArquivo.trimmed().isEmpty() && QFileInfo::exists(FnomeArquivo)) {
        try {
            m_audio->setNomeArquivo(FnomeArquivo);
            m_audio->Play(pgPlay);
        } catch (const Exception& e) {
            // The player's message is wrapped with the "Play" prefix and the file name.
            throw Exception(ErroAoTocar(e.message(), FnomeArquivo));
        }
    } else if (FSomenteLeitura) {
        // In read-only mode with no file, the recorder is reset and the user is told; when editing
        // is allowed nothing happens.
        Descartar();
        ShowMessage(QStringLiteral("Nenhum áudio encontrado."));
    }
}

void TAudioVisualControl::FalhaAoTocar(const QString& mensagem)
{
    // Failures found after Play returned have no caller left to catch them, so they are shown as a
    // message.
    ShowMessage(ErroAoTocar(mensagem, m_audio->NomeArquivo()));
}

void TAudioVisualControl::FecharClick()
{
    if (!lyGravacao->isHidden()) {
        // Closing ends a recording; in read-only mode the recording is also discarded.
        m_audio->StopCapture();
        if (FSomenteLeitura)
            Descartar();
    } else if (!lyPlay->isHidden()) {
        m_audio->Stop();
    }
    fechar();
    // FOnclosed receives the player's file name, which may be a temporary name chosen for a
    // recording.
    if (FOnclosed)
        FOnclosed(this, m_audio->NomeArquivo());
}

void TAudioVisualControl::VoltarPressionado()
{
    // Back hides the overlay without reporting a file; a microphone left recording behind a
    // closed overlay would go on unseen, so recording and playback end here.
    m_audio->StopCapture();
    m_audio->Stop();
    if (!lyGravacao->isHidden())
        AparenciaPronta();
    fechar();
}

void TAudioVisualControl::TomarEventosDoFormulario()
{
    // Nothing changes when this form is already filtered or there is none; otherwise the previous
    // form is released first, so only one form is filtered at a time.
    if (m_formularioTomado == Fparent || !Fparent)
        return;
    DevolverEventosDoFormulario();
    Fparent->installEventFilter(this);
    m_formularioTomado = Fparent;
}

void TAudioVisualControl::DevolverEventosDoFormulario()
{
    if (m_formularioTomado)
        m_formularioTomado->removeEventFilter(this);
    m_formularioTomado = nullptr;
}

bool TAudioVisualControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_formularioTomado) {
        if (event->type() == QEvent::Resize)
            Relayout();
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Back) {
            VoltarPressionado();
            // Back is consumed, so the form does not act on it as well.
            return true;
        }
    } else if (watched == lbExclusao) {
        // The press is swallowed; only a left-button release inside the label acts, so moving off
        // the label before releasing cancels, as on a button.
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && lbExclusao->rect().contains(mouse->position().toPoint()))
                RunShowingErrors([this] { Descartar(); });
            return true;
        }
    }
    // Every other event goes on as usual.
    return QObject::eventFilter(watched, event);
}
