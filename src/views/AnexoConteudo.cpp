#include "views/AnexoConteudo.h"

#include "documentos/FotoAnexo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QSaveFile>

namespace {
// Drawn larger than the preview box, so the page stays sharp when the box grows.
constexpr QSize kPaginaPdf{320, 400};
} // namespace

bool LerArquivo(const QString& fileName, QByteArray& bytes, QString& erro)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        erro = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        erro = file.errorString();
        bytes.clear();
        return false;
    }
    return true;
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
