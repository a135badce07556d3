/*
 * A button that takes no focus and paints nothing except a translucent dark fill over its whole
 * area while it is held down.
 */
#include "ui/TransparentButton.h"

#include <QPainter>

TTransparentButton::TTransparentButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TTransparentButton::paintEvent(QPaintEvent*)
{
    if (!isDown())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 24));
}
