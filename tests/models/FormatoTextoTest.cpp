// Brazilian display forms rebuilt from the digits of the input, whatever the machine's locale.
#include "common/FormatoTexto.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// One row of the table: the format, the Extra argument (state, mask or currency symbol), the input
// and the expected display.
struct FormatoCase {
    TFormato formato;
    const char* extra;
    const char* entrada;
    const char* esperado;
};

// Lets gtest print a failing parameter readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const FormatoCase& c)
{
    return os << "formato " << int(c.formato) << " extra '" << c.extra << "' entrada '" << c.entrada << "'";
}

// Only the digits of the input are used: "12ABC34501DE35" keeps 123450135, nine digits, so the
// CNPJ mask stops after "12.345.013/5"; digits past the mask's end are dropped. Value and weight
// drop leading zeros and make the last two or three digits the fraction, so "0001234" becomes 1234
// and "12,34". A fixed telephone opens the parenthesis at the first digit and closes it once the
// third arrives, giving "(92" and then "(12) 34". A complete date that does not exist gives empty
// text.
const FormatoCase kCasos[] = {
    // CNPJ: complete, already formatted, partial, letters dropped, too many digits, nothing usable.
    {TFormato::CNPJ, "", "11222333000181", "11.222.333/0001-81"},
    {TFormato::CNPJ, "", "11.222.333/0001-81", "11.222.333/0001-81"},
    {TFormato::CNPJ, "", "112223330001", "11.222.333/0001"},
    {TFormato::CNPJ, "", "12ABC34501DE35", "12.345.013/5"},
    {TFormato::CNPJ, "", "1122233300018199", "11.222.333/0001-81"},
    {TFormato::CNPJ, "", "ab.c/-", ""},
    {TFormato::CNPJ, "", "", ""},
    // CPF
    {TFormato::CPF, "", "12345678909", "123.456.789-09"},
    {TFormato::CPF, "", "123.456.789-09", "123.456.789-09"},
    {TFormato::CPF, "", "1234", "123.4"},
    {TFormato::CPF, "", "123", "123"},
    {TFormato::CPF, "", "x", ""},
    // State registration: the mask of the state named in Extra, upper case only.
    {TFormato::InscricaoEstadual, "SP", "110042490114", "110.042.490.114"},
    {TFormato::InscricaoEstadual, "SP", "110.042.490.114", "110.042.490.114"},
    {TFormato::InscricaoEstadual, "MG", "0623079040081", "062.307.904/0081"},
    {TFormato::InscricaoEstadual, "RS", "2243658792", "224/3658792"},
    {TFormato::InscricaoEstadual, "PE", "18100100000049", "18.1.001.0000004-9"},
    {TFormato::InscricaoEstadual, "AC", "0100482300112", "01.004.823/001-12"},
    {TFormato::InscricaoEstadual, "AM", "04", "04"},
    {TFormato::InscricaoEstadual, "AM", "041", "04.1"},
    {TFormato::InscricaoEstadual, "sp", "110042490114", ""},
    {TFormato::InscricaoEstadual, "XX", "110042490114", ""},
    {TFormato::InscricaoEstadual, "", "110042490114", ""},
    // CNPJ or CPF by the number of digits.
    {TFormato::CNPJorCPF, "", "12345678909", "123.456.789-09"},
    {TFormato::CNPJorCPF, "", "123456789", "123.456.789"},
    {TFormato::CNPJorCPF, "", "112223330001", "11.222.333/0001"},
    {TFormato::CNPJorCPF, "", "1122233300018", "11.222.333/0001-8"},
    {TFormato::CNPJorCPF, "", "11222333000181", "11.222.333/0001-81"},
    // Telephones
    {TFormato::TelefoneFixo, "", "9233334444", "(92) 3333-4444"},
    {TFormato::TelefoneFixo, "", "92", "(92"},
    {TFormato::TelefoneFixo, "", "1", "(1"},
    {TFormato::TelefoneFixo, "", "1234", "(12) 34"},
    {TFormato::TelefoneFixo, "", "tel", ""},
    {TFormato::Celular, "", "92912345678", "(92) 91234-5678"},
    {TFormato::Celular, "", "(92) 9 1234-5678", "(92) 91234-5678"},
    {TFormato::Celular, "", "929123", "(92) 9123"},
    // Caller's own mask
    {TFormato::Personalizado, "##-##/#", "12345", "12-34/5"},
    {TFormato::Personalizado, "##-##/#", "123", "12-3"},
    {TFormato::Personalizado, "", "12345", ""},
    // Values in hundredths, Brazilian separators
    {TFormato::Valor, "", "1234", "12,34"},
    {TFormato::Valor, "", "", "0,00"},
    {TFormato::Valor, "", "5", "0,05"},
    {TFormato::Valor, "", "123456789", "1.234.567,89"},
    {TFormato::Valor, "", "0001234", "12,34"},
    {TFormato::Valor, "", "R$ 12,34", "12,34"},
    {TFormato::Valor, "", "abc", "0,00"},
    {TFormato::Valor, "", "1234567890123456789012345", "12.345.678.901.234.567.890.123,45"},
    {TFormato::Money, "", "500", "R$ 5,00"},
    {TFormato::Money, "US$", "500", "US$ 5,00"},
    {TFormato::Money, "", "", "R$ 0,00"},
    {TFormato::Money, "", "R$ 1.234,56", "R$ 1.234,56"},
    // Postal code
    {TFormato::CEP, "", "69050010", "69.050-010"},
    {TFormato::CEP, "", "690", "69.0"},
    {TFormato::CEP, "", "69.050-010", "69.050-010"},
    // Dates: validated once complete, partial masks as typed.
    {TFormato::Dt, "", "25022024", "25/02/2024"},
    {TFormato::Dt, "", "29022024", "29/02/2024"},
    {TFormato::Dt, "", "29022023", ""},
    {TFormato::Dt, "", "31022024", ""},
    {TFormato::Dt, "", "00002024", ""},
    {TFormato::Dt, "", "2502202", "25/02/202"},
    {TFormato::Dt, "", "250220241", "25/02/2024"},
    {TFormato::Dt, "", "25/02/2024", "25/02/2024"},
    {TFormato::Dt, "", "", ""},
    // Weights in thousandths
    {TFormato::Peso, "", "1500", "1,500"},
    {TFormato::Peso, "", "", "0,000"},
    {TFormato::Peso, "", "7", "0,007"},
    {TFormato::Peso, "", "1234567", "1.234,567"},
};

