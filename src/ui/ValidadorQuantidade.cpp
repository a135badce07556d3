/*
 * Sorts typed quantity text in order. Characters other than digits, comma and point, or a second
 * comma, are Invalid. Text that LerNumero cannot parse yet is Intermediate. A number at or above
 * the limit, or with a third decimal, is Invalid. Zero stays Intermediate. LerQuantidade runs the
 * same test and reads the number only from Acceptable text.
 */
#include "ui/ValidadorQuantidade.h"

#include "ui/FormatoNumero.h"

#include <cmath>

namespace {

constexpr double kLimite = 1000000;

bool SoAlgarismosESeparadores(const QString& Texto)
{
    for (const QChar c : Texto) {
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    }
    return Texto.count(QLatin1Char(',')) <= 1;
}

// Two decimals at most: hundredths are whole.
bool DuasCasas(double Valor)
{
    const double centesimos = Valor * 100;
    // The tolerance absorbs binary rounding. 1.15 × 100 comes out as 114.99999999999999 and still
    // counts as whole, while 1.155 × 100 is 0.5 away from whole.
    return std::abs(centesimos - std::round(centesimos)) < 1e-6;
}

} // namespace

QValidator::State TValidadorQuantidade::validate(QString& Texto, int&) const
{
    const QString texto = Texto.trimmed();
    if (texto.isEmpty())
        return Intermediate;
    if (!SoAlgarismosESeparadores(texto))
        return Invalid;
    double valor = 0;
    // "1," is a number still being typed.
    if (!LerNumero(texto, valor))
        return Intermediate;
    if (valor >= kLimite || !DuasCasas(valor))
        return Invalid;
    return valor > 0 ? Acceptable : Intermediate;
}

bool TValidadorQuantidade::LerQuantidade(const QString& Texto, double& Quantidade)
{
    QString texto = Texto;
    int posicao = 0;
    // validate leaves texto unchanged, so LerNumero then reads the text as given, untrimmed.
    if (TValidadorQuantidade().validate(texto, posicao) != Acceptable)
        return false;
    return LerNumero(texto, Quantidade);
}
