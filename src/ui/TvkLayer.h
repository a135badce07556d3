#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;

// A transparent layer over a whole form: it follows the form's size, fades with everything on it
// and swallows the presses that reach it, so controls beneath it cannot be touched.
class TTvkLayer : public QWidget {
    Q_OBJECT
public:
    explicit TTvkLayer(QWidget* parent);

    void setOpacity(qreal opacity);
    qreal opacity() const;

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QGraphicsOpacityEffect* m_effect;
};
