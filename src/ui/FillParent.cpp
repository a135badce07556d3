/*
 * Attaches a filter object, owned by the widget, that watches the widget and its current parent. A
 * parent change moves the watch to the new parent, and each resize of the parent sets the widget's
 * geometry to the parent's full rect.
 */
#include "ui/FillParent.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

class TParentFiller : public QObject {
public:
    explicit TParentFiller(QWidget* widget) : QObject(widget), m_widget(widget)
    {
        widget->installEventFilter(this);
        watch(widget->parentWidget());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::ParentChange)
            watch(m_widget->parentWidget());
        else if (watched == m_parent && event->type() == QEvent::Resize)
            m_widget->setGeometry(m_parent->rect());
        return false;
    }

private:
    void watch(QWidget* parent)
    {
        // Without this, the old parent's resizes would still reshape the widget; a destroyed
        // parent reads as null through the QPointer.
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = parent;
        if (!m_parent)
            return;
        m_parent->installEventFilter(this);
        m_widget->setGeometry(m_parent->rect());
    }

    QWidget* m_widget;
    QPointer<QWidget> m_parent;
};

} // namespace

void FillParent(QWidget* widget)
{
    new TParentFiller(widget);
}
