#include "ui/TvkRectangle.h"

#include <QMouseEvent>
#include <QPainter>

TTvkRectangle::TTvkRectangle(QWidget* parent, QRgb fill) : QWidget(parent), m_fill(fill) {}

void TTvkRectangle::setFill(QRgb fill)
{
    m_fill = fill;
    update();
}

void TTvkRectangle::setStroke(QRgb stroke, qreal thickness)
{
    m_stroke = stroke;
    m_strokeThickness = thickness;
    update();
}

void TTvkRectangle::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void TTvkRectangle::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

void TTvkRectangle::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const bool stroked = qAlpha(m_stroke) > 0 && m_strokeThickness > 0;
    const qreal inset = stroked ? m_strokeThickness / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(stroked ? QPen(QColor::fromRgba(m_stroke), m_strokeThickness) : QPen(Qt::NoPen));
    painter.setBrush(QColor::fromRgba(m_fill));
    painter.drawRoundedRect(box, m_radius, m_radius);
}

// Hiding the widget from the mouse (WA_TransparentForMouseEvents) would hide its children too; an
// ignored press instead travels on to the parent beneath, and the children still get their own.
void TTvkRectangle::mousePressEvent(QMouseEvent* event)
{
    if (!m_hitTest) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void TTvkRectangle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_hitTest) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    emit released();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void TTvkRectangle::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second tap is a second press, as on a touch screen.
    mousePressEvent(event);
}
