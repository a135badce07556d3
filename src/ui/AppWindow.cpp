#include "ui/AppWindow.h"

#include "ui/CentreWindow.h"
#include "ui/TvkForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPalette>

TAppWindow::TAppWindow() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("JanelaTarvik"));
    setWindowTitle(QStringLiteral("Tarvik"));
    setFixedSize(TTvkForm::kFormSize);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

TAppWindow::~TAppWindow()
{
    // The forms go after this object's members: they must not report back any more.
    for (TTvkForm* form : findChildren<TTvkForm*>(QString(), Qt::FindDirectChildrenOnly))
        disconnect(form, nullptr, this, nullptr);
}

TAppWindow* TAppWindow::Instance()
{
    static QPointer<TAppWindow> window;
    if (!window) {
        window = new TAppWindow;
        CentreWindow(window);
    }
    return window;
}

void TAppWindow::Adopt(TTvkForm* form)
{
    m_forms.removeIf([form](const QPointer<TTvkForm>& f) { return f.isNull() || f == form; });
    if (form->parentWidget() != this) {
        form->setParent(this, Qt::Widget);
        const QPointer<TTvkForm> adopted(form);
        connect(form, &QDialog::finished, this, [this, adopted] { Remove(adopted); });
        connect(form, &QObject::destroyed, this, [this] { Remove(nullptr); });
    }
    m_forms.append(form);
    form->setGeometry(rect());
    form->raise();
    if (!isVisible())
        show();
    // Without a window manager nobody else gives the window the keyboard.
    activateWindow();
}

TTvkForm* TAppWindow::Top() const
{
    for (auto it = m_forms.crbegin(); it != m_forms.crend(); ++it) {
        if (*it && !(*it)->isClosed())
            return *it;
    }
    return nullptr;
}

void TAppWindow::Remove(TTvkForm* form)
{
    m_forms.removeIf([form](const QPointer<TTvkForm>& f) { return f.isNull() || f == form; });
    if (!Top()) {
        hide();
        return;
    }
    FocusTop();
}

// The form on top gets back the control it had the focus in, or takes the keys itself.
void TAppWindow::FocusTop()
{
    TTvkForm* top = Top();
    QWidget* control = top->focusWidget();
    if (!control || !top->isAncestorOf(control) || !control->isVisible() || !control->isEnabled())
        control = top;
    control->setFocus(Qt::OtherFocusReason);
}

void TAppWindow::closeEvent(QCloseEvent* event)
{
    // The same as "Sair" on the home menu.
    event->accept();
    QCoreApplication::quit();
}

void TAppWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const QPointer<TTvkForm>& form : std::as_const(m_forms)) {
        if (form)
            form->setGeometry(rect());
    }
}

// Tab and Shift+Tab walk the controls of the form on top only: the covered forms keep theirs.
bool TAppWindow::focusNextPrevChild(bool next)
{
    TTvkForm* top = Top();
    if (!top)
        return QWidget::focusNextPrevChild(next);
    QWidget* start = QApplication::focusWidget();
    if (!start || !top->isAncestorOf(start))
        start = top;
    QWidget* candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (top->isAncestorOf(candidate) && candidate->isVisible() && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus) && !candidate->focusProxy()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    return true;
}
