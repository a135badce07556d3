#pragma once

#include <QLabel>

// A one-line label that ends a text too long for its box with "…" while keeping the whole
// text as its text().
class TTvkElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TTvkElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
