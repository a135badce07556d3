/*
 * Builds and runs the in-window message card. ShowMessageDialog moves to the UI thread, builds a
 * dialog owned by the active form, and shows it. BuildDialog creates the backdrop and the layer as
 * children of the form, with the card, icon, label and one button for each set flag. Show fades
 * them in, takes the keyboard and records the dialog. ButtonClick runs the callback once, then
 * fades out and deletes the dialog. Two file-wide lists tie dialogs together: the shown dialogs,
 * used by Visible, and the queued answers, used by AnswerNext.
 */
#include "ui/Dialogs.h"

#include "ui/AppStyle.h"
#include "ui/DialogGlyphs.h"
#include "ui/FillParent.h"
#include "ui/FloatAnimation.h"
#include "ui/FocoDaCamada.h"
#include "ui/FormRegistry.h"
#include "ui/KeyLayer.h"
#include "ui/ModalResult.h"
#include "ui/TvkForm.h"
#include "ui/TvkLayer.h"
#include "ui/TvkPathShape.h"
#include "ui/TvkRectangle.h"
#include "ui/UiThread.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QInputMethod>
#include <QLabel>
#include <QtDebug>

#include <array>
#include <exception>

namespace {

// The caption is UTF-8 text read with fromUtf8; result is the code handed to the callback and
// stored as the button's Tag.
struct TBotaoDialogo {
    const char* caption;
    int result;
};

// Indexed by bit: caption and result code of each button.
const std::array<TBotaoDialogo, 12> kBotoes{{
    {"Sim", mrYes},
    {"Não", mrNo},
    {"OK", mrOk},
    {"Cancelar", mrCancel},
    {"Abortar", mrAbort},
    {"Novamente", mrRetry},
    {"Ignorar", mrIgnore},
    {"Todos", mrAll},
    {"Não Para Todos", mrNoToAll},
    {"Sim Para Todos", mrYesToAll},
    {"Ajudar", mrHelp},
    {"Fechar", mrClose},
}};

constexpr QSize kCardSize{280, 400};
constexpr qreal kCardRadius = 6;
constexpr QRect kIconRow{0, 40, 280, 110};
constexpr int kIconSize = 110;
// The button row sits 25 pixels above the card's bottom edge: its top is 400 − 25 − 50 = 325.
constexpr QRect kButtonRow{10, 400 - 25 - 50, 260, 50};
// The message fills the space from 20 below the icon row (150 + 20 = 170) down to the button row,
// so its height is 325 − 170 = 155.
constexpr QRect kMessageBox{20, 40 + 110 + 20, 240, kButtonRow.top() - (40 + 110 + 20)};
constexpr int kButtonGap = 5;
constexpr qreal kButtonRadius = 4;
constexpr QRgb kButtonFill = 0xFF007BFF;
constexpr qreal kButtonPressedOpacity = 0.8;
constexpr QRgb kButtonHighlight = 0xFF0A2E6B;

// The static inside the function creates the queue on first use; Show takes answers from the
// front, one for each dialog shown.
QList<std::function<void(TTvkMessageDialog&)>>& PendingAnswers()
{
    static QList<std::function<void(TTvkMessageDialog&)>> answers;
    return answers;
}

// Dialogs in the order they were shown.
QList<QPointer<TTvkMessageDialog>>& ShownDialogs()
{
    static QList<QPointer<TTvkMessageDialog>> dialogs;
    return dialogs;
}

} // namespace

void ShowMessageDialog(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, TCloseDialogProc CloseDialogProc)
{
    // Widgets may only be built on the UI thread, and [=] copies the arguments into the queued
    // call.
    if (!IsUiThread()) {
        Queue([=] { ShowMessageDialog(Msg, DlgType, Buttons, CloseDialogProc); });
        return;
    }
    TTvkForm* form = ActiveForm();
    // With no form nothing is built, so the callback never runs.
    if (!form)
        return;
    // It is not deleted here: it deletes itself when its closing fade ends, or goes with the form
    // that owns it.
    auto* dialog = new TTvkMessageDialog;
    dialog->BuildDialog(form, DlgType, Buttons, CloseDialogProc);
    dialog->Show(Msg);
}

TTvkMessageDialog::TTvkMessageDialog() = default;

TTvkMessageDialog::~TTvkMessageDialog()
{
    // Fundo and Layout are children of the form, not of the dialog, so they are removed
    // explicitly; a QPointer is null once the form has already destroyed them, and deleting null
    // does nothing.
    delete Fundo;
    delete Layout;
}

