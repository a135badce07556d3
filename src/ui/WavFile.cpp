/*
 * Writes a 44-byte WAV header followed by raw samples to a QFile, behind a write-only, sequential
 * QIODevice. Criar truncates the file and writes a header with zero data bytes. Each writeData
 * call seeks past the data already written, appends there, and then rewrites the whole header with
 * the new byte count. close closes the device first, then flushes and closes the file; reading
 * always fails.
 */
#include "ui/WavFile.h"

#include <QtEndian>

#include <array>
#include <limits>

namespace {

constexpr int kHeaderSize = 44;
constexpr quint16 kPcm = 1;

void PutU32(char* at, quint32 value)
{
    qToLittleEndian(value, at);
}

void PutU16(char* at, quint16 value)
{
    qToLittleEndian(value, at);
}

std::array<char, kHeaderSize> Header(const QAudioFormat& format, quint32 dataBytes)
{
    // The header starts zero-filled; each field is then written at its fixed offset, in
    // little-endian order.
    std::array<char, kHeaderSize> h{};
    const quint16 channels = quint16(format.channelCount());
    const quint32 rate = quint32(format.sampleRate());
    const quint16 blockAlign = quint16(format.bytesPerFrame());
    // copy_n copies four characters, leaving out the string's terminator.
    std::copy_n("RIFF", 4, h.data());
    // The RIFF size counts everything after its own first 8 bytes: the 36 remaining header bytes
    // plus the data.
    PutU32(h.data() + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h.data() + 8);
    // 16 is the length of the PCM format chunk's body.
    PutU32(h.data() + 16, 16);
    PutU16(h.data() + 20, kPcm);
    PutU16(h.data() + 22, channels);
    PutU32(h.data() + 24, rate);
    // Byte rate: with the mono 16-bit 44.1 kHz format, blockAlign is 2, which gives 88,200 bytes a
    // second.
    PutU32(h.data() + 28, rate * blockAlign);
    PutU16(h.data() + 32, blockAlign);
    PutU16(h.data() + 34, quint16(format.bytesPerSample() * 8));
    std::copy_n("data", 4, h.data() + 36);
    PutU32(h.data() + 40, dataBytes);
    return h;
}

} // namespace

TWavFile::TWavFile(QObject* parent) : QIODevice(parent)
{
}

TWavFile::~TWavFile()
{
    close();
}

QAudioFormat TWavFile::Formato()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

bool TWavFile::Criar(const QString& fileName)
{
    close();
    m_file.setFileName(fileName);
    m_dataBytes = 0;
    // The header is written before any sample, so even an empty recording makes a well-formed
    // file.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !GravarTamanhos()) {
        setErrorString(m_file.errorString());
        m_file.close();
        return false;
    }
    // Opening the device itself is what lets write() reach writeData.
    return open(QIODevice::WriteOnly);
}

void TWavFile::close()
{
    if (!isOpen())
        return;
    QIODevice::close();
    m_file.flush();
    m_file.close();
}

qint64 TWavFile::readData(char*, qint64)
{
    return -1;
}

qint64 TWavFile::writeData(const char* data, qint64 size)
{
    // The RIFF sizes are 32-bit: past 4 GB (over six hours of voice) further samples are dropped.
    const qint64 room = qint64(std::numeric_limits<quint32>::max()) - kHeaderSize - m_dataBytes;
    // After 2,000,000,000 bytes of data, room is 4,294,967,295 − 44 − 2,000,000,000 =
    // 2,294,967,251 bytes; once it reaches 0, nothing more is written.
    const qint64 n = std::min(size, room);
    if (n > 0) {
        // The seek is needed on every write because GravarTamanhos leaves the file position just
        // after the header.
        if (!m_file.seek(kHeaderSize + qint64(m_dataBytes)) || m_file.write(data, n) != n) {
            setErrorString(m_file.errorString());
            return -1;
        }
        m_dataBytes += quint32(n);
        if (!GravarTamanhos())
            return -1;
    }
    // Reports the full size even when a tail past the limit was dropped.
    return size;
}

bool TWavFile::GravarTamanhos()
{
    const auto header = Header(Formato(), m_dataBytes);
    return m_file.seek(0) && m_file.write(header.data(), kHeaderSize) == kHeaderSize;
}
