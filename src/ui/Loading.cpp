#include "ui/Loading.h"

#include "common/Pausa.h"
#include "db/Exception.h"
#include "ui/AppStyle.h"
#include "ui/FillParent.h"
#include "ui/FloatAnimation.h"
#include "ui/FocoDaCamada.h"
#include "ui/FormRegistry.h"
#include "ui/KeyLayer.h"
#include "ui/TvkArc.h"
#include "ui/TvkForm.h"
#include "ui/TvkLayer.h"
#include "ui/TvkRectangle.h"
#include "ui/UiThread.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>

namespace {

constexpr qreal kBackdropOpacity = 0.8;
constexpr int kFadeMs = 500;
constexpr int kArcSize = 50;
constexpr int kArcAboveCentre = 35;
constexpr int kStatusBelowCentre = 30;
constexpr int kStatusSideMargin = 25;
constexpr int kBarWidth = 200;
constexpr int kBarHeight = 4;
constexpr int kBarBelowStatus = 10;
// The backdrop lets the form show through; whatever lies under the form's centre (a logo, a dark
// button) would sit behind the spinner. A solid panel of the backdrop's colour keeps it clean.
constexpr int kPanelPadding = 16;
constexpr int kPanelRadius = 16;

// The overlay being shown. Touched on the UI thread only.
struct TOverlay {
    QPointer<TTvkRectangle> backdrop;
    QPointer<TTvkLayer> container;
    QPointer<TTvkRectangle> panel;
    QPointer<TTvkArc> arc;
    QPointer<QLabel> status;
    QPointer<QProgressBar> progress;
    QPointer<TFloatAnimation> backdropFade;
    QPointer<TFloatAnimation> containerFade;
    // The control that had the keyboard before the overlay took it, to get it back afterwards.
    QPointer<QWidget> focusBefore;
    bool fadedIn = false;
};

TOverlay& Overlay()
{
    static TOverlay overlay;
    return overlay;
}

// Arc 35 above the centre; the status line's first line centred 30 below it, further lines
// growing downwards so a long text never covers the arc.
void PlaceContent()
{
    const TOverlay& o = Overlay();
    if (!o.container || !o.arc || !o.status)
        return;
    const QPoint centre(o.container->width() / 2, o.container->height() / 2);
    o.arc->move(centre.x() - kArcSize / 2, centre.y() - kArcAboveCentre - kArcSize / 2);
    const int width = qMax(0, o.container->width() - 2 * kStatusSideMargin);
    const int height = qMax(o.status->heightForWidth(width), o.status->fontMetrics().height());
    const int top = centre.y() + kStatusBelowCentre - o.status->fontMetrics().height() / 2;
    o.status->setGeometry(kStatusSideMargin, top, width, height);
    if (o.progress) {
        const int barWidth = qMin(kBarWidth, width);
        o.progress->setGeometry(centre.x() - barWidth / 2, top + height + kBarBelowStatus, barWidth, kBarHeight);
    }
    if (o.panel) {
        const int bottom = o.progress && !o.progress->isHidden() ? o.progress->geometry().bottom() : top + height;
        o.panel->setGeometry(QRect(QPoint(kStatusSideMargin, o.arc->y()), QPoint(kStatusSideMargin + width, bottom))
                                 .adjusted(-kPanelPadding / 2, -kPanelPadding, kPanelPadding / 2, kPanelPadding));
    }
}

// A step that counts ("Enviando OS 3 de 40") fills the bar to 3/40; any other text hides it.
void ShowProgress(const QString& texto)
{
    static const QRegularExpression contagem(QStringLiteral("\\b(\\d+) de (\\d+)\\b"));
    QProgressBar* bar = Overlay().progress;
    const QRegularExpressionMatch m = contagem.match(texto);
    bool ok = false;
    const int total = m.hasMatch() ? m.captured(2).toInt(&ok) : 0;
    if (!ok || total <= 0) {
        bar->hide();
        return;
    }
    bar->setRange(0, total);
    bar->setValue(qMin(m.captured(1).toInt(), total));
    bar->show();
}

} // namespace

TLoading* TLoading::GetInstance()
{
    static TLoading instance;
    return &instance;
}

TTvkRectangle* TLoading::Backdrop()
{
    return Overlay().backdrop;
}

QLabel* TLoading::Status()
{
    return Overlay().status;
}

