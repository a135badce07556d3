/*
 * Holds either a vector drawing or a bitmap, never both: setSvg clears the bitmap and setBitmap
 * deletes the renderer. paintEvent scales the picture's natural size into the widget keeping its
 * proportions, centres it and draws whichever source is set. Presses are accepted so they stop
 * here, and clicked fires on a left-button release inside the widget.
 */
#include "ui/TvkImage.h"

#include "ui/AppStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

TTvkImage::TTvkImage(QWidget* parent, const QString& svgResource) : QWidget(parent)
{
    if (!svgResource.isEmpty())
        setSvg(svgResource);
}

void TTvkImage::setSvg(const QString& resource)
{
    // Resources are made available before a path in them is loaded.
    InitTvkResources();
    if (!m_svg)
        m_svg = new QSvgRenderer(this);
    m_svg->load(resource);
    m_bitmap = {};
    update();
}

void TTvkImage::setBitmap(const QImage& image)
{
    delete m_svg;
    m_svg = nullptr;
    m_bitmap = image;
    update();
}

bool TTvkImage::isEmpty() const
{
    return !(m_svg && m_svg->isValid()) && m_bitmap.isNull();
}

void TTvkImage::paintEvent(QPaintEvent*)
{
    if (isEmpty())
        return;
    // A bitmap's size divided by its device pixel ratio gives its logical size; 200×100 at ratio 2
    // is 100×50.
    const QSizeF natural = m_svg ? QSizeF(m_svg->defaultSize()) : QSizeF(m_bitmap.size()) / m_bitmap.devicePixelRatio();
    const QSizeF fitted = natural.scaled(size(), Qt::KeepAspectRatio);
    // A 100×50 picture in a 60×60 widget scales to 60×30 and is placed at (0, 15).
    const QRectF box(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_svg)
        m_svg->render(&painter, box);
    else
        painter.drawImage(box, m_bitmap);
}

void TTvkImage::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TTvkImage::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release outside the widget does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