void TTvkMessageDialog::BuildDialog(TTvkForm* form, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                    const TCloseDialogProc& CloseDialogProc)
{
    // Owned by the form: a form closed under an open dialog takes the dialog with it.
    setParent(form);
    // An empty callback keeps the one already held.
    if (CloseDialogProc)
        FCloseDialogProc = CloseDialogProc;
    FBackgroundOpacity = 0.7f;

    Fundo = new TTvkRectangle(form, 0xFF000000);
    Fundo->setObjectName(QStringLiteral("Fundo"));
    Fundo->setStroke(0xAE000000);
    Fundo->setOpacity(0);
    Fundo->hide();
    FillParent(Fundo);
    // The QPointer is captured by value, so a backdrop that has been destroyed no longer receives
    // opacity steps.
    AnimacaoFundo = new TFloatAnimation(this, [f = Fundo](double v) {
        if (f)
            f->setOpacity(v);
    });
    // The fade-in target is read now; ButtonClick reads FBackgroundOpacity again as the start of
    // the fade-out.
    AnimacaoFundo->setRange(0, FBackgroundOpacity);
    AnimacaoFundo->setDuration(500);

    Layout = new TTvkLayer(form);
    Layout->setObjectName(QStringLiteral("Layout"));
    Layout->setOpacity(0);
    Layout->hide();
    AnimacaoLayout = new TFloatAnimation(this, [l = Layout](double v) {
        if (l)
            l->setOpacity(v);
    });
    AnimacaoLayout->setRange(0, 1);
    AnimacaoLayout->setDuration(300);
    // The card waits 200 ms, so the backdrop is already darkening when the card appears.
    AnimacaoLayout->setDelay(200);

    RectMsg = new TTvkRectangle(Layout, 0xFFFFFFFF);
    RectMsg->setObjectName(QStringLiteral("RectMsg"));
    RectMsg->setCornerRadius(kCardRadius);
    RectMsg->resize(kCardSize);
    // Keeps the 280×400 card centred whenever the layer resizes; the direct call covers the
    // starting size.
    connect(Layout, &TTvkLayer::resized, this, &TTvkMessageDialog::CentreCard);
    CentreCard();

    LayoutIcone = new QWidget(RectMsg);
    LayoutIcone->setObjectName(QStringLiteral("LayoutIcone"));
    LayoutIcone->setGeometry(kIconRow);
    LabelIcon = new TTvkPathShape(LayoutIcone);
    LabelIcon->setObjectName(QStringLiteral("LabelIcon"));
    LabelIcon->resize(kIconSize, kIconSize);
    CentreIcon();
    // Height and width each grow from 0 to 110 with InExpo, and the icon is re-centred on every
    // step so it swells from its middle.
    AnimIconeH = new TFloatAnimation(this, [this](double v) {
        LabelIcon->resize(LabelIcon->width(), int(v));
        CentreIcon();
    });
    AnimIconeW = new TFloatAnimation(this, [this](double v) {
        LabelIcon->resize(int(v), LabelIcon->height());
        CentreIcon();
    });
    for (TFloatAnimation* growth : {AnimIconeH, AnimIconeW}) {
        growth->setRange(0, kIconSize);
        growth->setDuration(500);
        growth->setEasing(QEasingCurve::InExpo);
    }

    // This placeholder text is replaced by the message in Show.
    LabelMensagem = new QLabel(QStringLiteral("Sua mensagem foi enviada com sucesso"), RectMsg);
    // Plain text, so a message containing markup is shown literally.
    LabelMensagem->setTextFormat(Qt::PlainText);
    LabelMensagem->setObjectName(QStringLiteral("LabelMensagem"));
    LabelMensagem->setGeometry(kMessageBox);
    LabelMensagem->setFont(AppFont(15));
    LabelMensagem->setStyleSheet(QStringLiteral("color: #848484; background: transparent;"));
    LabelMensagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelMensagem->setWordWrap(true);
    LabelMensagem->setFocusPolicy(Qt::ClickFocus);

    LayoutBtn = new QWidget(RectMsg);
    LayoutBtn->setObjectName(QStringLiteral("LayoutBtn"));
    LayoutBtn->setGeometry(kButtonRow);

    const TDialogGlyph glyph = DialogGlyph(DlgType);
    // For a kind outside 0 to 4 the path is empty, and the card shows no icon.
    LabelIcon->setData(glyph.path, glyph.cor);
    FDlgType = DlgType;

    BuildButtons(Buttons);
}

