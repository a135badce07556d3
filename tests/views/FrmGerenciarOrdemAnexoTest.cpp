/*
 * Drives the service-order attachment editor through its real widgets and checks the screen, the
 * editor's buffer (Arquivo), the description memo and the rows written to ordem_servico_anexos.
 * Each test opens an editor with AbrirEditor and acts on it by taps, typing, key presses and
 * scripted answers to the next file dialog. The fixture's helpers find named children, load a file
 * of a chosen kind and answer the program's message dialog. Loading and saving finish later than
 * the tap that starts them, so every check waits with WaitUntil on Ocupado, the description, a
 * dialog or the close result. Size limits come from TARVIK_ANEXO_LIMITE_MB, set inside a test
 * through ScopedEnv.
 */
#include "AnexosTestSupport.h"
#include "support/ScopedEnv.h"
#include "ui/AudioTestSupport.h"

#include "ui/AudioControl.h"
#include "ui/AudioVisualControl.h"
#include "ui/Dialogs.h"
#include "ui/ImageViewer.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "ui/OpenFileDialog.h"
#include "ui/TvkButton.h"
#include "ui/TvkRectangle.h"
#include "views/AnexoConteudo.h"
#include "views/FrmGerenciarOrdemAnexo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <memory>
#include <sys/stat.h>

namespace {

// Adds editor-specific helpers to AnexosTest; every helper acts on the editor member, which each
// AbrirEditor call replaces, so helpers always reach the most recently opened editor.
class FrmGerenciarOrdemAnexoTest : public AnexosTest {
protected:
    // Searches editor's children by object name, typed as QWidget unless the caller asks for a
    // subclass; a missing name records a failure that names the control, and callers use the
    // result directly.
    template <typename T = QWidget>
    T* Control(const char* name) const
    {
        T* w = editor->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Chooses the kind and presses "CARREGAR ARQUIVO", answering the file dialog with the file.
    void Carregar(int tipo, const QString& arquivo, const QString& filtroEsperado)
    {
        // The kind indexes match the filters the tests expect: 0 is "Imagens", 1 is "Áudio", 2 is
        // "PDF".
        Escolher(Control<QComboBox>("cbbxTipoArquivo"), tipo);
        // For audio the source combo starts on "Gravar", which opens the recorder; only "Carregar"
        // sends the load button to the file dialog.
        if (tipo == 1)
            Control<QComboBox>("cbbx_LibraryOrCamera")->setCurrentText(QStringLiteral("Carregar"));
        // Registered before the tap so it answers the very dialog the tap opens; it checks the
        // filter the editor passes and returns the path, where an empty path acts as a cancel.
        ResponderProximoDialogoDeArquivo([filtroEsperado, arquivo](const QString& filtro) {
            EXPECT_EQ(filtro, filtroEsperado);
            return arquivo;
        });
        // Taken before the tap because a change in the description is one of the two signals that
        // the load finished.
        const QString antes = Descricao();
        Tocar(Control("sbtn_CarregarArquivo"));
        // Done when the description took the file's line or a message answered.
        ASSERT_TRUE(WaitUntil([&] { return !editor->Ocupado() && (Descricao() != antes || !Mensagem().isEmpty()); }));
    }

    // With "Gravar" chosen: records one second of the test tone and closes the recorder.
    void GravarUmSegundo()
    {
        // Stays in scope from the first tap to the closing of the recorder, for the whole
        // recording.
        TTomDeTeste tom;
        Tocar(Control("sbtn_CarregarArquivo"));
        // With "Gravar" chosen, the load button shows the recorder overlay rather than a file
        // dialog.
        ASSERT_TRUE(editor->Audio()->Overlay()->isVisible());
        Tocar(Control("AudBtnGravacao1"));
        // Waits on the recorder's own clock label reaching one second instead of sleeping for a
        // fixed time.
        ASSERT_TRUE(WaitUntil([&] { return Control<QLabel>("lbGravacao")->text() == QStringLiteral("00:00:01"); }));
        Tocar(Control("AudBtnFechar1"));
    }

    // The memo that loads append to, one line per choice, so tests compare its full text.
    QString Descricao() const { return Control<QPlainTextEdit>("mm_Descricao")->toPlainText(); }
    // The text of the program's message dialog shown over the editor; empty when none is.
    static QString Mensagem()
    {
        // Visible() yields null when no message dialog is shown, which gives the empty string.
        const TTvkMessageDialog* dialogo = TTvkMessageDialog::Visible();
        return dialogo ? dialogo->Message() : QString();
    }
    // Waits for the program's message dialog, checks its kind, answers OK with a tap and returns its text.
    static QString Recusa(TMsgDlgType tipo)
    {
        // Returns an empty string when no dialog appears in time, so the caller's comparison of
        // texts fails instead of hanging.
        if (!WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; }))
            return {};
        // Held through a QPointer because the tap below closes the dialog, and isNull() can then
        // be checked without touching a deleted object.
        const QPointer<TTvkMessageDialog> dialogo = TTvkMessageDialog::Visible();
        if (!dialogo)
            return {};
        // A wrong kind is only recorded; the dialog is still answered so later steps are not
        // blocked by it.
        EXPECT_EQ(dialogo->DlgType(), tipo);
        const QString texto = dialogo->Message();
        Tocar(dialogo->Button(mrOk));
        // Waiting for the dialog to go away matters: Carregar counts any visible message as the
        // end of a load, so a lingering one would end the next load early.
        EXPECT_TRUE(WaitUntil([&] { return dialogo.isNull(); }));
        return texto;
    }
    // Taps the save button only; the save runs on, and callers wait on Fechado or Ocupado.
    void Salvar() { Tocar(Control("btnSalvar")); }
    // resultadoEditor stays -1 while the editor is open; any modal result, OK or Cancel, makes
    // this true.
    bool Fechado() const { return resultadoEditor != -1; }

