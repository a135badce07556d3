#pragma once

#include "common/MsgDlgType.h"

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QLabel;
class QWidget;
class TFloatAnimation;
class TTvkForm;
class TTvkLayer;
class TTvkPathShape;
class TTvkRectangle;

// One bit per button, in the order the buttons appear.
enum TMsgDlgBtn : quint16 {
    mbYes = 1 << 0,
    mbNo = 1 << 1,
    mbOK = 1 << 2,
    mbCancel = 1 << 3,
    mbAbort = 1 << 4,
    mbRetry = 1 << 5,
    mbIgnore = 1 << 6,
    mbAll = 1 << 7,
    mbNoToAll = 1 << 8,
    mbYesToAll = 1 << 9,
    mbHelp = 1 << 10,
    mbClose = 1 << 11
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// Receives the result code of the pressed button (Yes 6, No 7, OK 1, …). May be empty.
using TCloseDialogProc = std::function<void(int ModalResult)>;

// Shows a message card over the active form and returns at once; the callback learns which button
// was pressed. Without an active form nothing is shown and the callback is never called.
// Safe on any thread: from a worker the call is handed to the UI thread.
void ShowMessageDialog(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                       TCloseDialogProc CloseDialogProc = {});

// An in-window message card: a dimmed backdrop that takes every press, a white card with the
// kind's animated icon, the message and a row of buttons. Freed when its closing fade ends.
class TTvkMessageDialog : public QObject {
    Q_OBJECT
public:
    TTvkMessageDialog();
    ~TTvkMessageDialog() override;

    // Puts the message in the card and fades the dialog in.
    void Show(const QString& mensagem);

    float BackgroundOpacity() const { return FBackgroundOpacity; }
    void setBackgroundOpacity(float opacity) { FBackgroundOpacity = opacity; }
    QString TagString() const { return FTagString; }
    void setTagString(const QString& tag) { FTagString = tag; }
    int Tag() const { return FTag; }
    void setTag(int tag) { FTag = tag; }
    QDateTime TagDate() const { return FTagDate; }
    void setTagDate(const QDateTime& tag) { FTagDate = tag; }
    double TagFloat() const { return FTagFloat; }
    void setTagFloat(double tag) { FTagFloat = tag; }

    TMsgDlgType DlgType() const { return FDlgType; }
    QString Message() const;
    // The buttons in the order they were made; each one's Tag is its result code.
    QList<TTvkRectangle*> Buttons() const;
    TTvkRectangle* Button(int ModalResult) const;
    TTvkPathShape* Icon() const { return LabelIcon; }
    // A button was pressed: the dialog is fading out and takes no further press.
    bool IsClosing() const { return FClosing; }

    // Testing seam: the next dialog shown is handed to answer right after its opening call returned.
    static void AnswerNext(std::function<void(TTvkMessageDialog&)> answer);
    // The dialog on top that is still waiting for a press, or none.
    static TTvkMessageDialog* Visible();

private:
    friend void ShowMessageDialog(const QString&, TMsgDlgType, TMsgDlgButtons, TCloseDialogProc);

    void BuildDialog(TTvkForm* form, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                     const TCloseDialogProc& CloseDialogProc);
    void BuildButtons(TMsgDlgButtons Buttons);
    void CentreCard();
    void CentreIcon();
    void ButtonClick(TTvkRectangle* button);
    // The dialog answers its own keys: Escape the way out (No, Cancel or a lone button), Enter or
    // Space the highlighted button, Tab and the arrows move the highlight.
    void KeyPressed(QKeyEvent* event);
    void Highlight(int index);

    TCloseDialogProc FCloseDialogProc;
    float FBackgroundOpacity = 0.7f;
    QString FTagString;
    int FTag = 0;
    QDateTime FTagDate;
    TMsgDlgType FDlgType = mtWarning;
    QPointer<TTvkLayer> Layout;
    QWidget* LayoutBtn = nullptr;
    QWidget* LayoutIcone = nullptr;
    QPointer<TTvkRectangle> Fundo;
    TTvkRectangle* RectMsg = nullptr;
    TTvkRectangle* RectBtn1 = nullptr;
    double FTagFloat = 0;
    QLabel* LabelMensagem = nullptr;
    QLabel* LabelBtn1 = nullptr;
    TTvkPathShape* LabelIcon = nullptr;
    TFloatAnimation* AnimIconeH = nullptr;
    TFloatAnimation* AnimIconeW = nullptr;
    TFloatAnimation* AnimacaoFundo = nullptr;
    TFloatAnimation* AnimacaoLayout = nullptr;
    bool FClosing = false;
    int FHighlighted = 0;
    // The control that had the keyboard before the dialog took it.
    QPointer<QWidget> FFocusBefore;
};
