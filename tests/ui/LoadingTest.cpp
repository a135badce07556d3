// The one loading overlay: shown and updated from any thread, faded in once, hidden at once
// for the user, and a clear error when there is no form to cover.
#include "GuiTestSupport.h"

#include "db/Exception.h"
#include "ui/Loading.h"
#include "ui/TvkButton.h"
#include "ui/TvkForm.h"
#include "ui/TvkLayer.h"
#include "ui/TvkRectangle.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSemaphore>
#include <QTest>
#include <QThread>

namespace {

// TLoading is one instance for the whole process, so each test must undo what it did to it before
// the next test starts.
class LoadingTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Saves the overlay colour before any test changes it with setCorBackground. TearDown puts
        // it back, so a later test that expects the starting fill does not see another test's
        // colour.
        m_background = TLoading::GetInstance()->CorBackground();
    }
    void TearDown() override
    {
        // The overlay is hidden before GuiTest::TearDown removes the windows, so no overlay
        // outlives its form into the next test.
        TLoading::Hide();
        TLoading::GetInstance()->setCorBackground(m_background);
        GuiTest::TearDown();
    }

    // Runs work on a worker thread while the UI thread keeps serving its hand-overs.
    static void OnWorker(const std::function<void()>& work)
    {
        // The worker starts at once. WaitUntil keeps pumping the UI thread's events until the
        // worker ends, and the thread object is deleted only after that wait.
        QThread* worker = QThread::create(work);
        worker->start();
        EXPECT_TRUE(WaitUntil([worker] { return worker->isFinished(); }));
        delete worker;
    }

private:
    QRgb m_background = 0;
};

// Counts only direct children named LoadingFundo, so the number is the overlays laid on this form
// itself. It is 1 when a second MsgSync reuses the overlay, and 0 on a form the overlay has left.
int OverlaysOn(QWidget* form)
{
    return int(form->findChildren<TTvkRectangle*>(QStringLiteral("LoadingFundo"), Qt::FindDirectChildrenOnly).size());
}

} // namespace

TEST_F(LoadingTest, ShownTwiceFromAWorkerItFadesInOnceAndTakesTheNewText)
{
    // Animations are scaled here instead of ending as they start, so the fade-in can still be
    // caught part way.
    qputenv("TARVIK_ANIMATION_SCALE", "0.5");
    TSampleForm* form = ShowSampleForm();
    QSemaphore firstShown;
    QSemaphore goOn;
    // Two texts with a handshake: firstShown tells the UI thread that the first MsgSync has
    // returned, and goOn holds back the second until the test has read the opacity in mid-fade.
    QThread* worker = QThread::create([&] {
        TLoading::MsgSync(QStringLiteral("Sincronizando clientes..."));
        firstShown.release();
        goOn.acquire();
        TLoading::MsgSync(QStringLiteral("Enviando ordens de serviço..."));
    });
    worker->start();
    // Polled through WaitUntil rather than acquired, so the UI thread keeps processing events
    // while the worker runs.
    ASSERT_TRUE(WaitUntil([&] { return firstShown.available() == 1; }));
    QPointer<TTvkRectangle> backdrop = TLoading::Backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(TLoading::Status()->text(), QStringLiteral("Sincronizando clientes..."));
    // before records how far the first fade had got. The EXPECT_GE below then shows that the
    // second MsgSync carried on from there instead of starting from zero.
    ASSERT_TRUE(WaitUntil([&] { return backdrop->opacity() > 0; })) << "fading in";
    const qreal before = backdrop->opacity();

    goOn.release();
    ASSERT_TRUE(WaitUntil([&] { return worker->isFinished(); }));
    delete worker;
    EXPECT_EQ(TLoading::Backdrop(), backdrop.data()) << "the same overlay";
    EXPECT_GE(backdrop->opacity(), before) << "its fade went on instead of starting again";
    EXPECT_EQ(OverlaysOn(form), 1);
    EXPECT_EQ(TLoading::Status()->text(), QStringLiteral("Enviando ordens de serviço..."));
    // The fade is expected to settle at opacity 0.8, not at full opacity.
    EXPECT_TRUE(WaitUntil([&] { return qFuzzyCompare(backdrop->opacity(), 0.8); }));
}

