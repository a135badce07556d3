/*
 * Backs the attachment screens' tests. SetUp points TMPDIR at a tmp folder inside the base
 * fixture's home and writes the order whose uuid every helper here filters or inserts on; TearDown
 * runs the base teardown first and then puts TMPDIR back. Files, rows and editors are all made
 * against that home, the base fixture's database and ordemUuid, so every helper must be called
 * between SetUp and TearDown. AdicionarAnexo drives the list and the editor with real taps. The
 * free functions build test content (PNG, PDF, silent WAV) and measure blue in a widget's picture.
 */
#include "AnexosTestSupport.h"

#include "PngTestSupport.h"
#include "ui/AudioTestSupport.h"
#include "ui/FormRegistry.h"
#include "ui/OpenFileDialog.h"
#include "views/FrmGerenciarOrdemAnexo.h"
#include "views/FrmListarOrdemAnexos.h"
#include "views/IncrementalList.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QtEndian>

#include <memory>

void AnexosTest::SetUp()
{
    TelaComBancoTest::SetUp();
    // The previous value is kept for TearDown. An unset variable also reads as empty, so an empty
    // saved value is later removed rather than set back to empty.
    m_tmpdir = qgetenv("TMPDIR");
    // The folder is made before TMPDIR names it, so the variable never points at a directory that
    // does not exist.
    QDir(home->path()).mkpath(QStringLiteral("tmp"));
    qputenv("TMPDIR", QDir(home->path()).filePath(QStringLiteral("tmp")).toUtf8());
    // Written once per test, before any helper that looks up or inserts rows for ordemUuid.
    GravarOrdem(ordemUuid);
}

void AnexosTest::TearDown()
{
    TelaComBancoTest::TearDown();
    // Restored only after the base teardown, so anything it still does with temporary files uses
    // the test's folder.
    if (m_tmpdir.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_tmpdir);
}

QString AnexosTest::CriarArquivo(const QString& nome, const QByteArray& bytes) const
{
    const QString caminho = QDir(home->path()).filePath(nome);
    QFile file(caminho);
    // EXPECT rather than ASSERT, so the path is returned even when the open fails; the write then
    // writes nothing and the test goes on with whatever is at that path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return caminho;
}

void AnexosTest::InserirAnexo(const QString& tipo, const QByteArray& bytes, const QString& descricao) const
{
    // Static, so the count keeps rising across every test in the process instead of restarting at
    // 1. For example, the third call gives item 3 and item_uuid {ANEXO-0003}.
    static int n = 0;
    ++n;
    // The creation day is a single digit, 1 + n % 9, appended to the date text, so it stays
    // between 1 and 9 and the text stays a valid date: n = 5 gives day 6, n = 9 gives day 1.
    // updated_on is the same for every row.
    dm->conexao.exec(QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, "
                                    "arquivo_anexo, created_on, updated_on) VALUES (:item, :item_uuid, :ordem_uuid, "
                                    ":tipo, :descricao, :arquivo, '2026-03-0' || :dia || ' 10:20:30', "
                                    "'2026-03-01 10:20:30')"),
                     {{QStringLiteral("item"), n},
                      {QStringLiteral("item_uuid"), QStringLiteral("{ANEXO-%1}").arg(n, 4, 10, QLatin1Char('0'))},
                      {QStringLiteral("ordem_uuid"), ordemUuid},
                      {QStringLiteral("tipo"), tipo},
                      {QStringLiteral("descricao"), descricao},
                      {QStringLiteral("arquivo"), bytes},
                      {QStringLiteral("dia"), 1 + n % 9}});
}

int AnexosTest::ContarAnexos() const
{
    return dm->conexao
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE ordem_uuid = :o"),
                {{QStringLiteral("o"), ordemUuid}})
        .toInt();
}

TFrmGerenciarOrdemAnexo* AnexosTest::AbrirEditor(int acao, const QString& itemUuid)
{
    auto* editor = new TFrmGerenciarOrdemAnexo;
    editor->setAcao(acao);
    editor->setOrdemUUID(ordemUuid);
    editor->setItemUUID(itemUuid);
    // Reset before showing, so a test that waits for a value other than -1 sees only this editor's
    // close result.
    resultadoEditor = -1;
    editor->ShowModal([this](int resultado) { resultadoEditor = resultado; });
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
    return editor;
}

