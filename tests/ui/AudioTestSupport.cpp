/*
 * Support for the audio UI tests. It provides a WAV reader that checks the header and measures
 * loudness and zero crossings, and a test tone that plays a generated sine on the default output
 * for as long as it lives. It also provides a microphone check and a reader of the open message
 * box. The sink pulls samples from the generator as it plays. The measurements let a test tell
 * that the tone was recorded: a sine crosses zero twice per period.
 */
#include "AudioTestSupport.h"

#include "GuiTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMediaDevices>
#include <QMessageBox>
#include <QWidget>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace {

constexpr int kTaxa = 44100;
constexpr double kFrequencia = 440.0;

// An endless sine wave, mono 16-bit.
class TGeradorSeno : public QIODevice {
public:
    // The device is opened on construction so the sink can read from it as soon as it starts.
    TGeradorSeno() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // The device always reports data available, so the sink never reaches an end.
    qint64 bytesAvailable() const override { return 1 << 16; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // maxSize is rounded down to whole 16-bit samples. m_n keeps counting across reads, so the
        // wave continues without a jump. Half amplitude gives a peak of 16383.
        const qint64 amostras = maxSize / 2;
        for (qint64 i = 0; i < amostras; ++i) {
            const double v = 0.5 * std::sin(2 * std::numbers::pi * kFrequencia * double(m_n++) / kTaxa);
            qToLittleEndian(qint16(v * 32767), data + 2 * i);
        }
        return amostras * 2;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_n = 0;
};

} // namespace

TWavInfo LerWav(const QString& fileName)
{
    TWavInfo info;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray bytes = file.readAll();
    // 44 bytes is the fixed header this reader accepts, and the format chunk must follow the RIFF
    // header directly at byte 12.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt ")
        return info;
    const char* d = bytes.constData();
    // The RIFF size must equal the file size minus 8, format tag 1 is PCM, and the data chunk must
    // start at byte 36, so any extra chunk rejects the file.
    if (qFromLittleEndian<quint32>(d + 4) != quint32(bytes.size() - 8) || qFromLittleEndian<quint16>(d + 20) != 1 ||
        bytes.mid(36, 4) != "data")
        return info;
    info.canais = qFromLittleEndian<quint16>(d + 22);
    info.taxa = int(qFromLittleEndian<quint32>(d + 24));
    info.bits = qFromLittleEndian<quint16>(d + 34);
    const quint32 dados = qFromLittleEndian<quint32>(d + 40);
    // The data length must run exactly to the end of the file. Any other sample width is rejected,
    // even though the header was read.
    if (dados != quint32(bytes.size() - 44) || info.bits != 16 || info.canais < 1 || info.taxa <= 0)
        return info;
    info.valido = true;
    // A frame holds one sample per channel. For example, 88200 data bytes in mono make 44100
    // frames, which is one second at 44100 Hz.
    const qint64 quadros = dados / (2 * info.canais);
    info.segundos = double(quadros) / info.taxa;
    if (quadros == 0)
        return info;

    double soma = 0;
    for (qint64 i = 0; i < quadros; ++i) {
        // Only the first channel of each frame is measured.
        const double v = qFromLittleEndian<qint16>(d + 44 + 2 * info.canais * i);
        soma += v * v;
    }
    info.rms = std::sqrt(soma / double(quadros));

    // The first and last quarter may hold the silence before the tone reached the microphone.
    const qint64 ini = quadros / 4;
    // For example, 1000 frames are measured from frame 250 up to frame 749.
    const qint64 fim = quadros - quadros / 4;
    int cruzamentos = 0;
    for (qint64 i = ini + 1; i < fim; ++i) {
        const qint16 a = qFromLittleEndian<qint16>(d + 44 + 2 * info.canais * (i - 1));
        const qint16 b = qFromLittleEndian<qint16>(d + 44 + 2 * info.canais * i);
        cruzamentos += (a < 0) != (b < 0) ? 1 : 0;
    }
    // For example, a clean 440 Hz tone gives about 880 crossings per second. A file too short for
    // a middle gives 0.
    info.cruzamentosPorSegundo = fim > ini ? cruzamentos * double(info.taxa) / double(fim - ini) : 0;
    return info;
}

TTomDeTeste::TTomDeTeste() : m_gerador(std::make_unique<TGeradorSeno>())
{
    QAudioFormat formato;
    formato.setSampleRate(kTaxa);
    formato.setChannelCount(1);
    formato.setSampleFormat(QAudioFormat::Int16);
    // Mono 16-bit at kTaxa matches what the generator writes, so the samples play at 440 Hz.
    m_saida = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), formato);
    m_saida->start(m_gerador.get());
}

TTomDeTeste::~TTomDeTeste()
{
    // m_saida is declared after m_gerador, so it is destroyed first and never reads from a
    // destroyed generator.
    m_saida->stop();
}

bool TTomDeTeste::Tocando() const
{
    // The sink turns active only once it is actually pulling audio, so tests wait for this before
    // recording.
    return m_saida->state() == QAudio::ActiveState;
}

bool ExigirMicrofone()
{
    if (!QMediaDevices::defaultAudioInput().isNull())
        return true;
    ADD_FAILURE() << "No default microphone: start the test sound server with `bash scripts/pulseaudio.sh start` "
                     "and export what `bash scripts/pulseaudio.sh env` prints.";
    return false;
}

QString TextoDaMensagem(bool fechar)
{
    // Only the first visible QMessageBox among the top-level widgets is read. done(Ok) closes it
    // as if Ok were pressed.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible()) {
            const QString texto = box->text();
            if (fechar)
                box->done(QMessageBox::Ok);
            return texto;
        }
    }
    return {};
}
