#pragma once

#include <QAudioDevice>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QAudioSource;
class QLabel;
class QMediaPlayer;
class QProgressBar;
class QWidget;
class TWavFile;

// The voice engine of the audio control: records the default microphone into a WAV file and
// plays a file back, following it on a progress bar. Errors meant for the user are raised as
// Exception with their exact text.
class TAudioPlayer : public QObject {
    Q_OBJECT
public:
    // pai: the form that owns the media player; the active form when none is given.
    explicit TAudioPlayer(QWidget* pai = nullptr);
    ~TAudioPlayer() override;

    QString NomeArquivo() const { return FNomeArquivo; }
    void setNomeArquivo(const QString& nome) { FNomeArquivo = nome; }

    // Records into NomeArquivo (a new file of the process's private temporary folder when blank);
    // the label, when given, counts the elapsed time.
    void StartCapture(QLabel* tempoGravacao);
    // True when a running recording was stopped. Never raises.
    bool StopCapture();
    // Plays NomeArquivo from the start; the bar, when given, follows the position.
    void Play(QProgressBar* progresso);
    // Stops playback. Never raises.
    void Stop();

    bool Capturing() const { return m_captura != nullptr; }
    bool Playing() const;

signals:
    // The media could not be played (unreadable or corrupt file); found after Play returned.
    void PlaybackFailed(const QString& message);

private:
    void TickTempo();
    void GravarDisponivel();
    void PararCaptura();

    QWidget* FPai;
    QPointer<QLabel> lbTimeTemp;
    QPointer<QProgressBar> fProgressBar;
    QAudioDevice FMicrophone;
    QPointer<QMediaPlayer> FMediaPlayer;
    QString FNomeArquivo;

    QAudioSource* m_captura = nullptr;
    QIODevice* m_entrada = nullptr; // the microphone's samples, owned by m_captura
    TWavFile* m_arquivo = nullptr;
    QTimer m_relogio;
};
