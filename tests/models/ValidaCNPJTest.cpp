// CNPJ check digits, numeric and alphanumeric. The alphanumeric bases below were worked by hand:
//   12ABC34501DE: values 1,2,17,18,19,3,4,5,0,1,20,21; sum 459, 459 mod 11 = 8 -> 3; with the 3
//                 appended, sum 424, 424 mod 11 = 6 -> 5: "35".
//   ZZZZZZZZZZZZ: 42 x 58 = 2436, mod 11 = 5 -> 6; 42 x 62 + 6 x 2 = 2616, mod 11 = 9 -> 2: "62".
//   00000000000L: L = 28, 28 x 2 = 56, mod 11 = 1 -> 0; 28 x 3 + 0 x 2 = 84, mod 11 = 7 -> 4: "04".
//   100000000003 (numeric): 1 x 5 + 3 x 2 = 11, mod 11 = 0 -> 0; 1 x 6 + 3 x 3 = 15, mod 11 = 4 -> 7: "07".
#include "models/ValidaCNPJ.h"
#include "db/Exception.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Passes only when the call throws Exception with exactly this message. A call that does not throw
// is a failure, and exceptions of other types are not caught here.
void ExpectRaises(const std::function<void()>& call, const QString& text)
{
    try {
        call();
        ADD_FAILURE() << "expected the error " << text.toStdString();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), text);
    }
}

} // namespace

TEST(ValidaCNPJ, ValidatesNumericAndAlphanumericCnpjs)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // "12.abc.345/01de-35" becomes "123450135" once the lower-case letters are dropped, and its
    // nine characters fail on length alone.
    const Case cases[] = {
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"11.222.333/0001-82", false},
        {"12.ABC.345/01DE-35", true},
        {"12.ABC.345/01DE-36", false},
        {"12.abc.345/01de-35", false}, // lower case is dropped, 9 characters remain
        {"ZZ.ZZZ.ZZZ/ZZZZ-62", true},
        {"00.000.000/000L-04", true}, // first remainder 1 gives the digit 0
        {"10.000.000/0003-07", true}, // first remainder 0 gives the digit 0
        {"10.000.000/0003-17", false},
        {"45.723.174/0001-10", true},
        {"112223330001AB", false}, // check digits are never letters
        {"1122233300018", false},
        {"112223330001811", false},
        {"", false},
        {"..//--", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidarCNPJ(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(ValidaCNPJ, KeepsOnlyDigitsAndCapitalLetters)
{
    EXPECT_EQ(LimparCNPJ("12.ABC.345/01DE-35"), "12ABC34501DE35");
    EXPECT_EQ(LimparCNPJ("12.abc.345/01de-35"), "123450135");
    // Ç, é, the space, the dash and the tab are all dropped, leaving only the two digits.
    EXPECT_EQ(LimparCNPJ(QString::fromUtf8(" Ç1-é2\t")), "12");
    EXPECT_EQ(LimparCNPJ(""), "");
}

TEST(ValidaCNPJ, AlphanumericMeansFourteenCharactersWithACapitalLetter)
{
    EXPECT_TRUE(CNPJAlfanumerico("12ABC34501DE35"));
    EXPECT_TRUE(CNPJAlfanumerico("1122233300018Z"));
    EXPECT_FALSE(CNPJAlfanumerico("11222333000181"));
    EXPECT_FALSE(CNPJAlfanumerico("12ABC34501DE3"));
    EXPECT_FALSE(CNPJAlfanumerico("12ABC34501DE355"));
    EXPECT_FALSE(CNPJAlfanumerico("12abc34501de35"));
}

TEST(ValidaCNPJ, CharacterValueIsItsCodeMinus48)
{
    EXPECT_EQ(ValorCaractereCNPJ('0'), 0);
    EXPECT_EQ(ValorCaractereCNPJ('9'), 9);
    // 'A' is 65 − 48 = 17, 'L' is 76 − 48 = 28, and 'Z' is 90 − 48 = 42.
    EXPECT_EQ(ValorCaractereCNPJ('A'), 17);
    EXPECT_EQ(ValorCaractereCNPJ('L'), 28);
    EXPECT_EQ(ValorCaractereCNPJ('Z'), 42);
    // Characters that are neither digits nor capital letters throw, with the offending character
    // named at the end of the message.
    for (const QChar c : QString::fromUtf8("a.-/ Ç@["))
        ExpectRaises([c] { ValorCaractereCNPJ(c); }, QStringLiteral("Caractere inválido no CNPJ: ") + c);
}

TEST(ValidaCNPJ, ComputesTheTwoCheckDigits)
{
    struct Case {
        const char* base;
        bool alfanumerico;
        const char* digits;
    };
    const Case cases[] = {
        {"112223330001", false, "81"}, {"112223330001", true, "81"}, {"12ABC34501DE", true, "35"},
        {"ZZZZZZZZZZZZ", true, "62"},  {"00000000000L", true, "04"}, {"100000000003", false, "07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcularDigitosCNPJ(c.base, c.alfanumerico), c.digits) << c.base;
}

TEST(ValidaCNPJ, RefusesABaseOfTheWrongLengthOrKind)
{
    const QString wrongLength = QStringLiteral("CNPJ inválido! Deve ter 12 caracteres antes do cálculo dos dígitos.");
    for (const char* base : {"11222333000", "1122233300018", ""}) {
        for (const bool alfanumerico : {false, true})
            ExpectRaises([&] { CalcularDigitosCNPJ(base, alfanumerico); }, wrongLength);
    }
    // In numeric mode the first letter, A, is refused; in alphanumeric mode a lower-case letter is
    // refused, and its first one, a, is named.
    ExpectRaises([] { CalcularDigitosCNPJ("12ABC34501DE", false); }, QStringLiteral("Caractere inválido no CNPJ: A"));
    ExpectRaises([] { CalcularDigitosCNPJ("12abc34501de", true); }, QStringLiteral("Caractere inválido no CNPJ: a"));
}
