/*
 * Runs the signature pad: a bar with back, clear and OK image buttons above a white drawing area
 * whose mouse and paint events the form intercepts through an event filter. Left-button drags
 * become a list of points, each tagged as stroke start, continuation or end, with the botao flag
 * marking whether a drag is under way. Painting walks that list and joins the points with
 * round-capped lines. OK renders the area into an image kept for the caller and closes with OK;
 * clear empties the list after a confirmation; back asks before dropping an unfinished drawing.
 */
#include "views/FrmColetasAssinaturas.h"

#include "ui/AppStyle.h"
#include "ui/Dialogs.h"
#include "ui/FillParent.h"
#include "ui/ModalResult.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/DescartarAlteracoes.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitAssinaturasResourcesOnce()
{
    Q_INIT_RESOURCE(assinaturas);
}

void InitAssinaturasResources()
{
    // The comma expression runs the registration inside the one-time initialization of a
    // function-local static, which the language performs once even across threads, so every later
    // call, one per constructor, does nothing.
    static const bool done = (InitAssinaturasResourcesOnce(), true);
    Q_UNUSED(done);
}

namespace {

// Height of the top bar in pixels; each bar button is a kBotaoBarra-wide square of this height.
constexpr int kAlturaBarra = 50;
constexpr int kBotaoBarra = 50;
// Pointer jitter below this distance adds no point.
constexpr float kDistanciaMinima = 0.8f;
constexpr QRgb kCorTraco = 0xFF00008B;
// Pen width in pixels, drawn with round caps and joins so short segments blend into a smooth
// stroke.
constexpr qreal kEspessuraTraco = 4;

} // namespace

// No layout manager is used: children are created here and placed by resizeEvent.
TFrmColetasAssinaturas::TFrmColetasAssinaturas(QWidget* parent) : TTvkForm(parent)
{
    InitAssinaturasResources();
    setWindowTitle(QStringLiteral("Coletar Assinatura"));

    rect_assinatura = new QWidget(this);
    rect_assinatura->setObjectName(QStringLiteral("rect_assinatura"));
    // The white fill comes from Qt's background painting before the Paint event, which the filter
    // takes over and uses only for the strokes.
    rect_assinatura->setAutoFillBackground(true);
    QPalette branco = rect_assinatura->palette();
    branco.setColor(QPalette::Window, Qt::white);
    rect_assinatura->setPalette(branco);
    rect_assinatura->setCursor(Qt::CrossCursor);
    // Routes the area's mouse and paint events through eventFilter below.
    rect_assinatura->installEventFilter(this);

    Layout2 = new QWidget(this);
    Layout2->setObjectName(QStringLiteral("Layout2"));
    auto* Rectangle1 = new TTvkRectangle(Layout2, kCorCabecalho);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setStroke(kCorCabecalho);
    FillParent(Rectangle1);

    FlblTitle = new QLabel(QStringLiteral("Coletar Assinatura"), Layout2);
    FlblTitle->setTextFormat(Qt::PlainText);
    FlblTitle->setObjectName(QStringLiteral("lblTitle"));
    FlblTitle->setFont(AppFont(14));
    FlblTitle->setAlignment(Qt::AlignCenter);
    FlblTitle->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
    FlblTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    img_voltar = new TTvkImage(Layout2, QStringLiteral(":/icons/voltar.svg"));
    img_voltar->setObjectName(QStringLiteral("img_voltar"));
    img_clear = new TTvkImage(Layout2, QStringLiteral(":/icons/limpar.svg"));
    img_clear->setObjectName(QStringLiteral("img_clear"));
    img_ok = new TTvkImage(Layout2, QStringLiteral(":/icons/confirmar.svg"));
    img_ok->setObjectName(QStringLiteral("img_ok"));
    for (TTvkImage* botaoBarra : {img_voltar, img_clear, img_ok})
        botaoBarra->setCursor(Qt::PointingHandCursor);
    connect(img_voltar, &TTvkImage::clicked, this, &TFrmColetasAssinaturas::btn_voltarClick);
    connect(img_clear, &TTvkImage::clicked, this, &TFrmColetasAssinaturas::btn_clearClick);
    connect(img_ok, &TTvkImage::clicked, this, &TFrmColetasAssinaturas::btn_okClick);
}

void TFrmColetasAssinaturas::resizeEvent(QResizeEvent* event)
{
    TTvkForm::resizeEvent(event);
    const int w = width();
    Layout2->setGeometry(0, 0, w, kAlturaBarra);
    // Two button widths are kept free on each side so the title stays centred. Example, width 400:
    // back at 0–50, title at 100–300, clear at 300–350, OK at 350–400, drawing area from y 50
    // down.
    FlblTitle->setGeometry(2 * kBotaoBarra, 0, w - 4 * kBotaoBarra, kAlturaBarra);
    img_voltar->setGeometry(0, 0, kBotaoBarra, kAlturaBarra);
    img_clear->setGeometry(w - 2 * kBotaoBarra, 0, kBotaoBarra, kAlturaBarra);
    img_ok->setGeometry(w - kBotaoBarra, 0, kBotaoBarra, kAlturaBarra);
    rect_assinatura->setGeometry(0, kAlturaBarra, w, height() - kAlturaBarra);
}

