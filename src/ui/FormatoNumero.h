#pragma once

#include <QString>

// Numbers on screen follow the program's Brazilian settings.

// The pattern "#0.00": two decimals, decimal comma, no thousands separator ("1234,50").
QString FormatarNumero(double Valor);

// A number typed by the user: the Brazilian form ("1,5", "1.234,5") or, failing that, one with a
// decimal point ("1.5"). False when the text is no finite number.
bool LerNumero(const QString& Texto, double& Valor);
