/*
 * GUI tests of TAudioVisualControl on a sample form. They cover recording from the microphone
 * while TTomDeTeste plays its tone, checking the WAV file written, playback and its progress bar,
 * discarding, closing, listen-only mode, resizing and the error messages. Each test gets a fresh
 * form and control from SetUp. The recording path lies in a temporary folder whose gravacoes
 * subfolder does not exist yet. fechamentos collects every file name the control reports through
 * its close callback. Widgets are found by object name, so a renamed widget fails the lookup in
 * Control.
 */
#include "AudioTestSupport.h"
#include "GuiTestSupport.h"

#include "db/Exception.h"
#include "ui/AudioControl.h"
#include "ui/AudioVisualControl.h"
#include "ui/TvkRectangle.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// kVerdeMar is the record button's fill while idle, and kAzulGravando its fill while recording.
constexpr QRgb kVerdeMar = 0xFF2E8B57;
constexpr QRgb kAzulGravando = 0xFF1E90FF;

class AudioVisualControlTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        form = ShowSampleForm();
        audio = new TAudioVisualControl(form);
        // The handler checks that the control itself is the sender and only records names. The
        // tests then compare the list or its size.
        audio->setOnclosed([this](QObject* sender, const QString& nome) {
            EXPECT_EQ(sender, audio);
            fechamentos.append(nome);
        });
        // The path's folder is not created here, so abrir has to create it.
        arquivo = pasta.filePath(QStringLiteral("gravacoes/audio_temp.wav"));
    }

    void TearDown() override
    {
        delete audio;
        GuiTest::TearDown();
    }

    template <typename T = QWidget>
    T* Control(const char* name) const
    {
        // A missing widget adds a failure that names it, and the helper returns null.
        T* w = form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    TTvkRectangle* BotaoGravar() const { return Control<TTvkRectangle>("AudBtnGravacao1"); }
    QLabel* Tempo() const { return Control<QLabel>("lbGravacao"); }
    // isVisible is true only when the widget and all of its ancestors are shown.
    bool Mostrado(const char* name) const { return Control(name)->isVisible(); }

    // Records for about the given number of timer ticks and returns the seconds between the taps.
    double Gravar(int segundos)
    {
        QElapsedTimer relogio;
        Tocar(BotaoGravar());
        relogio.start();
        EXPECT_EQ(BotaoGravar()->fill(), kAzulGravando);
        EXPECT_TRUE(audio->Audio()->Capturing());
        const QString alvo = QStringLiteral("00:00:%1").arg(segundos, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(WaitUntil([&] { return Tempo()->text() == alvo; })) << Tempo()->text().toStdString();
        Tocar(BotaoGravar());
        return double(relogio.elapsed()) / 1000.0;
    }

    QTemporaryDir pasta;
    QString arquivo;
    TSampleForm* form = nullptr;
    TAudioVisualControl* audio = nullptr;
    QStringList fechamentos;
};

TEST_F(AudioVisualControlTest, RecordsTheMicrophoneIntoAWavFileAndPlaysItBack)
{
    ASSERT_TRUE(ExigirMicrofone());
    TTomDeTeste tom;
    // The tone must be actually playing before recording, or the file would hold silence.
    ASSERT_TRUE(WaitUntil([&] { return tom.Tocando(); }));

    audio->abrir(arquivo);
    EXPECT_TRUE(QDir(pasta.filePath(QStringLiteral("gravacoes"))).exists()) << "the file's folder is made";
    EXPECT_TRUE(audio->Overlay()->isVisible());
    EXPECT_TRUE(Mostrado("rcCentro"));
    EXPECT_TRUE(Mostrado("AudBtnFechar1"));
    EXPECT_TRUE(Mostrado("lyGravacao"));
    EXPECT_FALSE(Mostrado("lyPlay"));
    EXPECT_FALSE(Mostrado("AudBtnExclusao1"));
    EXPECT_EQ(Tempo()->text(), QStringLiteral("Clique no microfone para gravar"));
    EXPECT_EQ(BotaoGravar()->fill(), kVerdeMar);
    // Each abrir adds one to CountExibition.
    EXPECT_EQ(audio->CountExibition(), 1.0f);

    QElapsedTimer relogio;
    Tocar(BotaoGravar());
    relogio.start();
    EXPECT_EQ(BotaoGravar()->fill(), kAzulGravando);
    EXPECT_TRUE(Mostrado("AudBtnExclusao1"));
    EXPECT_TRUE(Mostrado("lbExclusao"));
    // Both tips slid in: the blue one over the card's left edge, the red one under its right edge.
    QWidget* cartao = Control("rcCentro");
    // While recording, the blue tip sits 40 pixels above the card's top-left corner.
    EXPECT_EQ(Control("rcInfo")->geometry().topLeft(), cartao->geometry().topLeft() - QPoint(0, 40));
    EXPECT_EQ(Control("rcInfoExc")->geometry().right(), cartao->geometry().right());
    EXPECT_EQ(Tempo()->text(), QStringLiteral("00:00:00"));
    // Three timer ticks make roughly three seconds of recording.
    for (const char* tique : {"00:00:01", "00:00:02", "00:00:03"})
        EXPECT_TRUE(WaitUntil([&] { return Tempo()->text() == QLatin1String(tique); })) << tique;
    SaveScreenshot(form, QStringLiteral("audio_gravando"));
    Tocar(BotaoGravar());
    const double gravado = double(relogio.elapsed()) / 1000.0;

    EXPECT_FALSE(audio->Audio()->Capturing());
    EXPECT_FALSE(Mostrado("lyGravacao"));
    EXPECT_TRUE(Mostrado("lyPlay"));
    EXPECT_TRUE(Mostrado("AudBtnExclusao1"));
    const TWavInfo wav = LerWav(arquivo);
    ASSERT_TRUE(wav.valido);
    EXPECT_EQ(wav.canais, 1);
    EXPECT_EQ(wav.taxa, 44100);
    EXPECT_NEAR(wav.segundos, gravado, 0.6);
    // The generated sine peaks at 16383, an RMS near 11585 if it arrives unchanged. A threshold of
    // 3000 allows for loss on the way while still ruling out silence.
    EXPECT_GT(wav.rms, 3000.0) << "the tone was heard";
    EXPECT_NEAR(wav.cruzamentosPorSegundo, 880.0, 60.0) << "a 440 Hz tone crosses zero 880 times a second";

    // The new recording plays at once and the bar follows it.
    auto* barra = Control<QProgressBar>("pgPlay");
    // The player learns the file's length a moment after it starts; on a loaded machine its first
    // positions can come before that.
    EXPECT_TRUE(WaitUntil([&] { return barra->value() > 0 && barra->maximum() > 1; }));
    // The bar's maximum is in milliseconds, so it must be within 100 ms of the file's length.
    EXPECT_NEAR(barra->maximum(), wav.segundos * 1000, 100);
    SaveScreenshot(form, QStringLiteral("audio_player"));
    // Passing halfway shows that the bar follows the player's position rather than standing still.
    EXPECT_TRUE(WaitUntil([&] { return barra->value() > barra->maximum() / 2; }));
}

TEST_F(AudioVisualControlTest, DiscardingRemovesTheRecordingAndRecordingAgainReusesTheName)
{
    ASSERT_TRUE(ExigirMicrofone());
    TTomDeTeste tom;
    audio->abrir(arquivo);
    Gravar(1);
    ASSERT_TRUE(QFile::exists(arquivo));

    // The trash button deletes the file and returns the control to its ready-to-record state.
    Tocar(Control("AudBtnExclusao1"));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(Mostrado("lyGravacao"));
    EXPECT_FALSE(Mostrado("lyPlay"));
    EXPECT_FALSE(Mostrado("AudBtnExclusao1"));
    EXPECT_FALSE(Mostrado("lbExclusao"));
    EXPECT_EQ(Tempo()->text(), QStringLiteral("Clique no microfone para gravar"));
    EXPECT_EQ(BotaoGravar()->fill(), kVerdeMar);
    // The tips went back off the card.
    EXPECT_FALSE(Control("rcCentro")->geometry().intersects(Control("rcInfo")->geometry().translated(0, 40)));

    const double segunda = Gravar(2);
    const TWavInfo wav = LerWav(arquivo);
    ASSERT_TRUE(wav.valido);
    EXPECT_NEAR(wav.segundos, segunda, 0.6);
    // Recording again writes over the same name and leaves no OLD_ copy beside it.
    EXPECT_FALSE(QFile::exists(QFileInfo(arquivo).dir().filePath(QStringLiteral("OLD_audio_temp.wav"))));

    // The label discards too, this time while recording.
    Tocar(Control("lyPlay"));
    Tocar(Control("lbExclusao"));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(Mostrado("lyGravacao"));
    // Neither way of discarding reports a file through the close callback.
    EXPECT_TRUE(fechamentos.isEmpty());
}

TEST_F(AudioVisualControlTest, ClosingWhileRecordingKeepsTheFileAndReportsIt)
{
    ASSERT_TRUE(ExigirMicrofone());
    TTomDeTeste tom;
    audio->abrir(arquivo);
    Tocar(BotaoGravar());
    ASSERT_TRUE(WaitUntil([&] { return Tempo()->text() == QStringLiteral("00:00:01"); }));

    Tocar(Control("AudBtnFechar1"));
    // Closing while recording reports the file exactly once and stops the capture.
    EXPECT_EQ(fechamentos, QStringList{arquivo});
    EXPECT_FALSE(audio->Audio()->Capturing());
    EXPECT_TRUE(WaitUntil([&] { return !audio->Overlay()->isVisible(); }));
    const TWavInfo wav = LerWav(arquivo);
    EXPECT_TRUE(wav.valido);
    // The file holds at least the second recorded before closing, minus a margin.
    EXPECT_GT(wav.segundos, 0.5);
}

TEST_F(AudioVisualControlTest, ListenOnlyOnAMissingFileRaisesAndStaysClosed)
{
    // In listen-only mode, a missing file raises an Exception whose message is a fixed text
    // followed by the path.
    audio->setSomenteLeitura(true);
    try {
        audio->abrir(arquivo);
        FAIL() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Arquivo de mídia não encontrado.\r\n") + arquivo);
    }
    EXPECT_FALSE(audio->Overlay()->isVisible());
    // ouvir raises the same way for the missing file.
    EXPECT_THROW(audio->ouvir(arquivo), Exception);
    EXPECT_TRUE(fechamentos.isEmpty());
}

TEST_F(AudioVisualControlTest, OpeningAnExistingFilePlaysItAtOnceWithTheTrashUnlessListenOnly)
{
    ASSERT_TRUE(ExigirMicrofone());
    {
        // The block ends the tone before the playback checks.
        TTomDeTeste tom;
        audio->abrir(arquivo);
        Gravar(1);
    }
    Tocar(Control("AudBtnFechar1"));
    // The count stays at 1 through the loop, because Back never reports a file.
    ASSERT_EQ(fechamentos.size(), 1);

    for (const bool somenteLeitura : {false, true}) {
        SCOPED_TRACE(somenteLeitura ? "listen-only" : "record and listen");
        audio->setSomenteLeitura(somenteLeitura);
        audio->abrir(arquivo);
        EXPECT_TRUE(Mostrado("lyPlay"));
        EXPECT_FALSE(Mostrado("lyGravacao"));
        EXPECT_EQ(Mostrado("AudBtnExclusao1"), !somenteLeitura);
        // Opening an existing file starts playback without a tap.
        EXPECT_TRUE(WaitUntil([&] { return audio->Audio()->Playing(); }));
        // The bar ends short of the trash, or of the card's edge when there is no trash.
        QWidget* barra = Control("pgPlay");
        // This is the bar's right end in the card's coordinates.
        const int fimBarra = barra->mapTo(Control("rcCentro"), QPoint(barra->width(), 0)).x();
        const int limite = somenteLeitura ? Control("rcCentro")->width() : Control("lbExclusao")->x();
        EXPECT_LE(fimBarra, limite);
        if (somenteLeitura)
            SaveScreenshot(form, QStringLiteral("audio_player_somente_leitura"));

        // Back hides the overlay and stops the sound without reporting a file.
        QKeyEvent voltar(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QApplication::sendEvent(form, &voltar);
        // The form accepts the Back key, so it does not go on to close anything else.
        EXPECT_TRUE(voltar.isAccepted());
        EXPECT_FALSE(audio->Audio()->Playing());
        EXPECT_TRUE(WaitUntil([&] { return !audio->Overlay()->isVisible(); }));
        EXPECT_EQ(fechamentos.size(), 1);
    }
    // The three abrir calls are the recording one and one per pass of the loop.
    EXPECT_EQ(audio->CountExibition(), 3.0f);
}

TEST_F(AudioVisualControlTest, PlayingAFileThatVanishedInListenOnlyModeSaysNoAudioWasFound)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile wav(arquivo);
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    // An all-zero 44-byte file: LerWav would reject it, but abrir still opens the player for it.
    wav.write(QByteArray(44, '\0'));
    wav.close();
    audio->setSomenteLeitura(true);
    audio->abrir(arquivo);
    ASSERT_TRUE(Mostrado("lyPlay"));
    TextoDaMensagem(); // whatever the player said of the empty file

    ASSERT_TRUE(QFile::remove(arquivo));
    // With the file gone, tapping play shows the message and runs the discard steps.
    Tocar(Control("AudBtnPlay1"));
    EXPECT_EQ(TextoDaMensagem(), QStringLiteral("Nenhum áudio encontrado."));
    EXPECT_TRUE(Mostrado("lyGravacao")) << "the discard steps ran";
    EXPECT_FALSE(Mostrado("lyPlay"));
    EXPECT_FALSE(Mostrado("AudBtnExclusao1"));
}

TEST_F(AudioVisualControlTest, ResizingKeepsTheCardCentredAtTwoThirdsOfTheWidthPlusSixty)
{
    audio->abrir(arquivo);
    // For example, at 360 wide the card is 360 * 2 / 3 + 60 = 300 pixels.
    for (const QSize tamanho : {QSize(360, 570), QSize(480, 640), QSize(420, 520)}) {
        SCOPED_TRACE(tamanho.width());
        form->resize(tamanho);
        QWidget* cartao = Control("rcCentro");
        EXPECT_EQ(audio->Overlay()->size(), tamanho);
        EXPECT_EQ(Control("rcFundo")->size(), tamanho);
        EXPECT_EQ(cartao->width(), tamanho.width() * 2 / 3 + 60);
        EXPECT_EQ(cartao->geometry().center().x(), QRect(QPoint(), tamanho).center().x());
        EXPECT_EQ(cartao->geometry().center().y(), QRect(QPoint(), tamanho).center().y());
        QWidget* fechar = Control("AudBtnFechar1");
        // The close button is centred horizontally on the form.
        EXPECT_EQ(fechar->x() + fechar->width() / 2, tamanho.width() / 2);
        // Before recording, the blue tip is parked at or beyond the right edge of the form.
        EXPECT_GE(Control("rcInfo")->x(), tamanho.width()) << "the blue tip waits off screen";
    }
    SaveScreenshot(form, QStringLiteral("audio_pronto_para_gravar"));
    // After fechar the form's size is its own business again.
    audio->fechar();
    EXPECT_TRUE(WaitUntil([&] { return !audio->Overlay()->isVisible(); }));
    form->resize(400, 600);
    EXPECT_NE(audio->Overlay()->size(), QSize(400, 600));
}

TEST_F(AudioVisualControlTest, AFileThatIsNotAudioReportsThePlayError)
{
    ASSERT_TRUE(ExigirMicrofone());
    QFile lixo(arquivo);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto não é um arquivo de áudio");
    lixo.close();

    // ouvir reports the error in a message box that may appear later, so the test polls until one
    // has text.
    audio->ouvir(arquivo);
    QString texto;
    ASSERT_TRUE(WaitUntil([&] { return !(texto = TextoDaMensagem()).isEmpty(); }));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Erro ao dar \"Play\": "))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n\r\nArquivo: ") + arquivo)) << texto.toStdString();
}

TEST_F(AudioVisualControlTest, WithoutAServerThereIsNoMicrophone)
{
    QProcess sonda;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The probe runs in a process of its own, with PULSE_SERVER pointing to a socket path in the
    // temporary folder that nothing creates, so no sound server answers. The offscreen platform
    // needs no display.
    ambiente.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + pasta.filePath(QStringLiteral("nenhum")));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    sonda.setProcessEnvironment(ambiente);
    sonda.start(QStringLiteral(TARVIK_AUDIO_PROBE), {arquivo});
    // The probe gets up to 60 seconds to finish.
    ASSERT_TRUE(sonda.waitForFinished(60000));
    EXPECT_EQ(sonda.exitCode(), 0) << sonda.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(sonda.readAllStandardOutput()).trimmed(),
              QStringLiteral("Desculpe, microfone inválido!"));
    // Without a microphone, no file is written.
    EXPECT_FALSE(QFile::exists(arquivo));
}

} // namespace
