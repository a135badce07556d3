/*
 * Lays out one row of the drawer. The icon sits in a 50-wide column and the title and optional
 * subtitle sit in a text column, centred vertically by stretches above and below. The separator
 * and the full-row button stay outside the layouts: resizeEvent places them by hand and raises
 * them above everything else.
 */
#include "views/HomeMenuEntry.h"

#include "ui/AppStyle.h"
#include "ui/TransparentButton.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kRowHeight = 60;
constexpr int kTextGap = 8;
constexpr QSize kIconSize{40, 49};
constexpr int kIconMargin = 5;

// Plain text format, so titles are never read as rich text; the background is transparent, so the
// row shows through.
QLabel* NewText(const QString& text, int size, const char* colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppFont(size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    return label;
}
} // namespace

THomeMenuEntry::THomeMenuEntry(const QString& rowName, const QString& icon, const QString& title,
                               const QString& subtitle, const QString& buttonName, QWidget* parent)
    : QWidget(parent), m_icon(new TTvkImage(this, icon)), m_title(NewText(title, 16, "#5F5F5F", this)),
      m_separator(new TTvkRectangle(this, 0xFF9E9E9E)), m_button(new TTransparentButton(this))
{
    setObjectName(rowName);
    setFixedHeight(kRowHeight);
    m_icon->setFixedSize(kIconSize);
    m_separator->setOpacity(0.3);
    m_button->setObjectName(buttonName);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 10, 0);
    texts->setSpacing(2);
    texts->addStretch(1);
    texts->addWidget(m_title);
    // The subtitle label is made only for non-empty text; otherwise Subtitle() returns null.
    if (!subtitle.isEmpty()) {
        m_subtitle = NewText(subtitle, 12, "#8A8A8A", this);
        texts->addWidget(m_subtitle);
    }
    texts->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* iconArea = new QVBoxLayout;
    // The icon area is 50 wide: the icon and a margin of 5 on each side.
    iconArea->setContentsMargins(kIconMargin, 0, kIconMargin, 0);
    iconArea->addWidget(m_icon, 0, Qt::AlignCenter);
    row->addLayout(iconArea);
    row->addSpacing(kTextGap);
    row->addLayout(texts, 1);
}

// The separator is the bottom 1 px line. The button is raised last, so it lies over the separator
// and takes every press on the row.
void THomeMenuEntry::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_separator->setGeometry(0, height() - 1, width(), 1);
    m_button->setGeometry(rect());
    m_separator->raise();
    m_button->raise();
}
