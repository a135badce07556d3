#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The bytes of an attachment and what the editor shows of them, prepared on a worker thread so
// that a file of any size leaves the screen responsive.
struct TConteudoAnexo {
    QByteArray bytes;
    QString erro;              // why the file or the working audio file could not be read or written
    QImage imagem;             // foto: the picture, null when the bytes are not one
    QImage paginaPdf;          // pdf: the first page, null when the document cannot be rendered
    bool pdfProtegido = false; // pdf: opening it needs a password, so no page can be shown
    QString descricao;         // a stored attachment's description, shown when it is reopened
};

// Why the chosen name is not a file that can be read as an attachment (a folder, a device, a named
// pipe, or a link to one of them), in a message for the technician; empty for a regular file. Told
// before the file is opened: a pipe would block the reading, a device would never end it.
QString RecusaArquivoNaoComum(const QString& fileName);
// Reads the whole regular file, never more than the attachments' limit; false with the reason in erro
// (a file that is not regular, or grew past the limit, included).
bool LerArquivo(const QString& fileName, QByteArray& bytes, QString& erro);
// Writes the bytes over the file; false with the reason in erro.
bool GravarArquivo(const QString& fileName, const QByteArray& bytes, QString& erro);

// The first page drawn to fit the size; null when the bytes are not a PDF that can be rendered.
// protegido tells a document that needs a password from one that is not a PDF.
QImage PrimeiraPaginaPdf(const QByteArray& bytes, QSize tamanho, bool& protegido);
// A WAV (RIFF/WAVE) or MP3 (ID3 tag or MPEG frame) header.
bool PareceAudio(const QByteArray& bytes);

// Prepares what the editor shows for a kind ("foto", "pdf", "audio"); for audio the bytes are
// written to the working audio file, which the player then opens.
void PrepararConteudo(TConteudoAnexo& conteudo, const QString& tipo, const QString& arquivoAudio);
