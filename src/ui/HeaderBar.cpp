/*
 * Builds the bar as a filled rectangle with two children: a title label spanning the whole bar,
 * kept full-size on every resize, and the back arrow in a fixed box on the left, raised above the
 * label.
 */
#include "ui/HeaderBar.h"

#include "ui/AppStyle.h"
#include "ui/TvkImage.h"

#include <QLabel>

namespace {
constexpr int kBarHeight = 48;
constexpr QRect kBackArrowBox{5, 0, 50, 48};
} // namespace

THeaderBar::THeaderBar(const QString& title, QWidget* parent)
    : TTvkRectangle(parent, kCorCabecalho),
      m_title(new QLabel(title, this)),
      m_back(new TTvkImage(this, QStringLiteral(":/icons/voltar.svg")))
{
    setFixedHeight(kBarHeight);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(AppFont(18));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    // The full-bar label lets presses through so they reach the widgets under it.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_back->setGeometry(kBackArrowBox);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->raise();
}

void THeaderBar::resizeEvent(QResizeEvent* event)
{
    TTvkRectangle::resizeEvent(event);
    m_title->setGeometry(rect());
}
