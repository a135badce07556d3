#include "views/BotaoCartao.h"

#include <QChildEvent>
#include <QGraphicsOpacityEffect>

namespace {
constexpr qreal kOpacidadeDesabilitado = 0.4;
}

TBotaoCartao::TBotaoCartao(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TBotaoCartao::paintEvent(QPaintEvent*)
{
    // No face of its own: the card shows through.
}

void TBotaoCartao::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* esmaecer = new QGraphicsOpacityEffect(this);
    esmaecer->setOpacity(kOpacidadeDesabilitado);
    setGraphicsEffect(esmaecer);
}

void TBotaoCartao::childEvent(QChildEvent* event)
{
    QAbstractButton::childEvent(event);
    // Polished children are whole widgets by now; from then on they let every press through.
    if (event->polished() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
}
