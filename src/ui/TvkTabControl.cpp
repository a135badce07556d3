/*
 * Keeps every page as a child filling the control and shows only the active one. A slide runs a
 * 0..1 animation; each of its values goes to PlacePages, which moves the leaving page out one side
 * while the entering page comes in from the other. m_leaving holds the leaving page's index during
 * a slide and is -1 otherwise. FinishSlide, called when the animation ends, settles all pages in
 * place through SetActiveTab.
 */
#include "ui/TvkTabControl.h"

#include "ui/FloatAnimation.h"

namespace {
constexpr int kSlideMs = 250;
}

TTvkTabControl::TTvkTabControl(QWidget* parent)
    : QWidget(parent), m_slide(new TFloatAnimation(this, [this](double v) { PlacePages(v); }))
{
    m_slide->setRange(0, 1);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasing(QEasingCurve::InOutQuad);
    connect(m_slide, &TFloatAnimation::Finished, this, &TTvkTabControl::FinishSlide);
}

void TTvkTabControl::AddTab(QWidget* page)
{
    page->setParent(this);
    page->setGeometry(rect());
    m_pages.append(page);
    if (m_index < 0)
        m_index = 0;
    // The first add sets m_index to 0, so only that page starts visible and every later page
    // starts hidden.
    page->setVisible(m_pages.size() - 1 == m_index);
}

QWidget* TTvkTabControl::ActiveTab() const
{
    return m_index >= 0 ? m_pages.at(m_index) : nullptr;
}

bool TTvkTabControl::Sliding() const
{
    return m_leaving >= 0;
}

void TTvkTabControl::SetActiveTab(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    m_slide->Stop();
    // Clearing m_leaving makes PlacePages and FinishSlide do nothing if the animation still
    // reports afterwards.
    m_leaving = -1;
    m_index = index;
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages.at(i)->setGeometry(rect());
        m_pages.at(i)->setVisible(i == m_index);
    }
}

void TTvkTabControl::SetActiveTabWithTransition(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_index)
        return;
    if (Sliding())
        SetActiveTab(m_index);
    m_leaving = m_index;
    m_index = index;
    m_pages.at(m_index)->show();
    m_pages.at(m_index)->raise();
    // Puts the entering page a full width off to its side before the first frame is drawn.
    PlacePages(0);
    m_slide->Start();
}

void TTvkTabControl::PlacePages(double progress)
{
    if (m_leaving < 0)
        return;
    const int side = m_index > m_leaving ? 1 : -1;
    // With a width of 400, progress 0.25 and a forward move (side 1), the leaving page goes to x
    // −100 and the entering one to x 300; at progress 1 they reach −400 and 0.
    const int offset = int(width() * progress);
    m_pages.at(m_leaving)->move(-side * offset, 0);
    m_pages.at(m_index)->move(side * (width() - offset), 0);
}

void TTvkTabControl::FinishSlide()
{
    if (m_leaving < 0)
        return;
    SetActiveTab(m_index);
}

void TTvkTabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* page : std::as_const(m_pages))
        page->resize(size());
    // During a slide the next animation frame places the pages; otherwise their geometry and
    // visibility are reset here.
    if (!Sliding())
        SetActiveTab(m_index);
}
