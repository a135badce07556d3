#pragma once

#include <QColor>
#include <QWidget>

class QSvgRenderer;

// A glyph given as SVG path text on the 960 × 960 icon grid (x 0..960, y -960..0), filled in one
// colour and stretched to the control's box. Holes in the outline are cut with the even-odd rule.
class TTvkPathShape : public QWidget {
    Q_OBJECT
public:
    explicit TTvkPathShape(QWidget* parent = nullptr);

    void setData(const QString& pathText, QRgb fill);
    QString data() const { return m_path; }
    QRgb fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer;
    QString m_path;
    QRgb m_fill = 0;
};
