// Screens close with a result code, call their close procedure once and free themselves;
// the registry knows the main form and the form the user is looking at.
#include "GuiTestSupport.h"

#include "ui/AppWindow.h"
#include "ui/FormRegistry.h"
#include "ui/HeaderBar.h"
#include "ui/ModalResult.h"
#include "ui/TvkImage.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// how labels the trace, close performs one way of closing, and expected is the only result the
// ShowModal callback may receive.
struct CloseCase {
    const char* how;
    std::function<void(TSampleForm&)> close;
    int expected;
};

using FormTest = GuiTest;

} // namespace

TEST_F(FormTest, EveryWayOfClosingReportsItsResultOnceAndFreesTheForm)
{
    // "double close" sets the result and then calls close(). It must still report once, keeping
    // mrOk instead of the mrCancel that close() alone gives.
    const CloseCase cases[] = {
        {"result OK", [](TSampleForm& f) { f.setModalResult(mrOk); }, mrOk},
        {"result Cancel", [](TSampleForm& f) { f.setModalResult(mrCancel); }, mrCancel},
        {"accept", [](TSampleForm& f) { f.accept(); }, mrOk},
        {"close()", [](TSampleForm& f) { f.close(); }, mrCancel},
        {"back arrow", [](TSampleForm& f) { Tocar(f.header->BackArrow()); }, mrCancel},
        {"Escape key", [](TSampleForm& f) { Teclar(&f, Qt::Key_Escape); }, mrCancel},
        {"double close", [](TSampleForm& f) { f.setModalResult(mrOk); f.close(); }, mrOk},
    };
    TSampleForm* opener = ShowSampleForm();
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.how);
        // A QPointer, so the test can see when the form has freed itself.
        QPointer<TSampleForm> form = new TSampleForm;
        QSignalSpy finished(form.data(), &QDialog::finished);
        QList<int> results;
        // The callback gets its own copy of the QPointer. It checks that the form still exists
        // when the result is reported, which means deletion comes later.
        form->ShowModal([&results, form](int ModalResult) {
            EXPECT_FALSE(form.isNull()) << "the form is still there for its opener";
            results.append(ModalResult);
        });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        EXPECT_EQ(form->window(), opener->window()) << "inside the program's one window";
        EXPECT_EQ(TAppWindow::Instance()->Top(), form.data());

        c.close(*form);

        // Exactly one result and one finished signal, for every way of closing.
        EXPECT_EQ(results, QList<int>{c.expected});
        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(WaitUntil([&] { return form.isNull(); })) << "the form frees itself";
        // With the closed form gone, the form that opened it is active again.
        EXPECT_EQ(ActiveForm(), opener);
    }
}

TEST_F(FormTest, FormsHaveTheMobileSizes)
{
    TTvkForm screen;
    TTvkForm start(nullptr, TTvkForm::kStartFormSize);
    EXPECT_EQ(screen.size(), QSize(360, 570));
    // The start-form size option gives a form one pixel narrower than the default 360 × 570.
    EXPECT_EQ(start.size(), QSize(359, 570));
}

TEST_F(FormTest, ActiveFormIsTheTopVisibleOneAndTheMainFormCanBeReplaced)
{
    EXPECT_EQ(ActiveForm(), nullptr);
    TSampleForm* home = ShowSampleForm();
    EXPECT_EQ(MainForm(), home) << "the first form shown is the main form";
    EXPECT_EQ(ActiveForm(), home);

    QPointer<TSampleForm> list = new TSampleForm;
    // list becomes the main form before it is shown. Its close callback hands the role back to
    // home, which the check after list->close() depends on.
    SetMainForm(list);
    list->ShowModal([home](int) { SetMainForm(home); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    EXPECT_EQ(ActiveForm(), list.data());
    EXPECT_EQ(MainForm(), list.data());

    QPointer<TSampleForm> editor = new TSampleForm;
    editor->ShowModal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_EQ(ActiveForm(), editor.data());
    EXPECT_EQ(TAppWindow::Instance()->Top(), editor.data()) << "shown over the form that was active";
    EXPECT_EQ(editor->geometry(), list->geometry()) << "covering it whole";

    editor->close();
    EXPECT_EQ(ActiveForm(), list.data());
    list->close();
    EXPECT_EQ(ActiveForm(), home);
    EXPECT_EQ(MainForm(), home) << "the close procedure gave the role back";
    EXPECT_TRUE(WaitUntil([&] { return list.isNull() && editor.isNull(); }));

    // Hiding the last visible form leaves no active form, because ActiveForm considers visible
    // forms only.
    home->hide();
    EXPECT_EQ(ActiveForm(), nullptr);
}
