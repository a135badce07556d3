#pragma once

#include <QAudioFormat>
#include <QFile>
#include <QIODevice>

// A WAV file being written: a RIFF header for 16-bit PCM followed by the samples pushed into it.
// The header's sizes are written when the file is opened and corrected on every write, so a
// recording cut short by a crash is still a playable file up to its last chunk.
class TWavFile : public QIODevice {
    Q_OBJECT
public:
    explicit TWavFile(QObject* parent = nullptr);
    ~TWavFile() override;

    // The only format this file writes: mono 16-bit PCM at 44.1 kHz.
    static QAudioFormat Formato();

    // Creates or truncates the file; false with errorString() set when it cannot be written.
    bool Criar(const QString& fileName);
    void close() override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool GravarTamanhos();

    QFile m_file;
    quint32 m_dataBytes = 0;
};