void TLoading::Build()
{
    TTvkForm* form = ActiveForm();
    if (!form)
        throw Exception(QStringLiteral("Loading não pode ser mostrado por que o Formulário dono não foi definido"));
    const TLoading* cores = GetInstance();
    TOverlay& o = Overlay();

    o.backdrop = new TTvkRectangle(form, cores->CorBackground());
    o.backdrop->setObjectName(QStringLiteral("LoadingFundo"));
    o.backdrop->setOpacity(0);
    FillParent(o.backdrop);

    o.container = new TTvkLayer(form);
    o.container->setObjectName(QStringLiteral("LoadingConteudo"));
    o.container->setOpacity(0);

    o.panel = new TTvkRectangle(o.container, cores->CorBackground());
    o.panel->setObjectName(QStringLiteral("LoadingPainel"));
    o.panel->setCornerRadius(kPanelRadius);
    o.panel->setHitTest(false);

    o.arc = new TTvkArc(o.container);
    o.arc->setObjectName(QStringLiteral("LoadingArco"));
    o.arc->resize(kArcSize, kArcSize);
    o.arc->setStroke(cores->CorArc(), 2);
    o.arc->setSweep(0, 280);
    auto* rotation = new TFloatAnimation(o.arc, [arc = o.arc.data()](double v) { arc->setRotationAngle(v); });
    rotation->setRange(0, 360);
    rotation->setDuration(900);
    rotation->setLoop(true);
    rotation->Start();

    o.backdropFade = new TFloatAnimation(o.backdrop, [b = o.backdrop.data()](double v) { b->setOpacity(v); });
    o.backdropFade->setDuration(kFadeMs);
    o.containerFade = new TFloatAnimation(o.container, [c = o.container.data()](double v) { c->setOpacity(v); });
    o.containerFade->setDuration(kFadeMs);

    o.status = new QLabel(QStringLiteral("Escreva uma Mensagem em MsgSync"), o.container);
    o.status->setTextFormat(Qt::PlainText);
    o.status->setObjectName(QStringLiteral("LoadingStatus"));
    o.status->setFont(AppFont(14));
    o.status->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                .arg(QColor::fromRgba(cores->CorText()).name(QColor::HexArgb)));
    o.status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    o.status->setWordWrap(true);
    o.status->setFocusPolicy(Qt::ClickFocus);

    o.progress = new QProgressBar(o.container);
    o.progress->setObjectName(QStringLiteral("LoadingProgresso"));
    o.progress->setTextVisible(false);
    o.progress->setFocusPolicy(Qt::NoFocus);
    const QColor trilho = QColor::fromRgba(cores->CorText());
    o.progress->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; border-radius: 2px; background: rgba(%1, %2, "
                       "%3, 70); } QProgressBar::chunk { border-radius: 2px; background: %4; }")
            .arg(trilho.red())
            .arg(trilho.green())
            .arg(trilho.blue())
            .arg(QColor::fromRgba(cores->CorArc()).name(QColor::HexArgb)));
    o.progress->hide();

    QObject::connect(o.container, &TTvkLayer::resized, o.container, &PlaceContent);
    o.fadedIn = false;
    PlaceContent();
}

void TLoading::Show()
{
    TOverlay& o = Overlay();
    if (!o.backdrop || !o.container)
        Build();
    o.backdrop->setFill(GetInstance()->CorBackground());
    o.panel->setFill(GetInstance()->CorBackground());

    // An overlay built on one form follows the user to the form now active.
    TTvkForm* form = ActiveForm();
    if (form && o.backdrop->parentWidget() != form) {
        o.backdrop->setParent(form);
        o.container->setParent(form);
    }
    o.backdrop->show();
    o.container->show();
    o.backdrop->raise();
    o.container->raise();

    // Only a new overlay fades in; one already shown just takes the new text.
    if (!o.fadedIn) {
        o.fadedIn = true;
        o.focusBefore = FocoNaJanela(o.backdrop);
        // While it covers the form, no key reaches the controls beneath.
        AddKeyLayer(o.backdrop, {});
        o.backdropFade->setRange(0, kBackdropOpacity);
        o.containerFade->setRange(0, 1);
        o.backdropFade->Start();
        o.containerFade->Start();
    }
    if (QInputMethod* keyboard = QGuiApplication::inputMethod())
        keyboard->hide();
}

void TLoading::MsgSync(const QString& MsgTexto)
{
    Synchronize([&MsgTexto] {
        Show();
        Pausa(10);
        TOverlay& o = Overlay();
        o.status->setUpdatesEnabled(false);
        o.status->setText(MsgTexto);
        ShowProgress(MsgTexto);
        PlaceContent();
        o.status->setUpdatesEnabled(true);
        o.status->setFocus();
    });
}

void TLoading::Hide()
{
    try {
        Synchronize([] {
            TOverlay& o = Overlay();
            if (!o.backdrop || !o.container)
                return;
            o.backdropFade->setRange(1, 0);
            o.containerFade->setRange(1, 0);
            o.backdropFade->Start();
            o.containerFade->Start();

            // Behind every control of the form and deaf to presses: the form is usable at once.
            for (QWidget* faded : {static_cast<QWidget*>(o.backdrop), static_cast<QWidget*>(o.container)}) {
                faded->lower();
                faded->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            RemoveKeyLayer(o.backdrop);
            if (o.status)
                DevolverFoco(o.status, o.backdrop->parentWidget(), o.focusBefore);
            // Nothing refers to the faded controls any more: they go when their fade ends.
            QObject::connect(o.backdropFade, &TFloatAnimation::Finished, o.backdrop, &QObject::deleteLater);
            QObject::connect(o.containerFade, &TFloatAnimation::Finished, o.container, &QObject::deleteLater);
            if (!o.backdropFade->Running())
                o.backdrop->deleteLater();
            if (!o.containerFade->Running())
                o.container->deleteLater();
            o = TOverlay();
        });
    } catch (...) {
        // Hiding never fails its caller.
    }
}
