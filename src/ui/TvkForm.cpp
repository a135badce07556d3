#include "ui/TvkForm.h"

#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"

#include <QCloseEvent>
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

void TTvkForm::ShowModal(TCloseProc proc)
{
    m_closeProc = std::move(proc);
    TTvkForm* opener = ActiveForm();
    if (!parentWidget() && opener && opener != this)
        setParent(opener, windowFlags());
    setWindowModality(parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    show();
    activateWindow();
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

void TTvkForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        NoteFormShown(this);
}

void TTvkForm::closeEvent(QCloseEvent* event)
{
    if (!m_closed)
        reject();
    event->accept();
}
