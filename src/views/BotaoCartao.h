#pragma once

#include <QAbstractButton>

// A borderless button over part of a card, holding the card's pictures and texts: a tap anywhere
// on it presses the button, never the controls it holds. Everything on it fades while disabled.
class TBotaoCartao : public QAbstractButton {
    Q_OBJECT
public:
    explicit TBotaoCartao(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
};
