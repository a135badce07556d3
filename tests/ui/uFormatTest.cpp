// Formatting an edit field: in place on the UI thread, caret at the end, handed over from workers.
#include "GuiTestSupport.h"

#include "ui/uFormat.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QThread>

namespace {
using FormatarEditTest = GuiTest;
} // namespace

TEST_F(FormatarEditTest, OnTheUiThreadTheEditChangesAtOnce)
{
    TSampleForm* form = ShowSampleForm();
    form->edit->setText(QStringLiteral("11222333000181"));
    form->edit->setCursorPosition(2);
    Formatar(form->edit, TFormato::CNPJorCPF);
    EXPECT_EQ(form->edit->text(), QStringLiteral("11.222.333/0001-81"));
    // The caret moves from position 2 to 18, the length of "11.222.333/0001-81".
    EXPECT_EQ(form->edit->cursorPosition(), 18);
}

TEST_F(FormatarEditTest, FromAWorkerItRunsLaterOnTheUiThread)
{
    TSampleForm* form = ShowSampleForm();
    form->edit->setText(QStringLiteral("92912345678"));
    // The lambda captures the edit pointer by value, so the worker does not read the form's
    // member.
    QThread* worker = QThread::create([edit = form->edit] { Formatar(edit, TFormato::Celular); });
    worker->start();
    worker->wait();
    delete worker;
    // The worker has already returned, but nothing has changed until the UI thread processes its
    // events.
    EXPECT_EQ(form->edit->text(), QStringLiteral("92912345678")) << "not yet: the worker did not wait";
    EXPECT_TRUE(WaitUntil([&] { return form->edit->text() == QStringLiteral("(92) 91234-5678"); }));
    // 15 is the length of "(92) 91234-5678", so the caret ends after the last character.
    EXPECT_EQ(form->edit->cursorPosition(), 15);
}

TEST_F(FormatarEditTest, AnythingButAnEditIsLeftAlone)
{
    QLabel label(QStringLiteral("11222333000181"));
    Formatar(&label, TFormato::CNPJ);
    // A label and a null pointer are both ignored without error.
    Formatar(nullptr, TFormato::CNPJ);
    EXPECT_EQ(label.text(), QStringLiteral("11222333000181"));
}

TEST_F(FormatarEditTest, AnEditGoneBeforeTheHandOverRunsIsSkipped)
{
    auto* edit = new QLineEdit(QStringLiteral("123"));
    QThread* worker = QThread::create([edit] { Formatar(edit, TFormato::CEP); });
    worker->start();
    worker->wait();
    delete worker;
    // The edit is deleted after the worker queued its formatting but before any event ran, so
    // processEvents must skip the work for the deleted edit.
    delete edit;
    QCoreApplication::processEvents();
    SUCCEED() << "the queued formatting was dropped with its edit";
}
