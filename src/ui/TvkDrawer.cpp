/*
 * Slides a panel over a form by animating one progress value from 0 (closed) to 1 (open). Place
 * turns that value into the panel's left edge and the shade's opacity. ShowMaster and HideMaster
 * start the slide from the current progress, so reversing midway carries on from where the panel
 * is. The widget hides itself when a closing slide ends.
 */
#include "ui/TvkDrawer.h"

#include "ui/FillParent.h"
#include "ui/FloatAnimation.h"
#include "ui/TvkRectangle.h"

namespace {
constexpr int kSlideMs = 250;
constexpr qreal kShadeOpacity = 0.45;
} // namespace

TTvkDrawer::TTvkDrawer(QWidget* form, int panelWidth)
    : QWidget(form), m_shade(new TTvkRectangle(this, 0xFF000000)), m_panel(new QWidget(this)),
      m_slide(new TFloatAnimation(this, [this](double v) { Place(v); }))
{
    m_shade->setObjectName(QStringLiteral("DrawerShade"));
    m_panel->setObjectName(QStringLiteral("DrawerPanel"));
    m_panel->setFixedWidth(panelWidth);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasing(QEasingCurve::OutCubic);
    connect(m_shade, &TTvkRectangle::clicked, this, &TTvkDrawer::HideMaster);
    connect(m_slide, &TFloatAnimation::Finished, this, [this] {
        // Hides only if the drawer is still meant to be closed when the slide ends.
        if (!m_showed)
            hide();
    });
    FillParent(this);
    Place(0);
    hide();
}

bool TTvkDrawer::Sliding() const
{
    return m_slide->Running();
}

void TTvkDrawer::ShowMaster()
{
    if (m_showed)
        return;
    m_showed = true;
    show();
    // Raised so that it lies over controls added to the form after it.
    raise();
    // Starts from the current progress, not from 0, so a half-closed panel reopens from where it
    // stands.
    m_slide->setRange(m_progress, 1);
    m_slide->Start();
}

void TTvkDrawer::HideMaster()
{
    if (!m_showed)
        return;
    m_showed = false;
    m_slide->setRange(m_progress, 0);
    m_slide->Start();
}

void TTvkDrawer::Place(double progress)
{
    m_progress = progress;
    m_shade->setOpacity(kShadeOpacity * progress);
    // The panel's x runs from minus its width up to 0; with a width of 280 at progress 0.5, x is
    // −140.
    m_panel->setGeometry(int((progress - 1) * m_panel->width()), 0, m_panel->width(), height());
}

void TTvkDrawer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_shade->setGeometry(rect());
    // Reapplies the current progress so the panel takes the new height.
    Place(m_progress);
}
