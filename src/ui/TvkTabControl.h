#pragma once

#include <QList>
#include <QWidget>

class TFloatAnimation;

// Pages stacked in one place with their tabs hidden: the page shown is switched in code only, at once or
// with a slide in the normal direction (a later page comes in from the right, an earlier one from the left).
class TTvkTabControl : public QWidget {
    Q_OBJECT
public:
    explicit TTvkTabControl(QWidget* parent = nullptr);

    // Adds a page after the existing ones; the first page added becomes the active one.
    void AddTab(QWidget* page);
    int TabIndex() const { return m_index; }
    QWidget* ActiveTab() const;
    // Whether a slide is still moving the pages.
    bool Sliding() const;

    void SetActiveTab(int index);
    void SetActiveTabWithTransition(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePages(double progress);
    void FinishSlide();

    QList<QWidget*> m_pages;
    int m_index = -1;
    int m_leaving = -1;
    TFloatAnimation* m_slide;
};