void TTvkMessageDialog::BuildButtons(TMsgDlgButtons Buttons)
{
    // Counts the set bits among the 12 known buttons; bits above 11 are never looked at.
    int count = 0;
    for (size_t bit = 0; bit < kBotoes.size(); ++bit)
        count += Buttons.testFlag(TMsgDlgBtn(1u << bit)) ? 1 : 0;
    // With no buttons the row stays empty, and KeyPressed ignores every key.
    if (count == 0)
        return;
    // For example, a width of 260 with 3 buttons gives slot 86, width 81, and first (260 − 258 +
    // 5) / 2 = 3, so the buttons start at 3, 89 and 175.
    const int slot = LayoutBtn->width() / count;
    const int width = slot - kButtonGap;
    // Each button keeps its gap on the right; half a gap on the left centres the row in the card.
    const int first = (LayoutBtn->width() - count * slot + kButtonGap) / 2;

    int index = 0;
    for (size_t bit = 0; bit < kBotoes.size(); ++bit) {
        if (!Buttons.testFlag(TMsgDlgBtn(1u << bit)))
            continue;
        // RectBtn1 and LabelBtn1 end up pointing at the last button made; the buttons are found
        // later through Buttons().
        RectBtn1 = new TTvkRectangle(LayoutBtn, kButtonFill);
        RectBtn1->setObjectName(QStringLiteral("RectBtn_%1").arg(kBotoes[bit].result));
        RectBtn1->setCornerRadius(kButtonRadius);
        RectBtn1->setGeometry(first + index * slot, 0, width, LayoutBtn->height());
        // The Tag carries the result code to ButtonClick and to Button().
        RectBtn1->setTag(kBotoes[bit].result);
        RectBtn1->setCursor(Qt::PointingHandCursor);

        LabelBtn1 = new QLabel(QString::fromUtf8(kBotoes[bit].caption), RectBtn1);
        LabelBtn1->setTextFormat(Qt::PlainText);
        LabelBtn1->setGeometry(RectBtn1->rect());
        LabelBtn1->setFont(AppFont(17));
        LabelBtn1->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
        LabelBtn1->setAlignment(Qt::AlignCenter);
        // The label lets presses through to the rectangle, which emits pressed, released and
        // clicked.
        LabelBtn1->setAttribute(Qt::WA_TransparentForMouseEvents);

        TTvkRectangle* button = RectBtn1;
        // The button itself is the context, so these connections end with it.
        connect(button, &TTvkRectangle::pressed, button, [button] { button->setOpacity(kButtonPressedOpacity); });
        connect(button, &TTvkRectangle::released, button, [button] { button->setOpacity(1); });
        connect(button, &TTvkRectangle::clicked, this, [this, button] { ButtonClick(button); });
        ++index;
    }
}

void TTvkMessageDialog::Show(const QString& mensagem)
{
    // Hides the on-screen keyboard so it does not cover the card.
    if (QInputMethod* keyboard = QGuiApplication::inputMethod())
        keyboard->hide();
    // Opacities are reset before showing, so nothing appears at full strength before the fade
    // starts.
    Fundo->setOpacity(0);
    Layout->setOpacity(0);
    Fundo->show();
    Layout->show();
    // Messages written with CR LF break lines like any other.
    LabelMensagem->setText(QString(mensagem).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Saved so that ButtonClick can give focus back to it.
    FFocusBefore = FocoNaJanela(Layout);
    LabelMensagem->setFocus();
    // Sends key presses to KeyPressed while the layer is up.
    AddKeyLayer(Layout, [this](QKeyEvent* event) { KeyPressed(event); });
    // Starts on the first button; with a single button no outline is drawn.
    Highlight(0);
    AnimIconeH->Start();
    AnimIconeW->Start();
    // Raised above any widgets added to the form since BuildDialog; the backdrop goes first so the
    // card ends on top.
    Fundo->raise();
    Layout->raise();
    AnimacaoFundo->Start();
    AnimacaoLayout->Start();

    auto& shown = ShownDialogs();
    // Drops entries for dialogs already deleted before adding this one.
    shown.removeIf([](const QPointer<TTvkMessageDialog>& d) { return d.isNull(); });
    shown.append(this);

    auto& answers = PendingAnswers();
    // takeFirst removes the answer, so each queued answer serves one dialog only.
    if (!answers.isEmpty()) {
        // After the opening call has returned, as a user's answer would come.
        QMetaObject::invokeMethod(
            this, [this, answer = answers.takeFirst()] { answer(*this); }, Qt::QueuedConnection);
    }
}

QString TTvkMessageDialog::Message() const
{
    return LabelMensagem ? LabelMensagem->text() : QString();
}

QList<TTvkRectangle*> TTvkMessageDialog::Buttons() const
{
    if (!LayoutBtn)
        return {};
    return LayoutBtn->findChildren<TTvkRectangle*>(QString(), Qt::FindDirectChildrenOnly);
}

TTvkRectangle* TTvkMessageDialog::Button(int ModalResult) const
{
    for (TTvkRectangle* button : Buttons()) {
        if (button->Tag() == ModalResult)
            return button;
    }
    return nullptr;
}

void TTvkMessageDialog::AnswerNext(std::function<void(TTvkMessageDialog&)> answer)
{
    PendingAnswers().append(std::move(answer));
}

TTvkMessageDialog* TTvkMessageDialog::Visible()
{
    // Scans newest first and passes over dialogs that are closing or hidden, so a dialog fading
    // out gives way to the one below it.
    const auto& shown = ShownDialogs();
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
        TTvkMessageDialog* dialog = *it;
        if (dialog && !dialog->IsClosing() && dialog->Layout && dialog->Layout->isVisible())
            return dialog;
    }
    return nullptr;
}

