#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class TTvkForm;

// The program's one window, the size of the phone's screen. Every form opens inside it, filling it,
// over the form it came from; closing a form uncovers the one beneath, whose keyboard focus comes
// back. The window's close button does what "Sair" does: it ends the program.
class TAppWindow : public QWidget {
    Q_OBJECT
public:
    // The window, made on first use.
    static TAppWindow* Instance();
    ~TAppWindow() override;

    // Puts the form on top of the others, filling the window, and shows the window.
    void Adopt(TTvkForm* form);
    // The form on top, or none.
    TTvkForm* Top() const;
    // Drops the form from the stack; the one beneath takes the keys again.
    void Remove(TTvkForm* form);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    explicit TAppWindow();
    void FocusTop();

    QList<QPointer<TTvkForm>> m_forms;
};
