#pragma once

#include <QValidator>

// A quantity as it is typed: digits with at most two decimals (a decimal comma, or a point), below
// one million, never negative. Nothing yet, or zero, is still being typed: it cannot be saved, and
// whoever reads the field refuses it when the field is left.
class TValidadorQuantidade : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& Texto, int& Posicao) const override;
    // The positive quantity the text holds; false for anything that cannot be saved.
    static bool LerQuantidade(const QString& Texto, double& Quantidade);
};
