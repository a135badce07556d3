#pragma once

#include <QPlainTextEdit>

// The screens' memo: Roboto 14 on a light rounded box. With upper case on, every letter the user
// types or pastes is turned to upper case; text set by the program is kept as given.
class TTvkMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TTvkMemo(QWidget* parent = nullptr);

    void setUpperCase(bool on) { m_upperCase = on; }
    bool upperCase() const { return m_upperCase; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool m_upperCase = false;
};