// Runs every case under an English, United States default locale, so a display that followed the
// locale would show up as a mismatch.
class FormatarTexto : public ::testing::TestWithParam<FormatoCase> {
protected:
    // A machine set to another language must not change the Brazilian forms.
    void SetUp() override
    {
        // The previous default is kept so TearDown can restore it and later tests see the locale
        // they started with.
        m_previous = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace

TEST_P(FormatarTexto, BuildsTheDisplayFromTheDigits)
{
    const FormatoCase& c = GetParam();
    // Comparing as std::string makes gtest print both texts readably when they differ.
    EXPECT_EQ(Formatar(QString::fromUtf8(c.entrada), c.formato, QString::fromUtf8(c.extra)).toStdString(),
              std::string(c.esperado));
}

// ValuesIn makes one test instance for each row of kCasos.
INSTANTIATE_TEST_SUITE_P(TodosOsFormatos, FormatarTexto, ::testing::ValuesIn(kCasos));

TEST(FormatarTextoMascaras, FormattedTextComesBackUnchanged)
{
    // Only formats that add punctuation to digits are listed; value, money and weight are left
    // out, since formatting their output again would read the separators away as digits
    // differently.
    const struct {
        TFormato formato;
        const char* extra;
    } mascaras[] = {
        {TFormato::CNPJ, ""},        {TFormato::CPF, ""},          {TFormato::CNPJorCPF, ""},
        {TFormato::TelefoneFixo, ""}, {TFormato::Celular, ""},     {TFormato::CEP, ""},
        {TFormato::InscricaoEstadual, "PE"}, {TFormato::Personalizado, "(#) #-#"}, {TFormato::Dt, ""},
    };
    // Sixteen digits, more than the longest mask takes, so every prefix length from one digit past
    // each mask's end is tried.
    const QString digitos = QStringLiteral("3112202419876543");
    for (const auto& m : mascaras) {
        for (int n = 1; n <= digitos.size(); ++n) {
            const QString uma = Formatar(digitos.left(n), m.formato, QString::fromUtf8(m.extra));
            // Formatting a display a second time must give the same display, since its punctuation
            // is dropped and the same digits are rebuilt.
            EXPECT_EQ(Formatar(uma, m.formato, QString::fromUtf8(m.extra)).toStdString(), uma.toStdString())
                << "formato " << int(m.formato) << ", " << n << " digitos";
        }
    }
}

TEST(FormatarTamanhoArquivo, ShowsTheSizeAsPeopleReadIt)
{
    const struct {
        qint64 bytes;
        const char* esperado;
    } casos[] = {{0, "0 bytes"},        {1023, "1023 bytes"},     {1024, "1 KB"},
                 {850 * 1024, "850 KB"}, {1258291, "1,2 MB"},      {25 * 1024 * 1024, "25,0 MB"}};
    for (const auto& caso : casos)
        EXPECT_EQ(FormatarTamanhoArquivo(caso.bytes).toStdString(), caso.esperado) << caso.bytes;
}
