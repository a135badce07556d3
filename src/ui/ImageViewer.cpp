/*
 * Shows a picture scaled to fit the control with its aspect ratio kept, then multiplied by a zoom
 * factor and shifted by an offset. fittedRect derives the drawn rectangle from these two values.
 * zoomBy, the wheel, pinch gestures and drags change them, and clampOffset limits the shift after
 * each change so the picture cannot slide past the control's edges.
 */
#include "ui/ImageViewer.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kZoomMin = 1;
constexpr double kZoomMax = 8;
} // namespace

TImageViewer::TImageViewer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
}

void TImageViewer::setImage(const QImage& image)
{
    m_image = image;
    m_zoom = 1;
    m_offset = {};
    update();
}

QRectF TImageViewer::fittedRect() const
{
    if (m_image.isNull())
        return {};
    // For example, a 400×200 picture in a 300×300 control fits as 300×150; at zoom 2 it becomes
    // 600×300, with its top-left at (−150, 0) before the offset.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio) * m_zoom;
    const QPointF topLeft((width() - fitted.width()) / 2, (height() - fitted.height()) / 2);
    return QRectF(topLeft + m_offset, fitted);
}

void TImageViewer::zoomBy(double factor, QPointF centre)
{
    const double zoom = std::clamp(m_zoom * factor, kZoomMin, kZoomMax);
    if (zoom == m_zoom)
        return;
    // The point of the picture under the centre stays under it.
    const QRectF before = fittedRect();
    // The centre's position is taken as a fraction of the picture, and the offset is adjusted so
    // that the same fraction of the rezoomed picture lands under the centre.
    const QPointF fraction((centre.x() - before.left()) / before.width(),
                           (centre.y() - before.top()) / before.height());
    m_zoom = zoom;
    const QRectF after = fittedRect();
    m_offset +=
        centre - QPointF(after.left() + fraction.x() * after.width(), after.top() + fraction.y() * after.height());
    clampOffset();
    update();
}

void TImageViewer::clampOffset()
{
    // A zoomed picture may be moved only as far as its edges reach the control's edges.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio) * m_zoom;
    // The 600×300 picture in a 300×300 control may move ±150 in x and not at all in y; a picture
    // no bigger than the control stays centred.
    const double maxX = std::max(0.0, (fitted.width() - width()) / 2);
    const double maxY = std::max(0.0, (fitted.height() - height()) / 2);
    m_offset.setX(std::clamp(m_offset.x(), -maxX, maxX));
    m_offset.setY(std::clamp(m_offset.y(), -maxY, maxY));
}

bool TImageViewer::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        gesture(static_cast<QGestureEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void TImageViewer::gesture(QGestureEvent* event)
{
    auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return;
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
        zoomBy(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint().toPoint()));
    event->accept(pinch);
}

void TImageViewer::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(), m_image);
}

void TImageViewer::wheelEvent(QWheelEvent* event)
{
    // One wheel notch reports 120, so each notch zooms by 1.25 and each notch back by 1/1.25.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomBy(std::pow(1.25, steps), event->position());
    event->accept();
}

void TImageViewer::mousePressEvent(QMouseEvent* event)
{
    m_dragFrom = event->position();
    event->accept();
}

void TImageViewer::mouseMoveEvent(QMouseEvent* event)
{
    m_offset += event->position() - m_dragFrom;
    m_dragFrom = event->position();
    clampOffset();
    update();
    event->accept();
}

void TImageViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    clampOffset();
}