    // Not owned by the test: reassigned by each AbrirEditor and possibly deleted on close, which
    // is why some tests watch it through a QPointer.
    TFrmGerenciarOrdemAnexo* editor = nullptr;
};

TEST_F(FrmGerenciarOrdemAnexoTest, APhotoIsLoadedShownZoomedAndSavedWhole)
{
    // The viewer check below expects this picture at 800×600.
    const QByteArray png = ImagemPng(800);
    const QString arquivo = CriarArquivo(QStringLiteral("painel_eletrico.png"), png);
    editor = AbrirEditor(1);
    EXPECT_EQ(Control<QLabel>("lblViewtipofile")->text(), QStringLiteral("Arquivo de imagem"));
    // For images the source combo is disabled; the recording test shows it enabled for audio.
    EXPECT_FALSE(Control("cbbx_LibraryOrCamera")->isEnabled());
    // Typed before loading so the result shows the file's name added as a new line: "Foto do
    // painel" then "\n" then "painel_eletrico.png".
    Digitar(Control("mm_Descricao"), QStringLiteral("Foto do painel"));

    Carregar(0, arquivo, QStringLiteral("Imagens|*.jpg;*.png;*.jpeg"));
    EXPECT_EQ(editor->Arquivo(), png) << "the file's bytes, unchanged";
    EXPECT_EQ(Descricao(), QStringLiteral("Foto do painel\npainel_eletrico.png"));
    EXPECT_TRUE(Control("lyt_ViewFoto")->isVisible());
    // More than a fifth of the preview is blue, so the picture was drawn rather than left blank.
    EXPECT_GT(FracaoAzul(Control("img_ViewImagem")), 0.2);
    SaveScreenshot(editor, QStringLiteral("anexo_editor_foto"));

    // A double tap opens the full-screen viewer, which must take the editor's whole size.
    TocarDuplo(Control("img_ViewImagem"));
    auto* visor = Control<TImageViewer>("ImageViewer1");
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(visor->size(), editor->size());
    EXPECT_EQ(visor->image().size(), QSize(800, 600));
    // A vertical wheel delta of 240 is two standard 120-unit notches; afterwards the zoom must
    // exceed 1.4.
    QWheelEvent roda(QPointF(180, 285), visor->mapToGlobal(QPointF(180, 285)), {}, QPoint(0, 240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(visor, &roda);
    EXPECT_GT(visor->zoom(), 1.4);
    SaveScreenshot(editor, QStringLiteral("anexo_visor_imagem"));
    Tocar(Control("btnFecharViewImagem"));
    // Closing must remove the viewer's layers from the widget tree, not just hide them, so both
    // names are searched for.
    EXPECT_TRUE(WaitUntil([&] { return !editor->findChild<QWidget*>(QStringLiteral("Lyt_FundoViewImagem")); }));
    EXPECT_FALSE(editor->findChild<QWidget*>(QStringLiteral("rct_FundoViewImagem")));

    Salvar();
    ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    EXPECT_EQ(resultadoEditor, int(mrOk));
    // The row is looked up by the fixture's order, and exactly one may exist.
    const TMemTable linha = dm->conexao.query(QStringLiteral("SELECT tipo, descricao, arquivo_anexo FROM "
                                                             "ordem_servico_anexos WHERE ordem_uuid = :o"),
                                              {{QStringLiteral("o"), ordemUuid}});
    ASSERT_EQ(linha.rowCount(), 1);
    EXPECT_EQ(linha.asString(0, QStringLiteral("tipo")), QStringLiteral("foto"));
    EXPECT_EQ(linha.asString(0, QStringLiteral("descricao")), QStringLiteral("Foto do painel\npainel_eletrico.png"));
    // The stored bytes equal the file's, so nothing was re-encoded on the way.
    EXPECT_EQ(linha.asBytes(0, QStringLiteral("arquivo_anexo")), png);
}

TEST_F(FrmGerenciarOrdemAnexoTest, APdfShowsItsFirstPageAndIsSavedAsPdf)
{
    const QByteArray pdf = DocumentoPdf();
    editor = AbrirEditor(1);
    Carregar(2, CriarArquivo(QStringLiteral("relatorio.pdf"), pdf), QStringLiteral("PDF|*.pdf"));
    EXPECT_EQ(editor->Arquivo(), pdf);
    // After a PDF loads, the label changes from the kind's name to this text.
    EXPECT_EQ(Control<QLabel>("lblViewtipofile")->text(), QStringLiteral("📄 PDF carregado"));
    EXPECT_TRUE(Control("lyt_ViewPDF")->isVisible());
    EXPECT_GT(FracaoAzul(Control("img_ViewPDF")), 0.15) << "the page's blue block is drawn";
    SaveScreenshot(editor, QStringLiteral("anexo_editor_pdf"));
    Salvar();
    ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    // Without a WHERE the query reads the single row this test can have written.
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT tipo FROM ordem_servico_anexos")).toString(),
              QStringLiteral("pdf"));
}

// Closed by the window's button while the save runs: the screen waits for the save and then tells
// its real outcome, a saved attachment (the list reloads) or the failure's message over the editor.
TEST_F(FrmGerenciarOrdemAnexoTest, ClosingTheWindowDuringTheSaveReportsTheSavesRealOutcome)
{
    // Two passes: the fixture's order, then an order uuid that is not in the database, so the save
    // fails.
    for (const bool ordemExiste : {true, false}) {
        SCOPED_TRACE(ordemExiste);
        // Changed before AbrirEditor so the second editor saves against the missing order.
        if (!ordemExiste)
            ordemUuid = QStringLiteral("{ORDEM-QUE-NAO-EXISTE}");
        editor = AbrirEditor(1);
        Carregar(2, CriarArquivo(QStringLiteral("relatorio.pdf"), DocumentoPdf()), QStringLiteral("PDF|*.pdf"));
        // vivo turns null if the editor is deleted once the save ends, which the success branch
        // relies on.
        QPointer<TFrmGerenciarOrdemAnexo> vivo = editor;
        Salvar();
        // The close has to land while the save is still running, so a finished save would make the
        // pass meaningless.
        ASSERT_TRUE(editor->Ocupado());
        editor->close(); // as the system asks when the program is being closed
        // Either outcome ends this wait: the editor gone after a success, or an editor still open
        // and no longer busy after a failure.
        ASSERT_TRUE(WaitUntil([&] { return !vivo || !vivo->Ocupado(); }));
        if (ordemExiste) {
            ASSERT_TRUE(WaitUntil([&] { return vivo.isNull(); }));
            EXPECT_EQ(resultadoEditor, int(mrOk)) << "the opener reloads its list";
            EXPECT_EQ(ContarAnexos(), 1);
        } else {
            ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; }));
            TTvkMessageDialog* erro = TTvkMessageDialog::Visible();
            EXPECT_EQ(erro->Message(), QStringLiteral("Falha al salvar anexo!"));
            EXPECT_EQ(erro->DlgType(), mtError);
            // The close requested during the save did not take effect, since the save failed.
            EXPECT_FALSE(Fechado()) << "the file stays on the screen, to save again";
            EXPECT_EQ(editor->Arquivo(), DocumentoPdf());
            EXPECT_EQ(ContarAnexos(), 0);
            // Once the error is dismissed, a plain close ends the editor with Cancel.
            Tocar(erro->Button(mrOk));
            editor->close();
            ASSERT_TRUE(WaitUntil([&] { return vivo.isNull(); }));
            EXPECT_EQ(resultadoEditor, int(mrCancel));
        }
    }
}

