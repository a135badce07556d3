#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;
class TTvkRectangle;

// The rounded white-smoke rectangle a list card is drawn on, filling the whole card.
TTvkRectangle* NovoFundoCartao(QWidget* Cartao, const QString& Nome = QStringLiteral("RectangleFundo"));

// A card's content area ("Layout1") 10 px inside a white-stroked background that lets presses
// through to the card's buttons.
struct TCorpoCartao {
    QWidget* Conteudo;
    QVBoxLayout* Coluna; // the content's column, no margins, the given spacing
};
TCorpoCartao NovoCorpoCartao(QWidget* Cartao, int Espaco);
