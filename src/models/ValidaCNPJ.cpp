/*
 * Validates and computes CNPJ check digits using the modulus-11 rule, accepting digits and capital
 * letters in the 12 base characters. ValidarCNPJ strips punctuation, chooses the alphanumeric path
 * when any capital letter is present, recomputes the two digits with CalcularDigitosCNPJ, and
 * compares them with the last two characters.
 */
#include "models/ValidaCNPJ.h"

#include "db/Exception.h"

#include <array>

namespace {

bool CaractereBaseCNPJ(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

int DigitoVerificador(int soma)
{
    const int resto = soma % 11;
    // Remainder 0 or 1 gives digit 0; otherwise 11 minus the remainder. Example: sum 105,
    // remainder 6, digit 5.
    return resto < 2 ? 0 : 11 - resto;
}

QString CaractereInvalido(QChar c)
{
    return QStringLiteral("Caractere inválido no CNPJ: %1").arg(c);
}

} // namespace

QString LimparCNPJ(const QString& S)
{
    QString limpo;
    limpo.reserve(S.size());
    for (const QChar c : S) {
        if (CaractereBaseCNPJ(c))
            limpo += c;
    }
    return limpo;
}

bool CNPJAlfanumerico(const QString& S)
{
    if (S.size() != 14)
        return false;
    for (const QChar c : S) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            return true;
    }
    return false;
}

int ValorCaractereCNPJ(QChar Caractere)
{
    if (!CaractereBaseCNPJ(Caractere))
        throw Exception(CaractereInvalido(Caractere));
    // The value is the character code minus 48: digits give 0 to 9, 'A' gives 17 and 'Z' gives 42.
    return Caractere.unicode() - '0';
}

QString CalcularDigitosCNPJ(const QString& Base, bool Alfanumerico)
{
    if (Base.size() != 12)
        throw Exception(QStringLiteral("CNPJ inválido! Deve ter 12 caracteres antes do cálculo dos dígitos."));

    std::array<int, 13> valores{};
    for (int i = 0; i < 12; ++i) {
        const QChar c = Base.at(i);
        if (Alfanumerico)
            valores[i] = ValorCaractereCNPJ(c);
        else if (c.isDigit() && c.unicode() < 128)
            valores[i] = c.unicode() - '0';
        else
            throw Exception(CaractereInvalido(c)); // a numeric CNPJ has digits only
    }

    // The second digit's weights are the first's shifted by one place, the first digit appended.
    static constexpr std::array<int, 13> pesos = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    // The first check digit weighs the 12 base values with pesos[1..12] (5,4,3,2,9,8,7,6,5,4,3,2).
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += valores[i] * pesos[i + 1];
    valores[12] = DigitoVerificador(soma);

    soma = 0;
    // The second check digit weighs all 13 values, the first check digit included, with
    // pesos[0..12] (starting at 6).
    for (int i = 0; i < 13; ++i)
        soma += valores[i] * pesos[i];
    const int segundo = DigitoVerificador(soma);

    return QString::number(valores[12]) + QString::number(segundo);
}

bool ValidarCNPJ(const QString& S)
{
    const QString T = LimparCNPJ(S);
    if (T.size() != 14)
        return false;
    // T holds only 0-9 and A-Z, so this call cannot raise. Check characters that are letters
    // simply never match the two digits returned.
    return T.right(2) == CalcularDigitosCNPJ(T.left(12), CNPJAlfanumerico(T));
}