// Back arrow or Escape: an untouched new attachment closes at once, a typed description or a chosen
// file asks first and only "Sim" throws it away; Escape while the save runs waits for the save.
TEST_F(FrmGerenciarOrdemAnexoTest, LeavingWithAFileOrADescriptionAsksBeforeDiscardingThem)
{
    const QString descartar = QStringLiteral("Descartar as alterações?");
    const QString arquivo = CriarArquivo(QStringLiteral("relatorio.pdf"), DocumentoPdf());
    for (const bool porEscape : {false, true}) {
        SCOPED_TRACE(porEscape ? "Escape" : "back arrow");
        // Sair gets both the back arrow's name and porEscape, so one lambda covers both ways out.
        const auto sair = [this, porEscape] { Sair(editor, "SpeedButton_MenuPrincipal", porEscape); };
        editor = AbrirEditor(1);
        // An untouched editor closes at once, so the result can be read without waiting.
        sair();
        EXPECT_EQ(resultadoEditor, int(mrCancel)) << "nothing chosen or typed: no question";
        EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);

        editor = AbrirEditor(1);
        Digitar(Control("mm_Descricao"), QStringLiteral("Placa queimada"));
        sair();
        // Answering "Não" keeps the editor open with the typed text intact.
        Responder(descartar, mrNo);
        EXPECT_FALSE(Fechado());
        EXPECT_EQ(Descricao(), QStringLiteral("Placa queimada"));
        sair();
        Responder(descartar, mrYes);
        // The close that follows "Sim" is waited for rather than read at once.
        EXPECT_TRUE(WaitUntil([&] { return resultadoEditor == int(mrCancel); }));

        editor = AbrirEditor(1);
        // Here the description holds only the line the load added.
        Carregar(2, arquivo, QStringLiteral("PDF|*.pdf"));
        sair();
        Responder(descartar, mrYes);
        EXPECT_TRUE(WaitUntil([&] { return resultadoEditor == int(mrCancel); }));
    }
    // None of the six discarded editors wrote a row.
    EXPECT_EQ(ContarAnexos(), 0);

    editor = AbrirEditor(1);
    Carregar(2, arquivo, QStringLiteral("PDF|*.pdf"));
    Salvar();
    ASSERT_TRUE(editor->Ocupado());
    // Escape while the save runs does not ask or discard; the save ends and closes the editor with
    // OK.
    Teclar(editor, Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    EXPECT_EQ(resultadoEditor, int(mrOk)) << "the save ended and closed the editor";
    EXPECT_EQ(ContarAnexos(), 1);
}

