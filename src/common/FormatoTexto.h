#pragma once

#include <QString>

// Display forms used in Brazil; each is rebuilt from the decimal digits of the input.
enum class TFormato {
    CNPJ,
    CPF,
    InscricaoEstadual,
    CNPJorCPF,
    TelefoneFixo,
    Celular,
    Personalizado,
    Valor,
    Money,
    CEP,
    Dt,
    Peso
};

// The formatted text of Texto. Extra is the state code (InscricaoEstadual), the mask (Personalizado)
// or the currency symbol (Money, "R$" when empty). Numbers and dates always use Brazilian settings.
QString Formatar(const QString& Texto, TFormato Formato, const QString& Extra = {});

// The characters "0" to "9" of S, in order.
QString ExtrairDigitos(const QString& S);

// Fills the "#" of the mask with the digits; literals are emitted only up to the last placed digit.
QString AplicarMascara(const QString& Mascara, const QString& Digitos);

// The digits read as hundredths: "1.234,56".
QString FormatarValorCentavos(const QString& Digitos);

// The digits read as thousandths: "1,500".
QString FormatarPesoMilesimos(const QString& Digitos);

// The digits under the state's registration mask; empty for an unknown state code.
QString MascaraInscricaoEstadual(const QString& Digitos, const QString& UF);

// "dd/mm/aaaa" from the first 8 digits when they are a real date, empty otherwise; a partial mask below 8.
QString FormatarDataDigitos(const QString& Digitos);

// A file size as people read it: "850 bytes", "12 KB", "1,2 MB" (units of 1024).
QString FormatarTamanhoArquivo(qint64 Bytes);
