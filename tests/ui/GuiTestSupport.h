#pragma once

#include "ui/TvkForm.h"

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

class QComboBox;
class QDate;
class QDateEdit;
class QLabel;
class QLineEdit;
class TTvkButton;
class TTvkCheckBox;
class THeaderBar;

// GUI tests: the application's style, no pauses, animations that end as they start (a test may
// set TARVIK_ANIMATION_SCALE itself), and every window gone afterwards.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    QByteArray m_pauseScale;
    QByteArray m_animationScale;
};

// Pumps events (deferred deletions included) until the condition holds; false after a generous limit.
bool WaitUntil(const std::function<bool()>& condition);

// Saves the widget's picture as <build>/screenshots/<name>.png and returns the file's path.
QString SaveScreenshot(QWidget* widget, const QString& name);

// A person's input. Every press and key goes to the window at the control's position (or to the
// window's focus), so a control that is covered, or hidden from the mouse, does not get it.

// A press and release at a point of a widget (in its coordinates), delivered to whatever lies on top there.
void TapWindow(QWidget* form, QPoint position);
// A tap at the middle of the control; fails the test when something else lies on top there.
void Tocar(QWidget* controle);
void TocarDuplo(QWidget* controle);
// A key pressed and released, delivered to the keyboard focus of the widget's window.
void Teclar(QWidget* naJanela, Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
// Taps the field and types the text key by key (accents included), in place of what it held.
void Digitar(QWidget* Campo, const QString& Texto);
// Leaves the screen as a person does: with Escape, or with a tap on its back arrow (the control of
// that name inside it).
void Sair(QWidget* tela, const char* setaVoltar, bool porEscape);
// Waits for the message dialog, checks its text, taps the button of that answer and waits until
// the dialog is gone.
void Responder(const QString& Mensagem, int Resposta);
// Taps the combo box and, in the list it opens, the item at this index.
void Escolher(QComboBox* combo, int indice);
// Taps the date field and moves its day, month and year with the arrow keys until it shows the date.
void MudarData(QDateEdit* campo, const QDate& data);

// A screen made of the kit's pieces: header bar, a field in a white box, status texts with
// emoji, the remember-me check box and the four buttons.
class TSampleForm : public TTvkForm {
    Q_OBJECT
public:
    explicit TSampleForm(QWidget* parent = nullptr);

    THeaderBar* header;
    QLineEdit* edit;
    TTvkCheckBox* checkBox;
    TTvkButton* botaoVerde;
    TTvkButton* botaoAzul;
    TTvkButton* botaoVermelho;
    TTvkButton* botaoCinza;
    int clicks = 0; // presses that reached any of the four buttons
};

// Shows a sample form as the active form and waits until it is on screen.
TSampleForm* ShowSampleForm();
