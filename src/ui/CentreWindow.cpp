/*
 * Centres the window's frame on the primary screen's usable area; with no screen, or an empty
 * area, the window stays where it is.
 */
#include "ui/CentreWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreWindow(QWidget* window)
{
    QRect area;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    QRect box = window->frameGeometry();
    box.moveCenter(area.center());
    window->move(box.topLeft());
}
