#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The labels and thin lines the screens and cards are drawn with.

// A field's caption and its value on the cards and the order editors.
constexpr QRgb kCorLegenda = 0xFF1A80D6;
constexpr QRgb kCorValor = 0xFF07417A;

// A label in the application font; Roboto 14 unless said otherwise.
QLabel* NovoRotulo(const QString& Texto, int Tamanho, QRgb Cor, QWidget* Parent, bool Negrito = false);
// The same as a value that may be longer than its box: ends with "…" on screen, whole in text().
QLabel* NovoValor(int Tamanho, QRgb Cor, QWidget* Parent);
void Colorir(QLabel* Rotulo, QRgb Cor);

// A line one pixel thick, horizontal or vertical.
QWidget* NovaLinha(QRgb Cor, QWidget* Parent, bool Vertical = false);
