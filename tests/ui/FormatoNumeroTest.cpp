// Numbers shown "#0.00" with a decimal comma, and numbers typed by the user read back.
#include "ui/FormatoNumero.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

TEST(FormatoNumeroTest, ShowsTwoDecimalsWithACommaAndNoGrouping)
{
    // Rounding to two places turns 89.456 into "89,46". A tiny negative like -0.001 shows as
    // "0,00" without a minus sign, and a million shows with no thousands separators.
    const QList<QPair<double, QString>> casos{{0, QStringLiteral("0,00")},       {1, QStringLiteral("1,00")},
                                              {0.5, QStringLiteral("0,50")},     {1234.5, QStringLiteral("1234,50")},
                                              {89.456, QStringLiteral("89,46")}, {-2, QStringLiteral("-2,00")},
                                              {-0.001, QStringLiteral("0,00")},  {1e6, QStringLiteral("1000000,00")}};
    // Each pair is unpacked into the number and the text it must produce; the number is printed on
    // failure.
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(FormatarNumero(valor), texto) << valor;
}

TEST(FormatoNumeroTest, ReadsTheBrazilianFormOrADecimalPointAndNothingElse)
{
    struct Caso {
        QString texto;
        bool numero;
        double valor;
    };
    // A comma or a point is accepted as the decimal mark. "1.234,5" reads the point as a thousands
    // separator because a comma follows it. Surrounding spaces are allowed. Trailing units, "inf",
    // "nan", letters and an empty string are rejected.
    const QList<Caso> casos{{QStringLiteral("1,5"), true, 1.5},        {QStringLiteral("1.5"), true, 1.5},
                            {QStringLiteral("1.234,5"), true, 1234.5}, {QStringLiteral(" 7 "), true, 7},
                            {QStringLiteral("-2"), true, -2},          {QStringLiteral("0"), true, 0},
                            {QStringLiteral("abc"), false, 0},         {QString(), false, 0},
                            {QStringLiteral("1,5kg"), false, 0},       {QStringLiteral("inf"), false, 0},
                            {QStringLiteral("nan"), false, 0}};
    for (const Caso& caso : casos) {
        double valor = 0;
        EXPECT_EQ(LerNumero(caso.texto, valor), caso.numero) << caso.texto.toStdString();
        if (caso.numero) {
            // The value is checked only for accepted texts; this test sets no expectation on what
            // a rejected text leaves in it.
            EXPECT_DOUBLE_EQ(valor, caso.valor) << caso.texto.toStdString();
        }
    }
}
