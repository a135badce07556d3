#pragma once

#include <QImage>
#include <QWidget>

class QSvgRenderer;

// A picture that fits its box keeping its proportions, centred: a vector drawing from the
// product's artwork or a bitmap. Clickable; presses on it never reach the controls beneath.
class TTvkImage : public QWidget {
    Q_OBJECT
public:
    explicit TTvkImage(QWidget* parent = nullptr, const QString& svgResource = {});

    // A vector drawing, e.g. ":/icons/voltar.svg".
    void setSvg(const QString& resource);
    void setBitmap(const QImage& image);
    bool isEmpty() const;

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSvgRenderer* m_svg = nullptr;
    QImage m_bitmap;
    int m_tag = 0;
};
