#pragma once

#include <QAbstractButton>

// A button with no look of its own laid over a picture or a row: only a faint shade while pressed.
class TTransparentButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TTransparentButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
