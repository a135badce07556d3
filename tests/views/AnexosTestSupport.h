#pragma once

#include "TelaComBancoFixture.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TFrmGerenciarOrdemAnexo;
class TFrmListarOrdemAnexos;

// The attachment screens' tests: a data folder and local database of their own holding one open
// order, and a temporary folder of their own, so the working audio file is theirs alone.
class AnexosTest : public TelaComBancoTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the test's folder and returns its full name.
    QString CriarArquivo(const QString& nome, const QByteArray& bytes) const;
    // Inserts an attachment of the order straight into the local database.
    void InserirAnexo(const QString& tipo, const QByteArray& bytes, const QString& descricao = {}) const;
    int ContarAnexos() const;
    // Opens the editor on the order, as the list does, and waits until it is on screen.
    TFrmGerenciarOrdemAnexo* AbrirEditor(int acao, const QString& itemUuid = {});

    QString ordemUuid = QStringLiteral("{0A1B2C3D-0000-4000-8000-00000000A0E1}");
    int resultadoEditor = -1;

private:
    QByteArray m_tmpdir;
};

// Adds an attachment of the kind (0 photo, 1 recording, 2 PDF) through the list's plus and the editor, as
// the technician does: a photo or PDF is the file answered to the file dialog; a recording is one second
// of the microphone while a test tone plays. Saves, and waits until the list has reloaded.
void AdicionarAnexo(TFrmListarOrdemAnexos* lista, int tipo, const QString& arquivo);

// A picture with a blue square on white, encoded as PNG.
QByteArray ImagemPng(int lado = 240);
// A one-page PDF whose page is mostly a blue block under a title.
QByteArray DocumentoPdf();
// A WAV file of silence lasting the given number of bytes of samples.
QByteArray WavSilencioso(qint64 bytesDeAmostras);
// How much of the widget's picture is strong blue (0 to 1).
double FracaoAzul(QWidget* widget);
