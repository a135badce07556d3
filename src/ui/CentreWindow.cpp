#include "ui/CentreWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreWindow(QWidget* window, const QWidget* over)
{
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    QRect box = window->frameGeometry();
    box.moveCenter(area.center());
    window->move(box.topLeft());
}
