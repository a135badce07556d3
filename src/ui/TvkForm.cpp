#include "ui/TvkForm.h"

#include "ui/AppWindow.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>

TTvkForm::TTvkForm(QWidget* parent, QSize clientSize) : QDialog(parent)
{
    resize(clientSize);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

// The window forgets the form before the form's own parts go: hiding it while QWidget destroys it
// moves the focus, and the window would then ask this half-destroyed form whether it is closed.
TTvkForm::~TTvkForm()
{
    if (auto* janela = qobject_cast<TAppWindow*>(parentWidget()))
        janela->Remove(this);
}

void TTvkForm::ShowModal(TCloseProc proc)
{
    m_closeProc = std::move(proc);
    show();
}

void TTvkForm::setVisible(bool visible)
{
    if (visible && !m_closed)
        TAppWindow::Instance()->Adopt(this);
    QDialog::setVisible(visible);
    if (visible && !m_closed && !isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

void TTvkForm::EscapePressed()
{
    reject();
}

void TTvkForm::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        EscapePressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTvkForm::setModalResult(int result)
{
    done(result);
}

void TTvkForm::done(int result)
{
    // A form closes once; a second close (a double tap on the back arrow) changes nothing.
    if (m_closed)
        return;
    m_closed = true;
    const TCloseProc proc = std::move(m_closeProc);
    m_closeProc = {};
    QDialog::done(result);
    if (proc)
        proc(result);
}

void TTvkForm::accept()
{
    done(mrOk);
}

void TTvkForm::reject()
{
    done(mrCancel);
}

void TTvkForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    NoteFormShown(this);
}

void TTvkForm::closeEvent(QCloseEvent* event)
{
    if (!m_closed)
        reject();
    event->accept();
}
