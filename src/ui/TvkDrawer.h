#pragma once

#include <QWidget>

class TFloatAnimation;
class TTvkRectangle;

// A side panel that slides in from the left over a whole form, the rest of the form dimmed under a
// shade that closes the panel when touched. Hidden until ShowMaster.
class TTvkDrawer : public QWidget {
    Q_OBJECT
public:
    TTvkDrawer(QWidget* form, int panelWidth);

    // Where the drawer's content goes: the panel, as high as the form.
    QWidget* Panel() const { return m_panel; }

    void ShowMaster();
    void HideMaster();
    // Open, or opening.
    bool IsShowed() const { return m_showed; }
    // Whether the panel is still moving.
    bool Sliding() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place(double progress);

    TTvkRectangle* m_shade;
    QWidget* m_panel;
    TFloatAnimation* m_slide;
    double m_progress = 0;
    bool m_showed = false;
};
