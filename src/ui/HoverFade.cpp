/*
 * Attaches a filter object, owned by the widget, that turns on an opacity effect at half opacity
 * when the pointer enters and turns it off at full opacity when the pointer leaves.
 */
#include "ui/HoverFade.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace {

class THoverFade : public QObject {
public:
    explicit THoverFade(QWidget* widget) : QObject(widget), m_effect(new QGraphicsOpacityEffect(widget))
    {
        m_effect->setOpacity(1);
        // The effect stays disabled until hover, so the rest of the time the widget is drawn
        // without it.
        m_effect->setEnabled(false);
        widget->setGraphicsEffect(m_effect);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            const bool over = event->type() == QEvent::Enter;
            m_effect->setOpacity(over ? 0.5 : 1);
            m_effect->setEnabled(over);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QGraphicsOpacityEffect* m_effect;
};

} // namespace

void FadeOnHover(QWidget* widget)
{
    new THoverFade(widget);
}
