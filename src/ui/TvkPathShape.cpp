/*
 * Draws a single shape from SVG path data. setData wraps the data in a small SVG document carrying
 * the fill colour and its alpha, and paintEvent renders that document stretched to the widget.
 */
#include "ui/TvkPathShape.h"

#include <QPainter>
#include <QSvgRenderer>

TTvkPathShape::TTvkPathShape(QWidget* parent) : QWidget(parent), m_renderer(new QSvgRenderer(this))
{
    // Stretches the drawing to the widget's shape instead of keeping the view box's proportions.
    m_renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    // The shape only decorates, so clicks pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TTvkPathShape::setData(const QString& pathText, QRgb fill)
{
    m_path = pathText;
    m_fill = fill;
    const QString document =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 -960 960 960\">"
                       "<path fill=\"%1\" fill-opacity=\"%2\" fill-rule=\"evenodd\" d=\"%3\"/></svg>")
            .arg(QColor::fromRgba(fill).name(QColor::HexRgb))
            .arg(qAlpha(fill) / 255.0)
            .arg(pathText.toHtmlEscaped());
    // Empty data loads nothing new, and paintEvent then draws nothing because m_path is empty.
    if (!pathText.isEmpty())
        m_renderer->load(document.toUtf8());
    update();
}

void TTvkPathShape::paintEvent(QPaintEvent*)
{
    // Skips painting when there is no path, the document failed to load, or the widget has no
    // area.
    if (m_path.isEmpty() || !m_renderer->isValid() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, QRectF(rect()));
}
