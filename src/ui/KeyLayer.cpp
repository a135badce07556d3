/*
 * Keeps a stack of layers in one filter, installed on the application at first use. Every key
 * event of any widget passes through it, and the newest visible layer in the same window swallows
 * the event, passing only key presses to its handler.
 */
#include "ui/KeyLayer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

struct TLayer {
    QPointer<QWidget> widget;
    TKeyHandler handler;
};

class TKeyFilter : public QObject {
public:
    QList<TLayer> layers;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target)
            return false;
        // Drops layers whose widget was destroyed before searching.
        layers.removeIf([](const TLayer& l) { return l.widget.isNull(); });
        for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
            // A hidden layer, or a layer in another window, leaves this window's keys alone.
            if (!it->widget->isVisible() || it->widget->window() != target->window())
                continue;
            if (type == QEvent::ShortcutOverride)
                event->accept(); // no shortcut of the screen beneath fires either
            else if (type == QEvent::KeyPress && it->handler)
                it->handler(static_cast<QKeyEvent*>(event));
            // Returning true stops the event, so presses and releases never reach the widgets
            // beneath, even when the layer has no handler.
            return true;
        }
        return false;
    }
};

TKeyFilter& Filter()
{
    static TKeyFilter* filter = [] {
        auto* f = new TKeyFilter;
        QCoreApplication::instance()->installEventFilter(f);
        return f;
    }();
    return *filter;
}

} // namespace

void AddKeyLayer(QWidget* layer, TKeyHandler handler)
{
    RemoveKeyLayer(layer);
    Filter().layers.append({layer, std::move(handler)});
}

void RemoveKeyLayer(QWidget* layer)
{
    Filter().layers.removeIf([layer](const TLayer& l) { return l.widget.isNull() || l.widget == layer; });
}