void TTvkMessageDialog::KeyPressed(QKeyEvent* event)
{
    const QList<TTvkRectangle*> buttons = Buttons();
    // Auto-repeated keys are ignored, and so is every key once a button has been pressed.
    if (buttons.isEmpty() || FClosing || event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Escape: {
        // Escape tries No, then Cancel, then a lone button; with several buttons and neither No
        // nor Cancel, it does nothing.
        TTvkRectangle* wayOut = Button(mrNo);
        if (!wayOut)
            wayOut = Button(mrCancel);
        if (!wayOut && buttons.size() == 1)
            wayOut = buttons.first();
        if (wayOut)
            ButtonClick(wayOut);
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        ButtonClick(buttons.at(FHighlighted));
        break;
    case Qt::Key_Tab:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The highlight wraps around: with 3 buttons, Right from index 2 goes to 0, and Left from
        // 0 gives (0 + 3 − 1) % 3 = 2.
        Highlight((FHighlighted + 1) % buttons.size());
        break;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up:
        Highlight((FHighlighted + buttons.size() - 1) % buttons.size());
        break;
    default:
        break;
    }
}

void TTvkMessageDialog::Highlight(int index)
{
    const QList<TTvkRectangle*> buttons = Buttons();
    FHighlighted = index;
    for (int i = 0; i < buttons.size(); ++i)
        buttons.at(i)->setStroke(i == index && buttons.size() > 1 ? kButtonHighlight : 0, 3);
}

void TTvkMessageDialog::CentreCard()
{
    RectMsg->move((Layout->width() - RectMsg->width()) / 2, (Layout->height() - RectMsg->height()) / 2);
}

void TTvkMessageDialog::CentreIcon()
{
    LabelIcon->move((LayoutIcone->width() - LabelIcon->width()) / 2,
                    (LayoutIcone->height() - LabelIcon->height()) / 2);
}

void TTvkMessageDialog::ButtonClick(TTvkRectangle* button)
{
    // One answer per dialog: a second tap during the fade-out must not run the callback again.
    if (FClosing)
        return;
    FClosing = true;
    DevolverFoco(LabelMensagem, Layout->parentWidget(), FFocusBefore);

    if (FCloseDialogProc) {
        const QPointer<TTvkMessageDialog> alive(this);
        try {
            // Only std::exception is caught and logged, so after such a failure the fade-out still
            // runs.
            FCloseDialogProc(button->Tag());
        } catch (const std::exception& e) {
            qCritical("Erro no retorno do diálogo: %s", e.what());
        }
        // The callback may have destroyed the form, and this dialog with it.
        if (!alive)
            return;
    }

    // The fade-in ranges are reversed to fade out, and the backdrop starts from the current
    // FBackgroundOpacity.
    AnimacaoFundo->setRange(FBackgroundOpacity, 0);
    AnimacaoFundo->setDuration(300);
    AnimacaoFundo->setDelay(200);
    AnimacaoFundo->setEasing(QEasingCurve::InCirc);
    // The dialog deletes itself when the backdrop's fade finishes, and its destructor then removes
    // the backdrop and the layer from the form.
    connect(AnimacaoFundo, &TFloatAnimation::Finished, this, &QObject::deleteLater);

    AnimacaoLayout->setRange(1, 0);
    AnimacaoLayout->setDuration(300);
    AnimacaoLayout->setEasing(QEasingCurve::Linear);

    AnimacaoLayout->Start();
    AnimacaoFundo->Start();
}