// A chosen file that cannot be what its kind says is refused with a message; nothing of it is kept.
TEST_F(FrmGerenciarOrdemAnexoTest, FilesThatAreNotTheirKindAreRefused)
{
    // One refusal per entry: the kind index, the filter the dialog must receive, the file's name
    // and bytes, and the expected error text.
    struct Caso {
        int tipo;
        const char* filtro;
        const char* nome;
        QByteArray bytes;
        QString mensagem;
    };
    // Text posing as a PNG, an empty PDF, a PDF cut to its first 300 bytes, and text posing as a
    // WAV.
    const QList<Caso> casos{
        {0, "Imagens|*.jpg;*.png;*.jpeg", "foto.png", "isto não é uma imagem",
         QStringLiteral("Erro ao carregar imagem.")},
        {2, "PDF|*.pdf", "vazio.pdf", QByteArray(), QStringLiteral("O arquivo escolhido está vazio.")},
        {2, "PDF|*.pdf", "corrompido.pdf", DocumentoPdf().left(300),
         QStringLiteral("Erro ao carregar PDF: o arquivo não é um documento PDF válido.")},
        {1, "Áudio|*.mp3;*.wav", "falso.wav", "nada de áudio aqui",
         QStringLiteral("Erro ao carregar áudio: o arquivo não é um áudio MP3 ou WAV.")},
    };
    editor = AbrirEditor(1);
    // One editor serves all cases, so each refusal must leave the buffer and the description empty
    // for the next.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Carregar(caso.tipo, CriarArquivo(QLatin1String(caso.nome), caso.bytes), QString::fromUtf8(caso.filtro));
        EXPECT_EQ(Recusa(mtError), caso.mensagem);
        EXPECT_TRUE(editor->Arquivo().isEmpty());
        EXPECT_TRUE(Descricao().isEmpty());
    }
    // With nothing loaded, saving gives a warning rather than an error and keeps the editor open.
    Salvar();
    EXPECT_EQ(Recusa(mtWarning), QStringLiteral("Escolha ou grave o arquivo do anexo antes de salvar."));
    EXPECT_FALSE(Fechado()) << "saving with nothing loaded keeps the screen";
    EXPECT_EQ(ContarAnexos(), 0);
}

// Above the company's limit a file is refused as soon as it is chosen, whatever its kind, and a
// recording as soon as it is closed: nothing reaches the buffer, the description or the order.
TEST_F(FrmGerenciarOrdemAnexoTest, AFileAboveTheLimitIsRefusedWhenChosen)
{
    ScopedEnv limite;
    // Limits the test to 1 MB.
    limite.Set("TARVIK_ANEXO_LIMITE_MB", "1");
    const qint64 umMb = 1024 * 1024;
    struct Caso {
        int tipo;
        const char* filtro;
        const char* nome;
        QByteArray bytes;
        const char* mensagem;
    };
    // A 240-wide PNG plus 2 MiB of zeros; the message reports it as "2,0 MB", one decimal with a
    // comma, as the 1.5 MiB PDF shows "1,5" and the 3 MiB WAV "3,0".
    const QByteArray fotoGrande = ImagemPng(240) + QByteArray(2 * umMb, '\0');
    const QList<Caso> casos{
        {0, "Imagens|*.jpg;*.png;*.jpeg", "foto_enorme.png", fotoGrande,
         "O arquivo tem 2,0 MB, acima do limite de 1 MB para anexos. Escolha um arquivo menor."},
        {2, "PDF|*.pdf", "manual.pdf", DocumentoPdf() + QByteArray(umMb + umMb / 2, ' '),
         "O arquivo tem 1,5 MB, acima do limite de 1 MB para anexos. Escolha um arquivo menor."},
        {1, "Áudio|*.mp3;*.wav", "reuniao.wav", WavSilencioso(3 * umMb),
         "O arquivo tem 3,0 MB, acima do limite de 1 MB para anexos. Escolha um arquivo menor."},
    };
    editor = AbrirEditor(1);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Carregar(caso.tipo, CriarArquivo(QLatin1String(caso.nome), caso.bytes), QString::fromUtf8(caso.filtro));
        // Taken from the window so the warning over the editor appears in the picture.
        if (caso.tipo == 2)
            SaveScreenshot(editor->window(), QStringLiteral("anexo_acima_do_limite"));
        // Size refusals are warnings, unlike the error shown for a bad format.
        EXPECT_EQ(Recusa(mtWarning), QString::fromUtf8(caso.mensagem));
        EXPECT_TRUE(editor->Arquivo().isEmpty());
        EXPECT_TRUE(Descricao().isEmpty());
    }

    // A file just under the limit is taken as before.
    const QByteArray cabe = ImagemPng(240) + QByteArray(umMb - 100 * 1024, '\0');
    // A PNG plus 1 MiB less 100 KiB of padding stays under the 1 MB limit and loads with no
    // message.
    Carregar(0, CriarArquivo(QStringLiteral("cabe.png"), cabe), QStringLiteral("Imagens|*.jpg;*.png;*.jpeg"));
    EXPECT_TRUE(Mensagem().isEmpty()) << Mensagem().toStdString();
    EXPECT_FALSE(editor->Arquivo().isEmpty());
    EXPECT_EQ(Descricao(), QStringLiteral("cabe.png"));
    // Loading alone writes nothing to the database.
    EXPECT_EQ(ContarAnexos(), 0);
}

