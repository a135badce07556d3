/*
 * Replaces QLabel's painting: the text is drawn cut to the contents width with a trailing
 * ellipsis, while text() keeps the full string.
 */
#include "ui/TvkElidedLabel.h"

#include <QPainter>

TTvkElidedLabel::TTvkElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QSize TTvkElidedLabel::minimumSizeHint() const
{
    // A zero minimum width lets layouts shrink the label below its text; the ellipsis then marks
    // the cut.
    return {0, QLabel::minimumSizeHint().height()};
}

void TTvkElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    painter.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}
