#pragma once

#include "ui/TvkForm.h"

#include <QPointer>

class QLabel;
class QWidget;
class TFloatAnimation;
class TTvkImage;
class TTvkRectangle;

// The start screen: logo, slogan, a status line and three balls sweeping back and forth while the
// start-up task prepares the data module and the connections; then the login screen takes its place.
// The user cannot close it: it closes itself when the login screen is up, or shows why the start-up
// failed and may then be closed.
class TFrmSplash : public TTvkForm {
    Q_OBJECT
public:
    explicit TFrmSplash(QWidget* parent = nullptr);

    void reject() override;
    // The start-up raised: the message replaces the status and the screen may be closed.
    void MostrarFalha(const QString& Mensagem);

signals:
    // A status of the start-up has just been put on the status line (UI thread).
    void StatusMostrado(const QString& Status);

protected:
    // Escape never ends the program: there is nothing beneath this screen to go back to.
    void EscapePressed() override {}
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void MostrarStatus(const QString& Status);

    QWidget* lyt_TelaCenter;
    TTvkImage* Image1;
    QWidget* Layout2;
    QLabel* Label1;
    QWidget* Layout3;
    QLabel* lbl_MsgSinc;
    QWidget* lyt_Animacao;
    TTvkRectangle* crlBola[3];
    TFloatAnimation* FloatAnim_Bola[3];
    bool FTarefaIniciada = false;
    bool FFalhou = false;
};

extern QPointer<TFrmSplash> FrmSplash;
