#pragma once

#include <QAbstractButton>

class TTvkImage;

// A borderless touch button: an optional picture filling it (drawn at a size of its own, centred)
// and any controls placed on it, which never take its presses. Faded while disabled. Its text
// tag carries the record it acts on.
class TTvkSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TTvkSpeedButton(QWidget* parent = nullptr, const QString& svgResource = {}, QSize iconSize = {});

    TTvkImage* Icon() const { return m_icon; }
    QString TagString() const { return m_tagString; }
    void setTagString(const QString& tag) { m_tagString = tag; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void placeIcon();

    TTvkImage* m_icon = nullptr;
    QSize m_iconSize;
    QString m_tagString;
};
