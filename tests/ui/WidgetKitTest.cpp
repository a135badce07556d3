// The kit's pieces as a user meets them: the two-picture check box, the four button looks,
// and the hand-over of work to the UI thread.
#include "GuiTestSupport.h"

#include "db/Exception.h"
#include "ui/HeaderBar.h"
#include "ui/TvkButton.h"
#include "ui/TvkCheckBox.h"
#include "ui/UiThread.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThread>

namespace {

using WidgetKitTest = GuiTest;

// Where a tap lands on the check box: on the tick, or on the box's rim at (1, 1).
enum class Tap { Tick, BoxRim };

// Compares RGB only: the 0xFFFFFF mask drops alpha, so a pixel of 0x00FFFFFF matches 0xFFFFFFFF.
// Every pixel is scanned, and an empty image gives false.
bool HasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
        }
    }
    return false;
}

} // namespace

TEST_F(WidgetKitTest, CheckBoxTogglesWithEachTap)
{
    // The cases show that a tap on the tick unticks the box and a tap on the rim only ticks it.
    // For example, {true, {Tick, BoxRim}} unticks and then ticks again: it ends true after 2
    // toggles.
    const struct {
        bool start;
        QList<Tap> taps;
        bool end;
        int toggles;
    } cases[] = {
        {true, {Tap::Tick}, false, 1},
        {false, {Tap::BoxRim}, true, 1},
        {true, {Tap::BoxRim}, true, 0},
        {true, {Tap::Tick, Tap::BoxRim}, true, 2},
        {true, {Tap::Tick, Tap::BoxRim, Tap::Tick}, false, 3},
    };
    TSampleForm* form = ShowSampleForm();
    TTvkCheckBox* box = form->checkBox;
    EXPECT_TRUE(box->isChecked()) << "ticked when created";
    for (const auto& c : cases) {
        // Set before connecting, so this change is not counted.
        box->setChecked(c.start);
        int toggles = 0;
        // Connected and disconnected per case, so toggles counts only this case's taps.
        const auto connection = QObject::connect(box, &TTvkCheckBox::toggled, [&toggles] { ++toggles; });
        for (const Tap tap : c.taps) {
            // The tick covers the middle of the box; only the rim of the box is the box itself.
            TapWindow(form, box->mapTo(form, tap == Tap::Tick ? box->rect().center() : QPoint(1, 1)));
        }
        QObject::disconnect(connection);
        EXPECT_EQ(box->isChecked(), c.end);
        EXPECT_EQ(box->Tick()->isVisible(), c.end);
        EXPECT_EQ(toggles, c.toggles);
    }
}

TEST_F(WidgetKitTest, ButtonLooks)
{
    const struct {
        TButtonStyle style;
        QRgb fill;
    } looks[] = {
        {TButtonStyle::BotaoVerde, 0xFF119B57},
        {TButtonStyle::BotaoAzul, 0xFF1B4092},
        {TButtonStyle::BotaoVermelho, 0xFFDC3545},
        {TButtonStyle::BotaoCinza, 0xFFCDCDCD},
    };
    ShowSampleForm();
    for (const auto& look : looks) {
        TTvkButton button(QStringLiteral("ACESSAR"), look.style);
        button.resize(200, 48);
        const QImage idle = button.grab().toImage();
        // (100, 4) lies on the top edge, well past the rounded corner, while (0, 0) sits in the
        // corner itself.
        EXPECT_EQ(idle.pixel(100, 4), look.fill);
        EXPECT_NE(idle.pixel(0, 0), look.fill) << "rounded corners";
        EXPECT_TRUE(HasColour(idle, 0xFFFFFFFF)) << "white text";
        button.setDown(true);
        // Cropped by 10 px at each side and 4 px at top and bottom, so only the button's inside is
        // searched.
        const QImage pressed = button.grab().toImage().copy(button.rect().adjusted(10, 4, -10, -4));
        EXPECT_TRUE(HasColour(pressed, 0xFFE5E5E5)) << "pressed text";
        // No pure white remains when pressed: the text itself changed colour.
        EXPECT_FALSE(HasColour(pressed, 0xFFFFFFFF));
    }
}

TEST_F(WidgetKitTest, SampleScreenScreenshot)
{
    TSampleForm* form = ShowSampleForm();
    form->edit->setText(QStringLiteral("Oficina Boa Vista Ltda"));
    EXPECT_EQ(form->size(), QSize(360, 570)) << "everything fits the mobile form";
    EXPECT_EQ(form->header->height(), 48);
    EXPECT_EQ(QFontInfo(form->header->Title()->font()).family(), QStringLiteral("Roboto"));
    SaveScreenshot(form, QStringLiteral("formulario-exemplo"));
    form->checkBox->setChecked(false);
    form->botaoAzul->setEnabled(false);
    SaveScreenshot(form, QStringLiteral("formulario-exemplo-desmarcado"));
}

TEST_F(WidgetKitTest, SynchronizeRunsOnTheUiThreadAndTheWorkerWaits)
{
    QThread* ui = QThread::currentThread();
    QThread* ranOn = nullptr;
    // Called on the UI thread, Synchronize runs the work before it returns.
    Synchronize([&] { ranOn = QThread::currentThread(); });
    EXPECT_EQ(ranOn, ui) << "at once when already there";

    ranOn = nullptr;
    bool doneWhenReturned = false;
    QString error;
    QThread* worker = QThread::create([&] {
        Synchronize([&] { ranOn = QThread::currentThread(); });
        // Read on the worker right after Synchronize returns. It is true only if the call waited
        // for the work to finish on the UI thread.
        doneWhenReturned = ranOn != nullptr;
        try {
            // An exception thrown in the work on the UI thread comes back out of Synchronize on
            // the worker.
            Synchronize([] { throw Exception(QStringLiteral("Falha na tela")); });
        } catch (const Exception& e) {
            error = e.message();
        }
    });
    worker->start();
    // Polled, so the UI thread can run the work the worker is waiting for.
    ASSERT_TRUE(WaitUntil([&] { return worker->isFinished(); }));
    delete worker;
    EXPECT_EQ(ranOn, ui);
    EXPECT_TRUE(doneWhenReturned);
    EXPECT_EQ(error, QStringLiteral("Falha na tela")) << "the error reaches the worker";
}

TEST_F(WidgetKitTest, QueueDoesNotWaitAndDropsWorkForAGoneContext)
{
    bool ranAtOnce = false;
    // On the UI thread, Queue runs the work at once.
    Queue([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce) << "at once on the UI thread";

    QThread* ui = QThread::currentThread();
    QThread* ranOn = nullptr;
    bool dropped = true;
    auto* context = new QObject;
    QThread* worker = QThread::create([&] {
        Queue([&] { ranOn = QThread::currentThread(); });
        // This work is tied to context, so deleting context before events are processed must drop
        // it.
        Queue([&] { dropped = false; }, context);
    });
    worker->start();
    worker->wait(); // the UI thread serves nothing meanwhile: the worker must not have waited
    delete worker;
    // No events have been processed yet, so the queued work has not run.
    EXPECT_EQ(ranOn, nullptr);
    // Deleted before any event is pumped: the first queued work still runs, and the one tied to
    // context never does.
    delete context;
    ASSERT_TRUE(WaitUntil([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn, ui);
    EXPECT_TRUE(dropped);
}
