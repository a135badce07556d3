/*
 * Records the default microphone into a WAV file and plays a file back through a QMediaPlayer.
 * While recording, each readyRead block of the QAudioSource goes straight into a TWavFile, and a
 * timer moves a hh:mm:ss label on once a second. PararCaptura writes the last block, then stops
 * and deletes the source and the file. Play sets the player's source and starts it; the duration
 * and position signals drive the progress bar, and player errors come out as PlaybackFailed.
 * Starting a recording stops playback and starting playback stops a recording, so only one runs at
 * a time.
 */
#include "ui/AudioControl.h"

#include "common/TemporarioPrivado.h"
#include "db/Exception.h"
#include "ui/FormRegistry.h"
#include "ui/TvkForm.h"
#include "ui/WavFile.h"

#include <QAudioOutput>
#include <QAudioSource>
#include <QFileInfo>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QProgressBar>
#include <QTime>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kPrimeiroTique = 850;
constexpr int kTique = 995;
const QString kFormatoTempo = QStringLiteral("hh:mm:ss");

// Gives the reason text for CapturaNegada; NoError gives an empty string.
QString MotivoCaptura(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("o dispositivo não pôde ser aberto");
    case QAudio::IOError:
        return QStringLiteral("falha de leitura do dispositivo");
    case QAudio::UnderrunError:
        return QStringLiteral("o dispositivo deixou de enviar dados");
    case QAudio::FatalError:
        return QStringLiteral("o dispositivo não está disponível");
    case QAudio::NoError:
        break;
    }
    return {};
}

// A bar whose range is empty shows a busy animation instead of a position.
int BarMaximum(qint64 duracao)
{
    // A duration not yet known (0) gives a range of 0..1, so the bar shows as empty at value 0
    // rather than animating.
    return int(std::max<qint64>(1, duracao));
}

Exception CapturaNegada(const QString& motivo)
{
    return Exception(QStringLiteral("Captura de Áudio: Operação não liberada para este dispositivo.\r\nMotivo: ") +
                     motivo);
}

} // namespace

TAudioPlayer::TAudioPlayer(QWidget* pai) : FPai(pai ? pai : ActiveForm())
{
    // The player belongs to the form when there is one, and to this object otherwise; the
    // destructor deletes it through the QPointer, which is null if the form has already deleted
    // it.
    FMediaPlayer = new QMediaPlayer(FPai ? static_cast<QObject*>(FPai) : this);
    FMediaPlayer->setAudioOutput(new QAudioOutput(FMediaPlayer));
    connect(FMediaPlayer, &QMediaPlayer::durationChanged, this, [this](qint64 duracao) {
        if (fProgressBar)
            fProgressBar->setRange(0, BarMaximum(duracao));
    });
    connect(FMediaPlayer, &QMediaPlayer::positionChanged, this, [this](qint64 posicao) {
        // Positions that arrive outside PlayingState are ignored, so the bar keeps its last value.
        if (fProgressBar && Playing())
            fProgressBar->setValue(int(posicao));
    });
    connect(FMediaPlayer, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& texto) {
        // An empty error text is replaced, so PlaybackFailed never carries an empty message.
        emit PlaybackFailed(texto.isEmpty() ? QStringLiteral("formato de mídia não suportado") : texto);
    });
    FMicrophone = QMediaDevices::defaultAudioInput();

    m_relogio.setSingleShot(false);
    connect(&m_relogio, &QTimer::timeout, this, &TAudioPlayer::TickTempo);
}

TAudioPlayer::~TAudioPlayer()
{
    Stop();
    StopCapture();
    delete FMediaPlayer.data();
}

