/*
 * Wraps a QPdfView in multi-page, fit-to-width mode and floats a column of three zoom buttons over
 * it. Every change of scale goes through Escalar: from the buttons, and from Ctrl+wheel, a
 * touchpad pinch or a touch pinch caught by an event filter on the view's viewport. Escalar
 * switches the view to a custom factor and moves the scroll bars so the anchor point stays put.
 * AtualizarBotoes then enables each button from the document's readiness and the current scale. It
 * runs again whenever the document's status changes or the viewport is resized.
 */
#include "ui/VisorPdf.h"

#include "ui/AppStyle.h"
#include "ui/TvkButton.h"

#include <QGestureEvent>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPinchGesture>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// A button, a wheel's notch: one step of scale, within bounds where a page is still a page.
struct TEscala {
    qreal passo;
    qreal minimo;
    qreal maximo;
};
// A step of 1.25 from scale 1 gives 1.25, then 1.5625; Escalar clamps every result to 0.25..4.
constexpr TEscala kEscala{1.25, 0.25, 4.0};

// Large enough for a thumb, clear of the page's corner.
constexpr int kBotao = 48;
constexpr int kMargem = 12;

TTvkButton* BotaoZoom(const QString& Texto, const QString& Nome, QWidget* parent)
{
    // Each zoom button is fixed at kBotao × kBotao, takes no focus and has a name of its own.
    auto* botao = new TTvkButton(Texto, TButtonStyle::BotaoAzul, parent);
    botao->setObjectName(Nome);
    botao->setFont(AppFont(20, QFont::Bold));
    botao->setFixedSize(kBotao, kBotao);
    botao->setFocusPolicy(Qt::NoFocus);
    return botao;
}

} // namespace

TVisorPdf::TVisorPdf(QPdfDocument* Documento, QWidget* parent) : QWidget(parent), m_vista(new QPdfView(this))
{
    m_vista->setPageMode(QPdfView::PageMode::MultiPage);
    m_vista->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_vista->setDocument(Documento);
    // The filter sits on the viewport, not on the view, because that is where wheel, gesture and
    // resize events over the pages arrive.
    m_vista->viewport()->installEventFilter(this);
    // Pinch gestures are delivered only to widgets that grab them.
    m_vista->viewport()->grabGesture(Qt::PinchGesture);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(m_vista);

    // The button column is a child of this widget but stays out of its layout, so it floats over
    // the view; resizeEvent places it.
    m_botoes = new QWidget(this);
    m_botoes->setObjectName(QStringLiteral("lyt_Zoom"));
    auto* pilha = new QVBoxLayout(m_botoes);
    pilha->setContentsMargins(0, 0, 0, 0);
    pilha->setSpacing(8);
    m_mais = BotaoZoom(QStringLiteral("+"), QStringLiteral("sbtn_ZoomMais"), m_botoes);
    m_menos = BotaoZoom(QStringLiteral("−"), QStringLiteral("sbtn_ZoomMenos"), m_botoes);
    m_ajustar = BotaoZoom(QStringLiteral("↔"), QStringLiteral("sbtn_ZoomAjustar"), m_botoes);
    for (TTvkButton* b : {m_mais, m_menos, m_ajustar})
        pilha->addWidget(b);
    // Gives the column its layout's size straight away.
    m_botoes->adjustSize();
    connect(m_mais, &QAbstractButton::clicked, this, &TVisorPdf::Ampliar);
    connect(m_menos, &QAbstractButton::clicked, this, &TVisorPdf::Reduzir);
    connect(m_ajustar, &QAbstractButton::clicked, this, &TVisorPdf::AjustarALargura);
    connect(Documento, &QPdfDocument::statusChanged, this, &TVisorPdf::AtualizarBotoes);
    // Until the document is ready, every button is disabled.
    AtualizarBotoes();
}

qreal TVisorPdf::Zoom() const
{
    // In fit mode the scale is reckoned from the page and viewport widths instead of read from
    // zoomFactor.
    return AjustadoALargura() ? ZoomAjustado() : m_vista->zoomFactor();
}

bool TVisorPdf::AjustadoALargura() const
{
    return m_vista->zoomMode() == QPdfView::ZoomMode::FitToWidth;
}

// The scale at which the view fits the current page to its width, reckoned as the view does.
qreal TVisorPdf::ZoomAjustado() const
{
    QPdfDocument* documento = m_vista->document();
    // With no document or no pages, the scale counts as 1.
    if (!documento || documento->pageCount() == 0)
        return 1;
    const int pagina = m_vista->pageNavigator()->currentPage();
    // qBound keeps the page looked up inside the document even if the navigator's current page is
    // out of range.
    const qreal pontos = documento->pagePointSize(qBound(0, pagina, documento->pageCount() - 1)).width();
    // A page 612 points wide at 96 logical dpi is 612 × 96 / 72 = 816 pixels at scale 1. A
    // viewport 420 wide with 6-pixel margins on each side leaves 408, giving a scale of 408 / 816
    // = 0.5.
    const qreal resolucao = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
    const QMargins margens = m_vista->documentMargins();
    const qreal largura = m_vista->viewport()->width() - margens.left() - margens.right();
    return pontos > 0 ? largura / (pontos * resolucao) : 1;
}

