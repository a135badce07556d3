/*
 * Formats with a cached Brazilian locale that omits group separators, and parses by trying the
 * Brazilian locale first and then the C locale.
 */
#include "ui/FormatoNumero.h"

#include <QLocale>

#include <cmath>

namespace {

const QLocale& Brasil()
{
    static const QLocale brasil = [] {
        QLocale l(QLocale::Portuguese, QLocale::Brazil);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return brasil;
}

} // namespace

QString FormatarNumero(double Valor)
{
    // Rounding away a tiny negative would otherwise print "-0,00".
    const double arredondado = std::round(Valor * 100) / 100;
    // For example, −0.004 rounds to −0.0, which compares equal to 0, so 0.0 is printed and the
    // result is "0,00".
    return Brasil().toString(arredondado == 0 ? 0.0 : arredondado, 'f', 2);
}

bool LerNumero(const QString& Texto, double& Valor)
{
    const QString texto = Texto.trimmed();
    bool ok = false;
    double lido = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(texto, &ok);
    if (!ok)
        lido = QLocale::c().toDouble(texto, &ok);
    if (!ok || !std::isfinite(lido))
        return false;
    Valor = lido;
    return true;
}