TEST_F(LoadingTest, WhileShownItTakesEveryPressAndAfterHideTheFormIsUsableAtOnce)
{
    qputenv("TARVIK_ANIMATION_SCALE", "0.5");
    TSampleForm* form = ShowSampleForm();
    // The point is taken in form coordinates before the overlay exists. The later taps then aim at
    // the button even while the overlay lies on top of it.
    const QPoint button = form->botaoVerde->geometry().center();
    form->activateWindow();
    form->edit->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return form->edit->hasFocus(); }));
    TLoading::MsgSync(QStringLiteral("Aguarde..."));
    EXPECT_FALSE(form->edit->hasFocus()) << "the status line takes the focus from the edit";
    // The tap lands on the overlay, which lies on top, so clicks stays 0.
    TapWindow(form, button);
    EXPECT_EQ(form->clicks, 0);

    QPointer<TTvkRectangle> old = TLoading::Backdrop();
    // Hide clears Backdrop at once, but the old rectangle lives on while it fades out. The
    // QPointer shows when it is finally freed.
    TLoading::Hide();
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
    EXPECT_NE(old, nullptr) << "still fading out";
    // The fading overlay still exists, yet this tap reaches the button: after Hide the overlay no
    // longer takes presses.
    TapWindow(form, button);
    EXPECT_EQ(form->clicks, 1);

    // A second Hide while nothing is shown is harmless. The following MsgSync must build a new
    // overlay instead of bringing back the fading one.
    TLoading::Hide();
    TLoading::MsgSync(QStringLiteral("Aguarde, validando seu login.."));
    EXPECT_NE(TLoading::Backdrop(), old.data()) << "a fresh overlay over the fading one";
    EXPECT_TRUE(WaitUntil([&] { return old.isNull(); })) << "the faded overlay is freed";
    // Once the faded one is freed, only the fresh overlay remains on the form.
    EXPECT_EQ(OverlaysOn(form), 1);
}

// While the overlay is up the form gets no key: nothing typed, no button pressed, no Escape.
TEST_F(LoadingTest, WhileShownTheFormGetsNoKey)
{
    // A QPointer, because the Escape at the end must close and free the form.
    QPointer<TSampleForm> form = ShowSampleForm();
    Tocar(form->edit);
    TLoading::MsgSync(QStringLiteral("Salvando..."));
    // Each key is one the form could act on: typing, moving the focus, pressing a button, closing.
    for (const Qt::Key tecla : {Qt::Key_A, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape})
        Teclar(form, tecla);
    // Delivers anything still queued from the keys before the form's state is read.
    QCoreApplication::processEvents();
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(form->isClosed());
    EXPECT_TRUE(form->edit->text().isEmpty());
    EXPECT_EQ(form->clicks, 0);
    TLoading::Hide();
    Teclar(form, Qt::Key_Escape);
    // The same Escape now closes the form, so the keys were blocked only while the overlay was up.
    EXPECT_TRUE(WaitUntil([&] { return form.isNull(); }));
}

TEST_F(LoadingTest, HideWithoutOverlayDoesNothing)
{
    ShowSampleForm();
    TLoading::Hide();
    // Hide from a worker with nothing shown neither throws nor creates an overlay.
    OnWorker([] { TLoading::Hide(); });
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
}

TEST_F(LoadingTest, WithoutActiveFormTheWorkerGetsTheError)
{
    QString error;
    // No form is shown, so there is no active form. The exception is caught on the worker, and
    // OnWorker returns only after the worker has finished, so error is complete when it is read.
    OnWorker([&error] {
        try {
            TLoading::MsgSync(QStringLiteral("Aguarde..."));
        } catch (const Exception& e) {
            error = e.message();
        }
    });
    EXPECT_EQ(error, QStringLiteral("Loading não pode ser mostrado por que o Formulário dono não foi definido"));
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
}

