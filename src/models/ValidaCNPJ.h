#pragma once

#include <QChar>
#include <QString>

// CNPJ check digits by the modulus-11 rule, in the alphanumeric form: the 12 base characters are
// digits or capital letters (value = character code - 48), the 2 check digits always digits.

// Whether S holds a valid CNPJ once punctuation is removed. Never raises.
bool ValidarCNPJ(const QString& S);

// S with every character other than "0" to "9" and "A" to "Z" removed (lower-case letters too).
QString LimparCNPJ(const QString& S);

// True when S has 14 characters and at least one of them is a capital letter.
bool CNPJAlfanumerico(const QString& S);

// Value of one base character; raises "Caractere inválido no CNPJ: <c>" outside 0-9, A-Z.
int ValorCaractereCNPJ(QChar Caractere);

// The two check digits of a 12-character base, first digit first; raises when the base is not
// 12 characters long or holds a character its kind does not allow.
QString CalcularDigitosCNPJ(const QString& Base, bool Alfanumerico);
