/*
 * Fills its parent and fades through an opacity effect that also covers its child widgets. Every
 * mouse and wheel handler accepts its event, so none passes on to the parent form.
 */
#include "ui/TvkLayer.h"

#include "ui/FillParent.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

TTvkLayer::TTvkLayer(QWidget* parent) : QWidget(parent), m_effect(new QGraphicsOpacityEffect(this))
{
    m_effect->setOpacity(1);
    setGraphicsEffect(m_effect);
    FillParent(this);
}

void TTvkLayer::setOpacity(qreal opacity)
{
    m_effect->setOpacity(opacity);
}

qreal TTvkLayer::opacity() const
{
    return m_effect->opacity();
}

void TTvkLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Tells listeners to reposition their content after the layer takes the form's new size.
    emit resized();
}

void TTvkLayer::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TTvkLayer::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void TTvkLayer::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TTvkLayer::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