void AdicionarAnexo(TFrmListarOrdemAnexos* lista, int tipo, const QString& arquivo)
{
    Tocar(lista->findChild<QWidget*>(QStringLiteral("sbtn_AddNovo")));
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdemAnexo && FrmGerenciarOrdemAnexo->isVisible(); }));
    TFrmGerenciarOrdemAnexo* editor = FrmGerenciarOrdemAnexo;
    EXPECT_EQ(MainForm(), editor) << "the editor is the main form while shown";
    Escolher(editor->findChild<QComboBox*>(QStringLiteral("cbbxTipoArquivo")), tipo);
    // For a recording the arquivo argument is not used. The editor records until its timer reads
    // one second, and then the recorder is closed.
    if (tipo == 1) {
        // Kept alive until the end of the branch, which covers the whole recording.
        TTomDeTeste tom;
        Tocar(editor->findChild<QWidget*>(QStringLiteral("sbtn_CarregarArquivo")));
        Tocar(editor->findChild<QWidget*>(QStringLiteral("AudBtnGravacao1")));
        auto* tempo = editor->findChild<QLabel*>(QStringLiteral("lbGravacao"));
        ASSERT_TRUE(WaitUntil([&] { return tempo->text() == QStringLiteral("00:00:01"); }));
        Tocar(editor->findChild<QWidget*>(QStringLiteral("AudBtnFechar1")));
    } else {
        ResponderProximoDialogoDeArquivo([arquivo](const QString&) { return arquivo; });
        Tocar(editor->findChild<QWidget*>(QStringLiteral("sbtn_CarregarArquivo")));
        // Both conditions are needed because the chosen file may still be being prepared after it
        // appears.
        ASSERT_TRUE(WaitUntil([&] { return !editor->Arquivo().isEmpty() && !editor->Ocupado(); }));
    }
    // The reload starts when the editor closes; counted from before the save so that none is missed.
    auto cargas = std::make_shared<int>(0);
    // A shared pointer lets the lambda and the later wait share one counter by value. The
    // connection is dropped after the wait, so later reloads do not touch it.
    const QMetaObject::Connection recarga =
        QObject::connect(lista->Lista(), &TIncrementalList::CargaTerminada, lista, [cargas] { ++*cargas; });
    // A QPointer becomes null when the editor is deleted, so the wait below ends when the editor
    // is destroyed, not merely hidden.
    QPointer<TFrmGerenciarOrdemAnexo> aberto(editor);
    Tocar(editor->findChild<QWidget*>(QStringLiteral("btnSalvar")));
    EXPECT_TRUE(WaitUntil([&] { return !aberto; }));
    EXPECT_EQ(MainForm(), lista) << "the list is the main form again";
    // Waiting for a count above zero still succeeds when the reload finished before this line is
    // reached.
    EXPECT_TRUE(WaitUntil([cargas] { return *cargas > 0; }));
    QObject::disconnect(recarga);
    // The new cards are laid out before anyone taps them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

QByteArray ImagemPng(int lado)
{
    // The height is three quarters of the side. The default 240 gives 240 × 180, an inner block
    // inset by 40 and 30 pixels, and a circle of radius 24 centred at (120, 90).
    QImage imagem(lado, lado * 3 / 4, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.fillRect(imagem.rect().adjusted(lado / 6, lado / 8, -lado / 6, -lado / 8), QColor(0x22, 0x44, 0xCC));
    p.setBrush(QColor(0xF5, 0xB7, 0x00));
    p.drawEllipse(QPoint(lado / 2, lado * 3 / 8), lado / 10, lado / 10);
    p.end();
    return EmPng(imagem);
}

// Built once: the writer stamps the creation time to the second, so two builds a second apart differ.
QByteArray DocumentoPdf()
{
    static const QByteArray documento = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dpi painter units are points, so an A4 page is about 595 × 842 units and both
        // rectangles fit on it.
        writer.setResolution(72);
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("Roboto"), 28, QFont::Bold));
        p.drawText(QRect(40, 30, 520, 60), Qt::AlignLeft, QStringLiteral("Relatório de serviço"));
        p.fillRect(QRect(40, 110, 515, 640), QColor(0x22, 0x44, 0xCC));
        p.end();
        return bytes;
    }();
    return documento;
}

QByteArray WavSilencioso(qint64 bytesDeAmostras)
{
    // A 44-byte canonical header followed by zeroed samples; zero-valued 16-bit samples are
    // silence.
    QByteArray wav(44 + bytesDeAmostras, '\0');
    char* h = wav.data();
    memcpy(h, "RIFF", 4);
    // The RIFF size excludes its own 8-byte tag and size field: 44 + n − 8 = 36 + n.
    qToLittleEndian(quint32(36 + bytesDeAmostras), h + 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian(quint32(16), h + 16);
    // PCM, mono, 44100 Hz, 16-bit. The byte rate is 44100 × 1 channel × 2 bytes = 88200 and the
    // block is 2 bytes, so 88200 sample bytes last exactly one second.
    qToLittleEndian(quint16(1), h + 20);
    qToLittleEndian(quint16(1), h + 22);
    qToLittleEndian(quint32(44100), h + 24);
    qToLittleEndian(quint32(88200), h + 28);
    qToLittleEndian(quint16(2), h + 32);
    qToLittleEndian(quint16(16), h + 34);
    memcpy(h + 36, "data", 4);
    qToLittleEndian(quint32(bytesDeAmostras), h + 40);
    return wav;
}

double FracaoAzul(QWidget* widget)
{
    // The widget is rendered as it would paint now, whether or not it is visible on screen.
    const QImage imagem = widget->grab().toImage();
    qint64 azuis = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            // A pixel counts as strong blue only when its blue channel is high and both its red
            // and green channels are low, so white and the yellow in ImagemPng are not counted.
            azuis += (c.blue() > 150 && c.red() < 90 && c.green() < 110) ? 1 : 0;
        }
    // A null image gives 0 instead of dividing zero by zero.
    return imagem.isNull() ? 0 : double(azuis) / (double(imagem.width()) * imagem.height());
}
