#pragma once

#include <QDialog>

#include <functional>

// Receives the result code of a closed form (1 OK: data changed or a selection was made; 2 Cancel).
using TCloseProc = std::function<void(int ModalResult)>;

// Base of every screen: a white form of 360 × 570 logical pixels shown inside the program's one
// window over the previous one. Closing it in any way (a result, the back arrow, close(), Escape)
// emits finished(result) once, calls the close procedure given to ShowModal and frees the form
// (so forms are made with new).
class TTvkForm : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kFormSize{360, 570};
    static constexpr QSize kStartFormSize{359, 570};

    explicit TTvkForm(QWidget* parent = nullptr, QSize clientSize = kFormSize);
    ~TTvkForm() override;

    // Shows the form over the active form and returns at once; proc runs when it closes.
    void ShowModal(TCloseProc proc = {});
    // Closes the form with this result.
    void setModalResult(int result);
    bool isClosed() const { return m_closed; }

    void done(int result) override;
    void accept() override;
    void reject() override;
    void setVisible(bool visible) override;

protected:
    // What Escape does: by default what the back arrow does, closing with Cancel.
    virtual void EscapePressed();
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TCloseProc m_closeProc;
    bool m_closed = false;
};
