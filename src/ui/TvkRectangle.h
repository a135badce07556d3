#pragma once

#include <QColor>
#include <QWidget>

// A filled, optionally stroked and rounded rectangle. Like a touch control it takes every press
// on it (so nothing beneath reacts) and reports a click when a press is released over it. With its
// hit test off it takes no press itself, which then goes to what lies beneath, while the controls
// inside it keep taking theirs. Its opacity applies to its own painting only.
class TTvkRectangle : public QWidget {
    Q_OBJECT
public:
    explicit TTvkRectangle(QWidget* parent = nullptr, QRgb fill = 0xFFFFFFFF);

    void setFill(QRgb fill);
    QRgb fill() const { return m_fill; }
    // Alpha 0 means no stroke.
    void setStroke(QRgb stroke, qreal thickness = 1);
    QRgb stroke() const { return m_stroke; }
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_radius; }
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }
    void setHitTest(bool hitTest) { m_hitTest = hitTest; }
    bool hitTest() const { return m_hitTest; }

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRgb m_fill;
    QRgb m_stroke = 0;
    qreal m_strokeThickness = 1;
    qreal m_radius = 0;
    qreal m_opacity = 1;
    int m_tag = 0;
    bool m_hitTest = true;
};
