/*
 * Formats digit strings for display in Brazilian forms. ExtrairDigitos keeps only 0-9,
 * AplicarMascara puts those digits into the "#" slots of a mask, and Formatar picks a mask or a
 * decimal layout for each TFormato. Money, value and weight are laid out from the digit text
 * itself, with Brazilian grouping and decimal separators. A date is checked for validity only once
 * all eight digits are present.
 */
#include "common/FormatoTexto.h"

#include <QDate>
#include <QLocale>

#include <array>

namespace {

struct MascaraUF {
    const char* uf;
    const char* mascara;
};

// Inscription masks by UF code; a UF not listed here gives an empty result.
constexpr std::array<MascaraUF, 27> kMascarasInscricao{{
    {"AC", "##.###.###/###-##"}, {"AL", "#########"},     {"AP", "#########"},
    {"AM", "##.###.###-#"},      {"BA", "######-##"},     {"CE", "########-#"},
    {"DF", "###########-##"},    {"ES", "#########"},     {"GO", "##.###.###-#"},
    {"MA", "#########"},         {"MT", "##########-#"},  {"MS", "#########"},
    {"MG", "###.###.###/####"},  {"PA", "##-######-#"},   {"PB", "########-#"},
    {"PR", "########-##"},       {"PE", "##.#.###.#######-#"}, {"PI", "#########"},
    {"RJ", "##.###.##-#"},       {"RN", "##.###.###-#"},  {"RS", "###/#######"},
    {"RO", "###.#####-#"},       {"RR", "########-#"},    {"SC", "###.###.###"},
    {"SP", "###.###.###.###"},   {"SE", "#########-#"},   {"TO", "###########"},
}};

const QLocale& Brasil()
{
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil;
}

// Digits read as an integer count of 10^-casas, written "#,##0.00…" with Brazilian separators.
// Works on the text itself, so no length of input loses precision.
QString FormatarDecimal(const QString& Digitos, int casas)
{
    QString numero = Digitos;
    // Leading zeros are dropped but one digit is kept, then the text is padded to at least casas+1
    // digits: "5" with two places becomes "005", shown as "0,05".
    while (numero.size() > 1 && numero.startsWith(QLatin1Char('0')))
        numero.remove(0, 1);
    if (numero.size() <= casas)
        numero = numero.rightJustified(casas + 1, QLatin1Char('0'));

    const QString inteiro = numero.left(numero.size() - casas);
    QString agrupado;
    // A group separator goes before each digit that starts a group of three counted from the
    // right: "1234567" becomes "1.234.567".
    for (int i = 0; i < inteiro.size(); ++i) {
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            agrupado += Brasil().groupSeparator();
        agrupado += inteiro.at(i);
    }
    return agrupado + Brasil().decimalPoint() + numero.right(casas);
}

} // namespace

QString ExtrairDigitos(const QString& S)
{
    QString digitos;
    for (const QChar c : S) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    }
    return digitos;
}

QString AplicarMascara(const QString& Mascara, const QString& Digitos)
{
    QString resultado;
    if (Digitos.isEmpty())
        return resultado;
    int proximo = 0;
    // Literals are copied only until the digits run out, so partial input shows a partial mask:
    // mask "##.###-###" with "123" gives "12.3". Digits beyond the mask's slots are dropped.
    for (const QChar m : Mascara) {
        resultado += m == QLatin1Char('#') ? Digitos.at(proximo++) : m;
        if (proximo >= Digitos.size())
            break;
    }
    return resultado;
}

QString FormatarValorCentavos(const QString& Digitos)
{
    return FormatarDecimal(Digitos.isEmpty() ? QStringLiteral("0") : Digitos, 2);
}

QString FormatarPesoMilesimos(const QString& Digitos)
{
    return FormatarDecimal(Digitos.isEmpty() ? QStringLiteral("0") : Digitos, 3);
}

QString MascaraInscricaoEstadual(const QString& Digitos, const QString& UF)
{
    for (const MascaraUF& m : kMascarasInscricao) {
        if (UF == QLatin1String(m.uf))
            return AplicarMascara(QLatin1String(m.mascara), Digitos);
    }
    return {};
}

QString FormatarDataDigitos(const QString& Digitos)
{
    const QString oito = Digitos.left(8);
    const QString mascarado = AplicarMascara(QStringLiteral("##/##/####"), oito);
    // Fewer than eight digits are shown as typed so far. Digits past eight are ignored, and a full
    // day and month that QDate rejects, such as day 31 of month 02, give an empty string.
    if (oito.size() < 8)
        return mascarado;
    return QDate::fromString(mascarado, QStringLiteral("dd/MM/yyyy")).isValid() ? mascarado : QString();
}

QString Formatar(const QString& Texto, TFormato Formato, const QString& Extra)
{
    const QString D = ExtrairDigitos(Texto);
    switch (Formato) {
    case TFormato::CNPJ:
        return AplicarMascara(QStringLiteral("##.###.###/####-##"), D);
    case TFormato::CPF:
        return AplicarMascara(QStringLiteral("###.###.###-##"), D);
    case TFormato::InscricaoEstadual:
        return MascaraInscricaoEstadual(D, Extra);
    case TFormato::CNPJorCPF:
        // More than 11 digits selects the CNPJ mask, so a CPF being typed keeps the CPF mask until
        // a twelfth digit arrives.
        return D.size() > 11 ? AplicarMascara(QStringLiteral("##.###.###/####-##"), D)
                             : AplicarMascara(QStringLiteral("###.###.###-##"), D);
    case TFormato::TelefoneFixo:
        return AplicarMascara(QStringLiteral("(##) ####-####"), D);
    case TFormato::Celular:
        return AplicarMascara(QStringLiteral("(##) #####-####"), D);
    case TFormato::Personalizado:
        return AplicarMascara(Extra, D);
    case TFormato::Valor:
        return FormatarValorCentavos(D);
    case TFormato::Money:
        // Money puts Extra, or "R$" when Extra is empty, and a space before the value.
        return (Extra.isEmpty() ? QStringLiteral("R$") : Extra) + QLatin1Char(' ') + FormatarValorCentavos(D);
    case TFormato::CEP:
        return AplicarMascara(QStringLiteral("##.###-###"), D);
    case TFormato::Dt:
        return FormatarDataDigitos(D);
    case TFormato::Peso:
        return FormatarPesoMilesimos(D);
    }
    return {};
}

// Below 1024 the size shows whole bytes, below 1024*1024 rounded KB, otherwise MB with one decimal
// and a comma: 1536 gives "2 KB" and 1572864 gives "1,5 MB".
QString FormatarTamanhoArquivo(qint64 Bytes)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    if (Bytes < 1024)
        return QStringLiteral("%1 bytes").arg(Bytes);
    if (Bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(qRound64(Bytes / 1024.0));
    return brasil.toString(Bytes / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}