// Example: last point (10,10), new continuation (10.5,10.5) lies about 0.71 away, not above 0.8,
// so it is dropped. Start and end points are always kept, and each kept point schedules a repaint.
void TFrmColetasAssinaturas::AdicionarPonto(float X, float Y, quint8 State)
{
    // Keeps the invariant that the list begins with a start point, so painting never draws from an
    // unset position.
    if (Assina.isEmpty())
        State = 0;
    if (State == 1) {
        const TPosicaoCursor& ultimo = Assina.constLast().PosicaoCursor;
        if (std::hypot(X - ultimo.X, Y - ultimo.Y) <= kDistanciaMinima)
            return;
    }
    Assina.append({{X, Y}, State});
    rect_assinatura->update();
}

bool TFrmColetasAssinaturas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != rect_assinatura)
        return TTvkForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Taken here, so the moves that follow come to the area.
        event->accept();
        return true;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves without the left button are still consumed, but record nothing.
        if (mouse->buttons() & Qt::LeftButton)
            rect_assinaturaMouseMove(mouse->position());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // button() is the button whose state changed, so only the left button's release ends a
        // stroke.
        if (mouse->button() == Qt::LeftButton)
            rect_assinaturaMouseUp(mouse->position());
        return true;
    }
    // Returning true keeps the widget's own paintEvent from running; the painter is valid only
    // while this Paint event is being delivered.
    case QEvent::Paint: {
        QPainter canvas(rect_assinatura);
        rect_assinaturaPaint(canvas);
        return true;
    }
    default:
        return TTvkForm::eventFilter(watched, event);
    }
}

void TFrmColetasAssinaturas::rect_assinaturaMouseMove(const QPointF& Posicao)
{
    // The first move of a drag opens a stroke; a press without any move records nothing until the
    // release.
    if (botao) {
        AdicionarPonto(float(Posicao.x()), float(Posicao.y()), 1);
    } else {
        AdicionarPonto(float(Posicao.x()), float(Posicao.y()), 0);
        botao = true;
    }
}

void TFrmColetasAssinaturas::rect_assinaturaMouseUp(const QPointF& Posicao)
{
    // Reset before recording, so the next drag starts a fresh stroke.
    botao = false;
    AdicionarPonto(float(Posicao.x()), float(Posicao.y()), 2);
}

void TFrmColetasAssinaturas::rect_assinaturaPaint(QPainter& Canvas) const
{
    // With fewer than two points there is no segment to draw.
    if (Assina.size() < 2)
        return;
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.setPen(QPen(QColor::fromRgba(kCorTraco), kEspessuraTraco, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPointF atual;
    for (const TAssinatura& ponto : Assina) {
        const QPointF p(ponto.PosicaoCursor.X, ponto.PosicaoCursor.Y);
        switch (ponto.PosState) {
        case 0:
            atual = p;
            break;
        case 1:
            Canvas.drawLine(atual, p);
            atual = p;
            break;
        // An end point draws its last segment but does not move the current position; the
        // following point is expected to start a new stroke.
        case 2:
            Canvas.drawLine(atual, p);
            break;
        default:
            break;
        }
    }
}

void TFrmColetasAssinaturas::btn_clearClick()
{
    ShowMessageDialog(QStringLiteral("Deseja limpar a assinatura ?"), mtInformation, mbYes | mbNo,
                      [Tela = QPointer<TFrmColetasAssinaturas>(this)](int ModalResult) {
                          if (ModalResult != mrYes || !Tela)
                              return;
                          Tela->Assina.clear();
                          Tela->rect_assinatura->update();
                      });
}

void TFrmColetasAssinaturas::btn_okClick()
{
    if (!TemDesenho()) {
        ShowMessageDialog(QStringLiteral("Informe a assinatura do técnico.."), mtInformation, mbYes | mbNo);
        return;
    }
    // The area as the signer sees it: white with the strokes, at its on-screen size.
    QImage instantaneo(rect_assinatura->size(), QImage::Format_ARGB32);
    instantaneo.fill(Qt::white);
    // render() sends a Paint event through the filter, so the strokes are drawn over the white
    // fill.
    rect_assinatura->render(&instantaneo);
    setAssinatura(instantaneo);
    setModalResult(mrOk);
    // Emptied after the hand-off, so the pad starts blank if shown again and TemDesenho turns
    // false.
    Assina.clear();
    rect_assinatura->update();
}

// A drawing not yet handed back is lost by leaving: the signer is asked first.
void TFrmColetasAssinaturas::btn_voltarClick()
{
    if (TemDesenho())
        PerguntarDescarte(this, [this] { setModalResult(mrCancel); });
    else
        setModalResult(mrCancel);
}
