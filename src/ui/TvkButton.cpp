/*
 * Paints the flat buttons. ButtonFill maps each style to its fill colour, and paintEvent draws a
 * rounded rectangle in that colour with the text centred and wrapped on it. Disabled buttons are
 * drawn at reduced opacity, pressed ones with kCorTextoPressionado text, and each setter repaints
 * at once.
 */
#include "ui/TvkButton.h"

#include "ui/AppStyle.h"

#include <QPainter>

namespace {
constexpr qreal kCornerRadius = 10;
constexpr qreal kDisabledOpacity = 0.55;
} // namespace

QRgb ButtonFill(TButtonStyle style)
{
    switch (style) {
    case TButtonStyle::BotaoVerde:
        return 0xFF119B57;
    case TButtonStyle::BotaoAzul:
        return 0xFF1B4092;
    case TButtonStyle::BotaoVermelho:
        return 0xFFDC3545;
    case TButtonStyle::BotaoCinza:
        return 0xFFCDCDCD;
    }
    // Reached only for a value outside the enumerators, which falls back to the green fill.
    return 0xFF119B57;
}

TTvkButton::TTvkButton(const QString& text, TButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), m_style(style)
{
    setText(text);
    setFont(AppFont(16));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TTvkButton::setButtonStyle(TButtonStyle style)
{
    m_style = style;
    update();
}

void TTvkButton::setTextColor(QRgb color)
{
    m_textColor = color;
    update();
}

QSize TTvkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The width is the text's advance plus 40 for padding and the height is fixed at 48, so a
    // 60-pixel text asks for 100×48.
    return {metrics.horizontalAdvance(text()) + 40, 48};
}

void TTvkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity applies to both fill and text, so the whole button fades.
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ButtonFill(m_style)));
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);

    painter.setPen(QColor::fromRgba(isDown() ? kCorTextoPressionado : m_textColor));
    painter.setFont(font());
    // The text is inset 8 pixels on each side and wraps when it is wider than that area.
    painter.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextWordWrap, text());
}
