#pragma once

#include <QColor>
#include <QWidget>

// An open arc drawn with a stroke, turned about its centre by a rotation angle (degrees).
class TTvkArc : public QWidget {
    Q_OBJECT
public:
    explicit TTvkArc(QWidget* parent = nullptr);

    void setStroke(QRgb color, qreal thickness);
    QRgb stroke() const { return m_stroke; }
    void setSweep(qreal startAngle, qreal sweepAngle);
    void setRotationAngle(qreal degrees);
    qreal rotationAngle() const { return m_rotation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_stroke = 0xFFFFFFFF;
    qreal m_thickness = 2;
    qreal m_startAngle = 0;
    qreal m_sweepAngle = 280;
    qreal m_rotation = 0;
};
