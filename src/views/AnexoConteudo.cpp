#include "views/AnexoConteudo.h"

#include "db/LimiteAnexo.h"
#include "documentos/FotoAnexo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Drawn larger than the preview box, so the page stays sharp when the box grows.
constexpr QSize kPaginaPdf{320, 400};
} // namespace

QString RecusaArquivoNaoComum(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (info.isFile() || !info.exists())
        return {}; // a missing file is told by the reading, with the system's reason
    // The name the technician chose is enough to tell which one; a full path would fill the message.
    const QString nome = info.fileName();
    const QString oQue = info.isDir() ? QStringLiteral("é uma pasta") : QStringLiteral("não é um arquivo comum");
    const QString atalho =
        info.isSymLink() ? QStringLiteral(" (atalho para %1)").arg(info.canonicalFilePath()) : QString();
    return QStringLiteral("%1%2 %3 e não serve como anexo. Escolha uma foto, um PDF ou um áudio gravado em disco.")
        .arg(nome, atalho, oQue);
}

bool LerArquivo(const QString& fileName, QByteArray& bytes, QString& erro)
{
    bytes.clear();
    // Opened without waiting, so that a pipe put in the file's place after the choice cannot hold the
    // reading; what was opened is checked, not the name.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        erro = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        erro = RecusaArquivoNaoComum(fileName);
        if (erro.isEmpty())
            erro = QStringLiteral("%1 não é um arquivo comum.").arg(QFileInfo(fileName).fileName());
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        erro = file.errorString();
        return false;
    }
    const qint64 limite = LimiteAnexo::Bytes();
    const QString acima = QStringLiteral("o arquivo passa do limite de %1 para anexos.").arg(LimiteAnexo::Texto());
    if (st.st_size > limite) {
        erro = acima;
        return false;
    }
    bytes.reserve(qsizetype(st.st_size));
    constexpr qint64 kBloco = 1 << 20;
    for (;;) {
        const QByteArray bloco = file.read(kBloco);
        if (file.error() != QFileDevice::NoError) {
            erro = file.errorString();
            bytes.clear();
            return false;
        }
        if (bloco.isEmpty())
            return true;
        // A file that grows while it is read stops at the limit.
        if (bloco.size() > limite - bytes.size()) {
            erro = acima;
            bytes.clear();
            return false;
        }
        bytes += bloco;
    }
}

bool GravarArquivo(const QString& fileName, const QByteArray& bytes, QString& erro)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        erro = file.errorString();
        return false;
    }
    return true;
}

QImage PrimeiraPaginaPdf(const QByteArray& bytes, QSize tamanho, bool& protegido)
{
    protegido = false;
    if (bytes.isEmpty())
        return {};
    QByteArray copia = bytes;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument documento;
    documento.load(&buffer);
    protegido = documento.error() == QPdfDocument::Error::IncorrectPassword;
    if (documento.status() != QPdfDocument::Status::Ready || documento.pageCount() < 1)
        return {};
    const QSizeF pagina = documento.pagePointSize(0);
    if (pagina.isEmpty())
        return {};
    return documento.render(0, pagina.scaled(tamanho, Qt::KeepAspectRatio).toSize());
}

bool PareceAudio(const QByteArray& bytes)
{
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE")
        return true;
    if (bytes.startsWith("ID3"))
        return true;
    // An MPEG audio frame starts with eleven set bits.
    return bytes.size() >= 2 && quint8(bytes[0]) == 0xFF && (quint8(bytes[1]) & 0xE0) == 0xE0;
}

void PrepararConteudo(TConteudoAnexo& conteudo, const QString& tipo, const QString& arquivoAudio)
{
    if (tipo == QLatin1String("foto"))
        conteudo.imagem = LerImagem(conteudo.bytes);
    else if (tipo == QLatin1String("pdf"))
        conteudo.paginaPdf = PrimeiraPaginaPdf(conteudo.bytes, kPaginaPdf, conteudo.pdfProtegido);
    else if (tipo == QLatin1String("audio") && !conteudo.bytes.isEmpty())
        GravarArquivo(arquivoAudio, conteudo.bytes, conteudo.erro);
}
