#pragma once

#include "ui/TvkRectangle.h"

class QLabel;
class TTvkImage;

// The dark-blue bar at the top of a screen: 48 high, FF07417A, the title in white 18 centred
// across the whole bar and a back arrow (50 × 48, 5 from the left edge) over it.
class THeaderBar : public TTvkRectangle {
    Q_OBJECT
public:
    explicit THeaderBar(const QString& title, QWidget* parent = nullptr);

    QLabel* Title() const { return m_title; }
    TTvkImage* BackArrow() const { return m_back; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_title;
    TTvkImage* m_back;
};