TEST_F(LoadingTest, TheOverlayFollowsTheActiveFormAndItsColour)
{
    TSampleForm* home = ShowSampleForm();
    TLoading::MsgSync(QStringLiteral("Carregando..."));
    EXPECT_EQ(TLoading::Backdrop()->parentWidget(), home);
    // This test calls no setCorBackground before this point, so the fill is the instance's
    // starting colour, which is expected to be 0xFF00A8F3.
    EXPECT_EQ(TLoading::Backdrop()->fill(), 0xFF00A8F3u);

    // A modal form over home becomes the active form. The overlay already on home is expected to
    // move to it, fill it whole and take the new colour, leaving home with none.
    auto* list = new TSampleForm;
    list->ShowModal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    TLoading::GetInstance()->setCorBackground(0xFF07417A);
    OnWorker([] { TLoading::MsgSync(QStringLiteral("Carregando ordens...")); });
    EXPECT_EQ(TLoading::Backdrop()->parentWidget(), list);
    EXPECT_EQ(TLoading::Backdrop()->geometry(), list->rect());
    EXPECT_EQ(TLoading::Backdrop()->fill(), 0xFF07417Au);
    EXPECT_EQ(OverlaysOn(home), 0);
}

// The backdrop lets the form show through, but not behind the spinner and its text: the sample
// form's logo, a dark square under the centre, is hidden there by a plain panel.
TEST_F(LoadingTest, TheSpinnerAndItsTextSitOnAPlainPanelWhateverLiesBeneath)
{
    TSampleForm* form = ShowSampleForm();
    TLoading::GetInstance()->setCorBackground(0xFF07417A);
    TLoading::MsgSync(QStringLiteral("Sincronizando clientes... ⏳"));
    // geometry() is in the parent's coordinates. These match the form's because the overlay fills
    // the form from its origin.
    const QPoint centro = form->findChild<QWidget*>(QStringLiteral("LoadingArco"))->geometry().center();
    QWidget* logo = form->findChild<QWidget*>(QStringLiteral("Image_Logo"));
    // Precondition: the logo lies under the spinner. Without it the pixel checks could not show
    // that the panel hides the form there.
    ASSERT_TRUE(QRect(logo->mapTo(form, QPoint(0, 0)), logo->size()).contains(centro));
    const QImage tela = form->grab().toImage();
    // Allows up to 2 per channel around 0x07, 0x41, 0x7A. For example, 0x08, 0x40, 0x7B counts as
    // the panel.
    const auto fundo = [](QRgb p) {
        return qAbs(qRed(p) - 0x07) <= 2 && qAbs(qGreen(p) - 0x41) <= 2 && qAbs(qBlue(p) - 0x7A) <= 2;
    };
    // The centre, points just beside it, and points 40 px off are all expected to be on the plain
    // panel.
    for (const QPoint p :
         {centro, centro + QPoint(-12, 0), centro + QPoint(0, 12), centro + QPoint(-40, 0), centro + QPoint(40, -20)})
        EXPECT_TRUE(fundo(tela.pixel(p))) << p.x() << "," << p.y() << " " << std::hex << tela.pixel(p);
    // At (10, 200), outside the panel, the translucent backdrop blends with the form, so the
    // colour is not the plain panel colour.
    EXPECT_FALSE(fundo(tela.pixel(10, 200))) << "elsewhere the form still shows through";
}

