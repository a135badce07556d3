#pragma once

#include <QAudioSink>
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

class QWidget;

// What a WAV file says about itself and its samples.
struct TWavInfo {
    bool valido = false; // RIFF/WAVE header, PCM format chunk and a data chunk that fits the file
    int canais = 0;
    int taxa = 0;
    int bits = 0;
    double segundos = 0;              // length of the data chunk in seconds
    double rms = 0;                   // loudness of the 16-bit samples, 0 to 32767
    double cruzamentosPorSegundo = 0; // zero crossings per second over the middle of the file
};

TWavInfo LerWav(const QString& fileName);

// A 440 Hz tone played on the machine's default output for as long as the object lives. With the
// test sound server, the default microphone hears it.
class TTomDeTeste {
public:
    TTomDeTeste();
    ~TTomDeTeste();
    bool Tocando() const;

private:
    std::unique_ptr<QIODevice> m_gerador;
    std::unique_ptr<QAudioSink> m_saida;
};

// True when the machine has a default microphone; otherwise adds a failure that says how to get one.
bool ExigirMicrofone();

// The open plain message box's text, or an empty string; closes the box when asked to.
QString TextoDaMensagem(bool fechar = true);
