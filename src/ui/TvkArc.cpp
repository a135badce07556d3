/*
 * Draws a round-capped arc centred in the widget; each setter stores its values and repaints. The
 * painter is moved to the centre and rotated, then the arc is drawn in a square inset by the
 * stroke thickness, so it fits within the shorter side.
 */
#include "ui/TvkArc.h"

#include <QPainter>

TTvkArc::TTvkArc(QWidget* parent) : QWidget(parent)
{
    // The arc only decorates: clicks pass through to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TTvkArc::setStroke(QRgb color, qreal thickness)
{
    m_stroke = color;
    m_thickness = thickness;
    update();
}

void TTvkArc::setSweep(qreal startAngle, qreal sweepAngle)
{
    m_startAngle = startAngle;
    m_sweepAngle = sweepAngle;
    update();
}

void TTvkArc::setRotationAngle(qreal degrees)
{
    m_rotation = degrees;
    update();
}

void TTvkArc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_rotation);
    QPen pen(QColor::fromRgba(m_stroke), m_thickness);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The radius is half the shorter side less the full thickness; a 40×60 widget with thickness 2
    // gives 18.
    const qreal half = qMin(width(), height()) / 2.0 - m_thickness;
    // Angles grow clockwise on screen, as the rotation does; Qt's arcs count counter-clockwise.
    painter.drawArc(QRectF(-half, -half, 2 * half, 2 * half), int(-m_startAngle * 16), int(-m_sweepAngle * 16));
}