TEST_F(LoadingTest, Screenshot)
{
    TSampleForm* form = ShowSampleForm();
    TLoading::GetInstance()->setCorBackground(0xFF07417A);
    TLoading::MsgSync(QStringLiteral("Sincronizando clientes... ⏳"));
    SaveScreenshot(form, QStringLiteral("carregando"));
    // A long text that must wrap onto more than one line.
    TLoading::MsgSync(QStringLiteral("Enviando 12 ordens de serviço e 34 anexos para o servidor central, aguarde..."));
    SaveScreenshot(form, QStringLiteral("carregando-texto-longo"));
    const QLabel* status = TLoading::Status();
    // heightForWidth at the label's own width must fit its height, so the wrapped text is not cut
    // off. The label's bottom must also stay inside the form.
    EXPECT_LE(status->heightForWidth(status->width()), status->height());
    EXPECT_LE(status->geometry().bottom(), form->height());
}

// A status that counts ("<n> de <m>") fills the thin bar under the text to n/m; any other text hides it.
TEST_F(LoadingTest, ACountingStatusFillsTheProgressBarUnderTheText)
{
    TSampleForm* form = ShowSampleForm();
    TLoading::GetInstance()->setCorBackground(0xFF07417A);
    struct Caso {
        const char* texto;
        int valor; // -1: the bar is hidden
        int maximo;
    };
    // Traced cases: "3 de 40" gives 3/40. "7 de 5" is clamped to 5/5. A maximum of 0, a maximum
    // too large for an int, "2 de cobre" with no number after "de", and "Conta de luz" all hide
    // the bar.
    const Caso casos[] = {
        {"Sincronizando clientes...", -1, 0},
        {"Enviando OS 3 de 40", 3, 40},
        {"Sincronizando cliente 9 de 40", 9, 40},
        {"Enviando ordem atualizada 2 de 5", 2, 5},
        {"Aguarde...", -1, 0},
        {"Sincronizando OS 1 de 3", 1, 3},
        {"Enviando OS 3 de 0", -1, 0},
        {"Enviando OS 7 de 5", 5, 5},
        {"Enviando item: Cabo de 2 de cobre", -1, 0},
        {"Conta de luz", -1, 0},
        {"Enviando OS 1 de 99999999999999999999", -1, 0},
        {"Enviando OS 40 de 40", 40, 40},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Each text arrives from a worker, and OnWorker waits until it has been shown.
        OnWorker([&c] { TLoading::MsgSync(QString::fromUtf8(c.texto)); });
        auto* barra = form->findChild<QProgressBar*>(QStringLiteral("LoadingProgresso"));
        ASSERT_NE(barra, nullptr);
        // The bar shares the status label's parent, so it comes and goes with the overlay.
        EXPECT_EQ(barra->parentWidget(), TLoading::Status()->parentWidget()) << "part of the overlay";
        EXPECT_EQ(barra->isVisible(), c.valor >= 0);
        if (c.valor < 0)
            continue;
        EXPECT_EQ(barra->maximum(), c.maximo);
        EXPECT_EQ(barra->value(), c.valor);
        const QRect texto = TLoading::Status()->geometry();
        EXPECT_GT(barra->geometry().top(), texto.bottom()) << "under the text";
        EXPECT_LE(barra->height(), 6) << "a thin bar";
        // Both centres are in the same parent's coordinates, so equal x means the bar sits centred
        // under the text.
        EXPECT_EQ(barra->geometry().center().x(), texto.center().x()) << "centred under the text";
        EXPECT_LE(barra->mapTo(form, QPoint(0, barra->height())).y(), form->height());
    }
    TLoading::MsgSync(QStringLiteral("Enviando OS 3 de 4"));
    SaveScreenshot(form, QStringLiteral("carregando-progresso"));

    // A fresh overlay starts without a bar until a counting text comes.
    TLoading::Hide();
    // After Hide this MsgSync builds a new overlay. Its bar must start hidden even though the last
    // text before Hide was a counting one.
    TLoading::MsgSync(QStringLiteral("Carregando..."));
    auto* nova = TLoading::Status()->parentWidget()->findChild<QProgressBar*>(QStringLiteral("LoadingProgresso"));
    ASSERT_NE(nova, nullptr);
    EXPECT_FALSE(nova->isVisible());
}
