#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class TTvkImage;
class TTvkRectangle;

// One entry of the home screen's drawer menu: a 60-high row with its icon, a title over an optional
// subtitle, a faint separator and a transparent button covering the whole row.
class THomeMenuEntry : public QWidget {
    Q_OBJECT
public:
    THomeMenuEntry(const QString& rowName, const QString& icon, const QString& title, const QString& subtitle,
                   const QString& buttonName, QWidget* parent = nullptr);

    QAbstractButton* Button() const { return m_button; }
    QLabel* Title() const { return m_title; }
    QLabel* Subtitle() const { return m_subtitle; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TTvkImage* m_icon;
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
    TTvkRectangle* m_separator;
    QAbstractButton* m_button;
};
