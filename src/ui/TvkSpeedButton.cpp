/*
 * Builds a borderless button from an optional TTvkImage child, which is kept centred at the icon
 * size or stretched over the whole button when no icon size is given. Painting draws nothing, so
 * only the children show. Disabling puts an opacity effect on the button and enabling removes it.
 * Every widget child is made transparent to the mouse once polished, so presses on it reach the
 * button.
 */
#include "ui/TvkSpeedButton.h"

#include "ui/TvkImage.h"

#include <QChildEvent>
#include <QGraphicsOpacityEffect>

namespace {
constexpr qreal kDisabledOpacity = 0.4;
} // namespace

TTvkSpeedButton::TTvkSpeedButton(QWidget* parent, const QString& svgResource, QSize iconSize)
    : QAbstractButton(parent), m_iconSize(iconSize)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    if (!svgResource.isEmpty()) {
        m_icon = new TTvkImage(this, svgResource);
        // Places the icon at once, because no resize may come before the button is first shown.
        placeIcon();
    }
}

QSize TTvkSpeedButton::sizeHint() const
{
    // With a 24 × 24 icon the hint is 36 × 36, a 6-pixel border on each side; without an icon size
    // it is 48 × 48.
    return m_iconSize.isValid() ? m_iconSize + QSize(12, 12) : QSize(48, 48);
}

// Draws nothing of its own: no frame, no text; the icon and any other children paint themselves.
void TTvkSpeedButton::paintEvent(QPaintEvent*)
{
}

void TTvkSpeedButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The icon's geometry is absolute, so it is recentred after every resize.
    placeIcon();
}

void TTvkSpeedButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        setGraphicsEffect(nullptr);
        return;
    }
    // setGraphicsEffect deletes any effect set before, so making a new one on each disable does
    // not pile them up.
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(kDisabledOpacity);
    setGraphicsEffect(fade);
}

void TTvkSpeedButton::childEvent(QChildEvent* event)
{
    QAbstractButton::childEvent(event);
    // Whatever lies on the button is part of it: a tap anywhere on it presses the button.
    if (event->polished() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TTvkSpeedButton::placeIcon()
{
    if (!m_icon)
        return;
    // The icon never outgrows the button: a 64 × 64 icon on a 48 × 40 button becomes 48 × 40.
    // Centring splits what is left, so a 24-wide icon on a 48-wide button gets x = (48 − 24) / 2 =
    // 12.
    const QSize size = m_iconSize.isValid() ? m_iconSize.boundedTo(this->size()) : this->size();
    m_icon->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}
