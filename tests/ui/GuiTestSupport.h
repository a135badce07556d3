#pragma once

#include "ui/TvkForm.h"

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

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

// A press and release at a point of a form's window, delivered like a real tap: to whatever
// control lies on top there.
void TapWindow(QWidget* form, QPoint position);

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