void TVisorPdf::Ampliar()
{
    Escalar(kEscala.passo, m_vista->viewport()->rect().center());
}

void TVisorPdf::Reduzir()
{
    Escalar(1 / kEscala.passo, m_vista->viewport()->rect().center());
}

void TVisorPdf::AjustarALargura()
{
    m_vista->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // Changing the mode alone does not update the buttons, so AtualizarBotoes is called here to
    // disable the fit button.
    AtualizarBotoes();
}

void TVisorPdf::Escalar(qreal Fator, QPointF Ancora)
{
    const qreal antes = Zoom();
    // At scale 3.5, one step would give 4.375, which is clamped to 4. At 4 already, depois equals
    // antes and nothing changes.
    const qreal depois = qBound(kEscala.minimo, antes * Fator, kEscala.maximo);
    if (qFuzzyCompare(antes, depois))
        return;
    QScrollBar* horizontal = m_vista->horizontalScrollBar();
    QScrollBar* vertical = m_vista->verticalScrollBar();
    // The document point under the anchor, before the scale changes.
    const QPointF ponto = (QPointF(horizontal->value(), vertical->value()) + Ancora) / antes;
    // Leaving fit mode makes the view use the given factor, and it also enables the fit button
    // below.
    m_vista->setZoomMode(QPdfView::ZoomMode::Custom);
    m_vista->setZoomFactor(depois);
    const QPointF destino = ponto * depois - Ancora;
    horizontal->setValue(qRound(destino.x()));
    vertical->setValue(qRound(destino.y()));
    AtualizarBotoes();
}

void TVisorPdf::AtualizarBotoes()
{
    const bool pronto = m_vista->document() && m_vista->document()->status() == QPdfDocument::Status::Ready;
    const qreal zoom = Zoom();
    // The 1e-6 margin treats a scale that was clamped to a bound as sitting at that bound, in
    // spite of float error.
    m_mais->setEnabled(pronto && zoom < kEscala.maximo - 1e-6);
    m_menos->setEnabled(pronto && zoom > kEscala.minimo + 1e-6);
    m_ajustar->setEnabled(pronto && !AjustadoALargura());
}

bool TVisorPdf::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_vista->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* roda = static_cast<QWheelEvent*>(event);
        // Without Ctrl the wheel scrolls, as in any document.
        if (!(roda->modifiers() & Qt::ControlModifier))
            break;
        // One notch forward (angleDelta 120) scales by 1.25 and one back by 0.8. Half a notch from
        // a fine wheel or a touchpad gives 1.25^0.5 ≈ 1.118.
        Escalar(std::pow(kEscala.passo, roda->angleDelta().y() / qreal(QWheelEvent::DefaultDeltasPerStep)),
                roda->position());
        // The wheel event is consumed, so the view does not also scroll.
        return true;
    }
    case QEvent::NativeGesture: {
        // A touchpad's pinch.
        auto* gesto = static_cast<QNativeGestureEvent*>(event);
        if (gesto->gestureType() != Qt::ZoomNativeGesture)
            break;
        // The gesture's value is the change in scale, so 0.1 makes the pages 10% larger.
        Escalar(1 + gesto->value(), m_vista->viewport()->mapFromGlobal(gesto->globalPosition()));
        return true;
    }
    case QEvent::Gesture: {
        // Two fingers on a touch screen.
        auto* gestos = static_cast<QGestureEvent*>(event);
        auto* pinca = static_cast<QPinchGesture*>(gestos->gesture(Qt::PinchGesture));
        if (!pinca)
            break;
        if (pinca->changeFlags() & QPinchGesture::ScaleFactorChanged)
            Escalar(pinca->scaleFactor(), m_vista->viewport()->mapFromGlobal(pinca->centerPoint()));
        gestos->accept(pinca);
        // Accepting the pinch keeps later updates of the same gesture coming to this filter.
        return true;
    }
    case QEvent::Resize:
        // A fitted page's scale follows the width.
        AtualizarBotoes();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TVisorPdf::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize tamanho = m_botoes->sizeHint();
    // Clear of the scroll bar, which comes and goes with the scale.
    const int barra = m_vista->verticalScrollBar()->sizeHint().width();
    // A 600 × 800 widget with a 48 × 160 column (three 48-pixel buttons and two 8-pixel gaps) and
    // a 12-pixel scroll bar puts the column at (528, 628).
    m_botoes->setGeometry(width() - tamanho.width() - kMargem - barra, height() - tamanho.height() - kMargem,
                          tamanho.width(), tamanho.height());
    // Keeps the column above the view in stacking order.
    m_botoes->raise();
}