// The file dialog opens in the user's pictures folder (home when there is none), then where the last
// file was chosen, while that folder still exists.
TEST_F(FrmGerenciarOrdemAnexoTest, TheFileDialogOpensInThePicturesFolderThenInTheLastOneUsed)
{
    // A fresh home has no Pictures folder, which the first choice below needs.
    QTemporaryDir usuario;
    ScopedEnv ambiente;
    ambiente.Set("HOME", usuario.path().toUtf8());
    // The configuration folder also points inside the temporary home.
    ambiente.Set("XDG_CONFIG_HOME", (usuario.path() + QStringLiteral("/.config")).toUtf8());
    const QString imagens = usuario.path() + QStringLiteral("/Pictures");
    // Held by a unique_ptr so it can be deleted mid-test, making the last-used folder vanish.
    auto obra = std::make_unique<QTemporaryDir>();
    const QString foto = obra->filePath(QStringLiteral("quadro.png"));
    QFile arquivo(foto);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(ImagemPng());
    arquivo.close();

    editor = AbrirEditor(1);
    // Each choice, a cancel too, adds its line to the description: the sign that it was taken.
    Digitar(Control("mm_Descricao"), QStringLiteral("Quadro"));
    // Opens the dialog, chooses the file (empty: cancels) and returns the folder the dialog opened in.
    const auto abrir = [this](const QString& escolhido) {
        QString pasta;
        // This responder also takes the folder the dialog starts in and records it for the caller.
        ResponderProximoDialogoDeArquivo([&pasta, escolhido](const QString&, const QString& inicial) {
            pasta = inicial;
            return escolhido;
        });
        const QString antes = Descricao();
        Tocar(Control("sbtn_CarregarArquivo"));
        // A cancel also adds a line, so a change in the description marks every kind of answer.
        EXPECT_TRUE(WaitUntil([&] { return !editor->Ocupado() && Descricao() != antes; }));
        return pasta;
    };
    // No Pictures folder yet, so the dialog starts at home; choosing foto makes obra the last-used
    // folder.
    EXPECT_EQ(QDir(abrir(foto)), QDir(usuario.path())) << "no pictures folder: home";
    // Pictures now exists, but the last-used folder still wins.
    ASSERT_TRUE(QDir().mkpath(imagens));
    EXPECT_EQ(QDir(abrir(QString())), QDir(obra->path())) << "where the last file was found";
    EXPECT_EQ(QDir(abrir(QString())), QDir(obra->path())) << "a cancelled dialog changes nothing";
    // Deleting the temporary dir removes the last-used folder, so the dialog falls back to the
    // Pictures folder created earlier.
    obra.reset();
    EXPECT_EQ(QDir(abrir(QString())), QDir(imagens)) << "that folder is gone";
}

TEST_F(FrmGerenciarOrdemAnexoTest, CancellingTheDialogAddsAnEmptyLineAndKeepsTheBuffer)
{
    const QByteArray png = ImagemPng();
    editor = AbrirEditor(1);
    Carregar(0, CriarArquivo(QStringLiteral("a.png"), png), QStringLiteral("Imagens|*.jpg;*.png;*.jpeg"));
    // A cancelled dialog appends an empty name: "a.png" plus "\n" plus nothing gives "a.png\n".
    Carregar(0, QString(), QStringLiteral("Imagens|*.jpg;*.png;*.jpeg"));
    EXPECT_EQ(Descricao(), QStringLiteral("a.png\n"));
    EXPECT_EQ(editor->Arquivo(), png);
    EXPECT_TRUE(Control("lyt_ViewFoto")->isVisible());

    // Switching the kind keeps the bytes: they are saved under the kind chosen at saving time.
    Escolher(Control<QComboBox>("cbbxTipoArquivo"), 2);
    // Switching the kind swaps the preview layouts but leaves the PNG bytes in the buffer.
    EXPECT_TRUE(Control("lyt_ViewPDF")->isVisible());
    EXPECT_FALSE(Control("lyt_ViewFoto")->isVisible());
    Salvar();
    ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    // Saved as "pdf" although the bytes are a PNG, since the kind is read at save time.
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT tipo FROM ordem_servico_anexos")).toString(),
              QStringLiteral("pdf"));
}

