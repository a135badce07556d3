/*
 * A tap on the box or on the tick goes through clickedBy, which notes isChecked, applies
 * CheckClick and emits toggled only when the state changed. setChecked sets the tick's visibility
 * directly and emits toggled the same way. resizeEvent keeps the tick centred on the box.
 */
#include "ui/TvkCheckBox.h"

namespace {
constexpr int kTickSize = 30;
constexpr int kTickTag = 1;
} // namespace

TTvkCheckBox::TTvkCheckBox(QWidget* parent)
    : TTvkImage(parent, QStringLiteral(":/icons/check-vazio.svg")),
      m_tick(new TTvkImage(this, QStringLiteral(":/icons/check-marcado.svg")))
{
    // Tag 1 is how CheckClick tells the tick from the box.
    m_tick->setTag(kTickTag);
    m_tick->resize(kTickSize, kTickSize);
    setCursor(Qt::PointingHandCursor);
    m_tick->setCursor(Qt::PointingHandCursor);
    connect(this, &TTvkImage::clicked, this, [this] { clickedBy(this); });
    connect(m_tick, &TTvkImage::clicked, this, [this] { clickedBy(m_tick); });
}

bool TTvkCheckBox::isChecked() const
{
    // isHidden is used rather than isVisible, so the state holds even while the box itself is not
    // shown.
    return !m_tick->isHidden();
}

void TTvkCheckBox::setChecked(bool checked)
{
    if (checked == isChecked())
        return;
    m_tick->setVisible(checked);
    emit toggled(checked);
}

void TTvkCheckBox::CheckClick(TTvkImage* Sender)
{
    if (!Sender)
        return;
    if (Sender->Tag() == kTickTag) {
        // The tick flips its own visibility.
        Sender->setVisible(Sender->isHidden());
        return;
    }
    // Only direct children are searched. The first one is shown if hidden, so a tap on the box
    // while it is already checked changes nothing.
    const auto children = Sender->findChildren<TTvkImage*>(QString(), Qt::FindDirectChildrenOnly);
    if (!children.isEmpty() && children.first()->isHidden())
        children.first()->show();
}

void TTvkCheckBox::resizeEvent(QResizeEvent* event)
{
    TTvkImage::resizeEvent(event);
    // Centres the tick: a 40×40 box puts it at (5, 5).
    m_tick->move((width() - kTickSize) / 2, (height() - kTickSize) / 2);
}

void TTvkCheckBox::clickedBy(TTvkImage* sender)
{
    const bool before = isChecked();
    CheckClick(sender);
    if (isChecked() != before)
        emit toggled(isChecked());
}
