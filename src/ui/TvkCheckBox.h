#pragma once

#include "ui/TvkImage.h"

// A check box made of two pictures: this empty box, and a tick (tag 1) lying centred on it,
// 30 × 30. The option is on exactly when the tick is visible. A tap on the tick hides it; a tap
// on the uncovered rim of the box shows it; so each tap on the control toggles the option.
class TTvkCheckBox : public TTvkImage {
    Q_OBJECT
public:
    explicit TTvkCheckBox(QWidget* parent = nullptr);

    TTvkImage* Tick() const { return m_tick; }
    bool isChecked() const;
    void setChecked(bool checked);

    // The click rule shared by box and tick: the tick (tag 1) toggles itself, the box shows its
    // first child, the tick, when it is hidden.
    static void CheckClick(TTvkImage* Sender);

signals:
    void toggled(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void clickedBy(TTvkImage* sender);

    TTvkImage* m_tick;
};