TEST_F(FrmGerenciarOrdemAnexoTest, ListeningWithoutAWorkingAudioFileSaysSoAndOpensNothing)
{
    editor = AbrirEditor(1);
    // Cancelling the audio dialog leads to an error that names the working file at TempAudioPath.
    Carregar(1, QString(), QStringLiteral("Áudio|*.mp3;*.wav"));
    // The dialog shows the message's line break as a plain one.
    EXPECT_EQ(Recusa(mtError),
              QStringLiteral("Erro ao carregar áudio: Arquivo de mídia não encontrado.\n") + editor->TempAudioPath());
    // After the error the player stays closed and nothing is loaded.
    EXPECT_FALSE(editor->Audio()->Overlay()->isVisible());
    EXPECT_EQ(Descricao(), QStringLiteral(""));
    EXPECT_TRUE(editor->Arquivo().isEmpty());
}

TEST_F(FrmGerenciarOrdemAnexoTest, ARecordingMadeWithGravarIsSavedAsAudio)
{
    // Stops the test when no microphone is available for recording.
    ASSERT_TRUE(ExigirMicrofone());
    editor = AbrirEditor(1);
    Escolher(Control<QComboBox>("cbbxTipoArquivo"), 1);
    auto* fonte = Control<QComboBox>("cbbx_LibraryOrCamera");
    // Audio enables the source combo, starting on "Gravar", with two entries.
    EXPECT_TRUE(fonte->isEnabled());
    EXPECT_EQ(fonte->currentText(), QStringLiteral("Gravar"));
    EXPECT_EQ(fonte->count(), 2);

    GravarUmSegundo();
    // Closing the recorder also stops the capture.
    EXPECT_FALSE(editor->Audio()->Audio()->Capturing());

    // The working file must parse as a valid WAV before its bytes are compared with the buffer.
    const TWavInfo wav = LerWav(editor->TempAudioPath());
    ASSERT_TRUE(wav.valido);
    QFile gravado(editor->TempAudioPath());
    ASSERT_TRUE(gravado.open(QIODevice::ReadOnly));
    EXPECT_EQ(editor->Arquivo(), gravado.readAll()) << "the recording is the attachment to save";
    // Kept before saving because the editor may be deleted once it closes.
    const QString temporario = editor->TempAudioPath();
    Salvar();
    ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT tipo FROM ordem_servico_anexos")).toString(),
              QStringLiteral("audio"));
    EXPECT_FALSE(QFile::exists(temporario)) << "a successful save removes the working file";
}

// Only a regular file is read: a link to an endless device, a named pipe that would block the
// reading, or a folder is refused by its name with a message, and the reading itself stops at the
// limit whatever the name turned out to be.
TEST_F(FrmGerenciarOrdemAnexoTest, WhatIsNotARegularFileIsRefusedBeforeItIsRead)
{
    // A symbolic link to /dev/zero named like a PNG.
    const QString zeros = QDir(home->path()).filePath(QStringLiteral("zeros.png"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    const QString canal = QDir(home->path()).filePath(QStringLiteral("canal.pdf"));
    // A named pipe with no writer, named like a PDF; opening it for reading would block.
    ASSERT_EQ(mkfifo(QFile::encodeName(canal).constData(), 0600), 0);
    const QString pasta = QDir(home->path()).filePath(QStringLiteral("gravacoes.wav"));
    // A folder named like a WAV file.
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString conselho = QStringLiteral(" Escolha uma foto, um PDF ou um áudio gravado em disco.");
    struct Caso {
        int tipo;
        const char* filtro;
        QString arquivo;
        QString mensagem;
    };
    // The link's message also names its target, /dev/zero.
    const Caso casos[] = {
        {0, "Imagens|*.jpg;*.png;*.jpeg", zeros,
         QStringLiteral("zeros.png (atalho para /dev/zero) não é um arquivo comum e não serve como anexo.") + conselho},
        {2, "PDF|*.pdf", canal, QStringLiteral("canal.pdf não é um arquivo comum e não serve como anexo.") + conselho},
        {1, "Áudio|*.mp3;*.wav", pasta, QStringLiteral("gravacoes.wav é uma pasta e não serve como anexo.") + conselho},
    };
    editor = AbrirEditor(1);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arquivo.toStdString());
        Carregar(caso.tipo, caso.arquivo, QString::fromUtf8(caso.filtro));
        if (caso.tipo == 0)
            SaveScreenshot(editor->window(), QStringLiteral("anexo_nao_comum"));
        EXPECT_EQ(Recusa(mtWarning), caso.mensagem);
        EXPECT_TRUE(editor->Arquivo().isEmpty());
        EXPECT_TRUE(Descricao().isEmpty());

        // Read by a name that passed the check: what was opened is what counts.
        QByteArray bytes;
        QString erro;
        // LerArquivo refuses these paths on its own, leaving bytes empty and filling erro, apart
        // from the name check behind the dialog.
        EXPECT_FALSE(LerArquivo(caso.arquivo, bytes, erro));
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_FALSE(erro.isEmpty());
    }

    ScopedEnv limite;
    limite.Set("TARVIK_ANEXO_LIMITE_MB", "1");
    QByteArray bytes;
    QString erro;
    // With a 1 MB limit, 1,048,577 bytes are refused while exactly 1,048,576 are read whole, so
    // the limit counts 1 MB as 1024×1024 bytes and is inclusive.
    EXPECT_FALSE(LerArquivo(CriarArquivo(QStringLiteral("grande.pdf"), QByteArray(1024 * 1024 + 1, 'x')), bytes, erro));
    EXPECT_EQ(erro, QStringLiteral("o arquivo passa do limite de 1 MB para anexos."));
    EXPECT_TRUE(LerArquivo(CriarArquivo(QStringLiteral("cabe.pdf"), QByteArray(1024 * 1024, 'x')), bytes, erro));
    EXPECT_EQ(bytes.size(), 1024 * 1024);

    // A regular file is still taken after the refusals.
    Carregar(0, CriarArquivo(QStringLiteral("painel.png"), ImagemPng(240)),
             QStringLiteral("Imagens|*.jpg;*.png;*.jpeg"));
    // The refusals left the editor able to take a regular file.
    EXPECT_FALSE(editor->Arquivo().isEmpty());
}

