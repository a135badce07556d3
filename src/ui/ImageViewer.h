#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

class QGestureEvent;

// A picture fitted to the control with no background of its own, zoomed by the pinch gesture or
// the mouse wheel (1× to 8×, about the point under the fingers or the pointer) and moved by dragging.
class TImageViewer : public QWidget {
    Q_OBJECT
public:
    explicit TImageViewer(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    double zoom() const { return m_zoom; }
    // Zooms by a factor about a point of the control.
    void zoomBy(double factor, QPointF centre);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void gesture(QGestureEvent* event);
    QRectF fittedRect() const;
    void clampOffset();

    QImage m_image;
    double m_zoom = 1;
    QPointF m_offset; // the zoomed picture's shift from its fitted place
    QPointF m_dragFrom;
};