void TAudioPlayer::StartCapture(QLabel* tempoGravacao)
{
    if (Playing())
        Stop();
    // A recording already running is finished and its file closed before a new one starts.
    StopCapture();

    lbTimeTemp = tempoGravacao;
    // The default input is read again on each start, so a microphone plugged in after construction
    // is used.
    FMicrophone = QMediaDevices::defaultAudioInput();
    if (FMicrophone.isNull())
        throw Exception(QStringLiteral("Desculpe, microfone inválido!"));
    // A blank name gets a private temporary file; the name is kept, so a later Play finds the
    // recording.
    if (FNomeArquivo.trimmed().isEmpty())
        FNomeArquivo = ArquivoTemporarioPrivado(QStringLiteral("gravacao.wav"));

    const QAudioFormat formato = TWavFile::Formato();
    // The format is checked before the file is created, so an unsupported microphone leaves no
    // file behind.
    if (!FMicrophone.isFormatSupported(formato))
        throw CapturaNegada(QStringLiteral("o microfone não grava áudio mono de 16 bits a 44,1 kHz"));
    m_arquivo = new TWavFile(this);
    if (!m_arquivo->Criar(FNomeArquivo)) {
        // The reason is read before PararCaptura deletes the file object that holds it.
        const QString motivo = m_arquivo->errorString();
        PararCaptura();
        throw CapturaNegada(motivo);
    }
    m_captura = new QAudioSource(FMicrophone, formato, this);
    // Small blocks, read as soon as they arrive: stopping then loses at most a tenth of a second.
    m_captura->setBufferSize(formato.bytesForDuration(100000));
    m_entrada = m_captura->start();
    if (m_entrada)
        connect(m_entrada, &QIODevice::readyRead, this, &TAudioPlayer::GravarDisponivel);
    // A failed start gives either a null device or an error state; both undo everything and raise
    // with the reason.
    if (!m_entrada || m_captura->error() != QAudio::NoError) {
        const QString motivo = MotivoCaptura(m_captura->error());
        PararCaptura();
        throw CapturaNegada(motivo);
    }
    // A device lost mid-recording ends the recording; what was captured stays in the file.
    connect(m_captura, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        // Only a stop with an error ends the recording here; PararCaptura disconnects this signal
        // before its own stop, so it does not come back in.
        if (state == QAudio::StoppedState && m_captura && m_captura->error() != QAudio::NoError)
            StopCapture();
    });

    if (lbTimeTemp) {
        lbTimeTemp->setText(QStringLiteral("00:00:00"));
        // The label and the timer are used only when a label was given.
        m_relogio.start(kPrimeiroTique);
    }
}

bool TAudioPlayer::StopCapture()
{
    // Returns false when nothing is recording, so callers can call it at any time.
    if (!m_captura)
        return false;
    PararCaptura();
    return true;
}

void TAudioPlayer::PararCaptura()
{
    m_relogio.stop();
    if (m_captura) {
        // Disconnecting first keeps readyRead and stateChanged from reaching this object during
        // the stop; the read that follows stores what is still buffered before stop drops it.
        m_captura->disconnect(this);
        GravarDisponivel();
        m_captura->stop();
        // The device belongs to the source, so the pointer is cleared before the source is
        // deleted.
        m_entrada = nullptr;
        delete m_captura;
        m_captura = nullptr;
    }
    if (m_arquivo) {
        m_arquivo->close();
        delete m_arquivo;
        m_arquivo = nullptr;
    }
}

void TAudioPlayer::GravarDisponivel()
{
    // readAll takes everything buffered so far; nothing is written once either side is gone.
    if (m_entrada && m_arquivo)
        m_arquivo->write(m_entrada->readAll());
}

void TAudioPlayer::TickTempo()
{
    // The timer stops itself when the recording has ended or the label has been destroyed (the
    // QPointer is then null).
    if (!Capturing() || !lbTimeTemp) {
        m_relogio.stop();
        return;
    }
    // The first tick comes after kPrimeiroTique ms; from here on the timer runs every kTique ms.
    m_relogio.setInterval(kTique);
    const QTime atual = QTime::fromString(lbTimeTemp->text(), kFormatoTempo);
    // The label's own text is the count: "00:00:59" becomes "00:01:00", and text that does not
    // parse starts again at "00:00:01".
    lbTimeTemp->setText((atual.isValid() ? atual : QTime(0, 0)).addSecs(1).toString(kFormatoTempo));
}

void TAudioPlayer::Play(QProgressBar* progresso)
{
    // A missing file clears the bar, so position signals no longer move a bar given by an earlier
    // call.
    if (FNomeArquivo.trimmed().isEmpty() || !QFileInfo::exists(FNomeArquivo)) {
        fProgressBar = nullptr;
        throw Exception(QStringLiteral("Arquivo não encontrado...\r\n") + FNomeArquivo);
    }
    fProgressBar = progresso;
    StopCapture();
    if (Playing())
        Stop();

    // Forgetting the source first makes the player read the file again: a new recording may
    // have replaced it under the same name.
    FMediaPlayer->setSource(QUrl());
    FMediaPlayer->setSource(QUrl::fromLocalFile(QFileInfo(FNomeArquivo).absoluteFilePath()));
    if (fProgressBar) {
        // If the duration is still unknown (0), the range is 0..1 until durationChanged sets the
        // real one.
        fProgressBar->setRange(0, BarMaximum(FMediaPlayer->duration()));
        fProgressBar->setValue(0);
    }
    FMediaPlayer->play();
}

void TAudioPlayer::Stop()
{
    // The player may already have been deleted with its form, so the pointer is checked first.
    if (FMediaPlayer && Playing())
        FMediaPlayer->stop();
}

bool TAudioPlayer::Playing() const
{
    return FMediaPlayer && FMediaPlayer->playbackState() == QMediaPlayer::PlayingState;
}