// The recording's working file is in a folder of the process that only its user may enter, never at
// a name another account could know in the shared temporary folder; each editor has its own.
TEST_F(FrmGerenciarOrdemAnexoTest, TheRecordingsWorkingFileIsInAPrivateFolder)
{
    editor = AbrirEditor(1);
    const QFileInfo arquivo(editor->TempAudioPath());
    // The working file's folder is the one checked for its prefix and permissions.
    const QFileInfo pasta(arquivo.path());
    EXPECT_TRUE(pasta.isDir());
    EXPECT_TRUE(pasta.fileName().startsWith(QStringLiteral("tarvik-"))) << pasta.filePath().toStdString();
    // The User bits mirror the owner's for the current user, so they are masked off; what is left
    // must be exactly owner read, write and execute, with no group or other bits.
    EXPECT_EQ(pasta.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A fixed well-known name is ruled out.
    EXPECT_NE(arquivo.fileName(), QStringLiteral("audio_temp.wav"));
    const QString primeiro = arquivo.filePath();
    Tocar(Control("btnCancelar"));
    ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    // Cleared so Fechado speaks only for the second editor.
    resultadoEditor = -1;
    editor = AbrirEditor(1);
    // Each editor gets its own working path.
    EXPECT_NE(editor->TempAudioPath(), primeiro);
}

TEST_F(FrmGerenciarOrdemAnexoTest, ARecordingAboveTheLimitIsRefusedWhenTheRecorderCloses)
{
    ASSERT_TRUE(ExigirMicrofone());
    ScopedEnv limite;
    limite.Set("TARVIK_ANEXO_LIMITE_MB", "0.01"); // about 10 KB: less than a second of sound
    editor = AbrirEditor(1);
    Escolher(Control<QComboBox>("cbbxTipoArquivo"), 1);
    GravarUmSegundo();

    // The recording's size varies from run to run, so only the message's start and end are
    // checked.
    const QString mensagem = Recusa(mtWarning);
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("A gravação tem "))) << mensagem.toStdString();
    EXPECT_TRUE(
        mensagem.endsWith(QStringLiteral(", acima do limite de 0,01 MB para anexos. Grave um áudio mais curto.")))
        << mensagem.toStdString();
    // The refused recording leaves nothing in the buffer, so the save below is refused too.
    EXPECT_TRUE(editor->Arquivo().isEmpty()) << "nothing to save";
    Salvar();
    EXPECT_EQ(Recusa(mtWarning), QStringLiteral("Escolha ou grave o arquivo do anexo antes de salvar."));
    EXPECT_EQ(ContarAnexos(), 0);
}

