/*
 * Hands PDF bytes to the poppler command-line tools through a temporary file and collects what
 * they produce. Any failure (the write, a missing tool, a timeout or a non-zero exit) gives an
 * empty result instead of throwing.
 */
#include "support/PdfFerramentas.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

namespace {

// Waits up to 60 seconds; standard output is read only after a normal, zero exit.
bool Executar(const QString& programa, const QStringList& argumentos, QByteArray* saida = nullptr)
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        return false;
    if (saida)
        *saida = processo.readAllStandardOutput();
    return true;
}

} // namespace

QString TextoDoPdf(const QByteArray& Pdf)
{
    QTemporaryFile arquivo(QDir::temp().filePath(QStringLiteral("relatorio-XXXXXX.pdf")));
    // Flushing makes all the bytes visible to the tool; the file is removed when arquivo goes out
    // of scope.
    if (!arquivo.open() || arquivo.write(Pdf) != Pdf.size() || !arquivo.flush())
        return {};
    QByteArray texto;
    if (!Executar(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo.fileName(), QStringLiteral("-")}, &texto))
        return {};
    return QString::fromUtf8(texto);
}

QStringList PaginasEmPng(const QByteArray& Pdf, const QString& Prefixo, int Dpi)
{
    QTemporaryFile arquivo(QDir::temp().filePath(QStringLiteral("relatorio-XXXXXX.pdf")));
    if (!arquivo.open() || arquivo.write(Pdf) != Pdf.size() || !arquivo.flush())
        return {};
    // Creates the output folder, since pdftoppm does not create it.
    QDir().mkpath(QFileInfo(Prefixo).absolutePath());
    if (!Executar(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(Dpi), arquivo.fileName(), Prefixo}))
        return {};
    QStringList paginas;
    const QFileInfo base(Prefixo);
    // Collects every prefix-*.png file in that folder, sorted by name.
    for (const QFileInfo& f :
         QDir(base.absolutePath()).entryInfoList({base.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
        paginas << f.absoluteFilePath();
    return paginas;
}