TEST_F(FrmGerenciarOrdemAnexoTest, LookingAtEachKindOfAttachment)
{
    ASSERT_TRUE(ExigirMicrofone());
    // Four rows: a valid photo, a valid PDF, a broken PDF, and a silent WAV.
    InserirAnexo(QStringLiteral("foto"), ImagemPng(), QStringLiteral("Placa do compressor"));
    InserirAnexo(QStringLiteral("pdf"), DocumentoPdf(), QStringLiteral("Laudo técnico"));
    InserirAnexo(QStringLiteral("pdf"), QByteArray("%PDF-1.4 quebrado"), QStringLiteral("Nota fiscal"));
    InserirAnexo(QStringLiteral("audio"), WavSilencioso(88200), QStringLiteral("Ruído no motor"));
    // Indexes 0 to 3 below follow this order and pair with the descriptions checked.
    const TMemTable uuids =
        dm->conexao.query(QStringLiteral("SELECT item_uuid FROM ordem_servico_anexos ORDER BY item"));
    ASSERT_EQ(uuids.rowCount(), 4);

    // A photograph: the picture, every control disabled.
    editor = AbrirEditor(0, uuids.asString(0, QStringLiteral("item_uuid")));
    // The stored attachment loads after the editor opens, so the checks wait for the buffer.
    ASSERT_TRUE(WaitUntil([&] { return !editor->Arquivo().isEmpty() && !editor->Ocupado(); }));
    EXPECT_EQ(Control<QComboBox>("cbbxTipoArquivo")->currentIndex(), 0);
    EXPECT_EQ(Descricao(), QStringLiteral("Placa do compressor"));
    EXPECT_GT(FracaoAzul(Control("img_ViewImagem")), 0.2);
    // Every control is disabled, Cancel and Save included; only the top menu image closes the
    // editor.
    for (const char* nome : {"sbtn_CarregarArquivo", "cbbxTipoArquivo", "cbbx_LibraryOrCamera", "mm_Descricao",
                             "btnCancelar", "btnSalvar"})
        EXPECT_FALSE(Control(nome)->isEnabled()) << nome;
    Tocar(Control("img_menu_principal"));
    ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    EXPECT_EQ(resultadoEditor, int(mrOk)) << "look mode always closes with OK";

    // PDFs: the first page, or the fixed picture when the document cannot be drawn.
    for (const int linha : {1, 2}) {
        editor = AbrirEditor(0, uuids.asString(linha, QStringLiteral("item_uuid")));
        ASSERT_TRUE(WaitUntil([&] { return !editor->Arquivo().isEmpty() && !editor->Ocupado(); }));
        EXPECT_EQ(Control<QComboBox>("cbbxTipoArquivo")->currentIndex(), 2);
        EXPECT_EQ(Descricao(), linha == 1 ? QStringLiteral("Laudo técnico") : QStringLiteral("Nota fiscal"));
        EXPECT_TRUE(Control("lyt_ViewPDF")->isVisible());
        if (linha == 1)
            EXPECT_GT(FracaoAzul(Control("img_ViewPDF")), 0.15);
        else
            EXPECT_EQ(FracaoAzul(Control("img_ViewPDF")), 0.0);
        Tocar(Control("img_menu_principal"));
        ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    }

    // A recording plays at once; closing the player closes the editor with OK.
    editor = AbrirEditor(0, uuids.asString(3, QStringLiteral("item_uuid")));
    ASSERT_TRUE(WaitUntil([&] { return editor->Audio()->Overlay()->isVisible(); }));
    EXPECT_EQ(Control<QComboBox>("cbbxTipoArquivo")->currentIndex(), 1);
    EXPECT_EQ(Descricao(), QStringLiteral("Ruído no motor"));
    // The player is read-only, so its delete button is hidden.
    EXPECT_TRUE(editor->Audio()->SomenteLeitura());
    EXPECT_FALSE(Control("AudBtnExclusao1")->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return editor->Audio()->Audio()->Playing(); }));
    const QString temporario = editor->TempAudioPath();
    EXPECT_TRUE(QFile::exists(temporario));
    Tocar(Control("AudBtnFechar1"));
    ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    EXPECT_EQ(resultadoEditor, int(mrOk));
    // The working file is removed after the close, which is waited for.
    EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(temporario); })) << "the editor's end removes the working file";
}

TEST_F(FrmGerenciarOrdemAnexoTest, AHugeFileIsStoredWholeWhileTheScreenStaysResponsive)
{
    ASSERT_TRUE(ExigirMicrofone());
    // 300 MiB of sound data.
    constexpr qint64 kTamanho = 300LL * 1024 * 1024;
    // A company whose server takes files this large raises the attachments' limit.
    ScopedEnv limite;
    // Raised to 400 MB so 300 MiB plus the 44-byte header fits under the limit.
    limite.Set("TARVIK_ANEXO_LIMITE_MB", "400");
    const QString arquivo = CriarArquivo(QStringLiteral("gravacao_longa.wav"), WavSilencioso(kTamanho));
    editor = AbrirEditor(1);

    // While the file is read the event loop keeps running under the loading overlay.
    int tiques = 0;
    bool overlayVisto = false;
    QTimer relogio;
    // Counts ticks only while the editor is busy; if the read blocked the event loop, no tick
    // could fire during the load.
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (editor->Ocupado()) {
            ++tiques;
            // Records whether the loading backdrop was ever shown during the read.
            overlayVisto = overlayVisto || (TLoading::Backdrop() && TLoading::Backdrop()->isVisible());
        }
    });
    relogio.start(5);
    Carregar(1, arquivo, QStringLiteral("Áudio|*.mp3;*.wav"));
    relogio.stop();
    EXPECT_GT(tiques, 0);
    EXPECT_TRUE(overlayVisto);
    // The buffer holds the whole file: the 44-byte WAV header plus 300 MiB of data.
    EXPECT_EQ(editor->Arquivo().size(), 44 + kTamanho);
    EXPECT_TRUE(editor->Audio()->Overlay()->isVisible()) << "the loaded audio opens in the player";
    Tocar(Control("AudBtnFechar1"));

    Salvar();
    ASSERT_TRUE(WaitUntil([&] { return Fechado(); }));
    EXPECT_EQ(resultadoEditor, int(mrOk));
    // length() of the blob column counts its bytes, so the stored attachment is compared whole
    // without reading it back.
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT length(arquivo_anexo) FROM ordem_servico_anexos")).toLongLong(),
              44 + kTamanho);
}

} // namespace
