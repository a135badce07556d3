/*
 * Builds card backgrounds. NovoFundoCartao fills the card with a rounded rectangle through a
 * layout without margins. NovoCorpoCartao adds a stroke, turns off hit testing on the background
 * and nests a content widget 10 px inside it, with a column using the given spacing.
 */
#include "views/FundoCartao.h"

#include "ui/TvkRectangle.h"

#include <QVBoxLayout>

TTvkRectangle* NovoFundoCartao(QWidget* Cartao, const QString& Nome)
{
    auto* fundo = new TTvkRectangle(Cartao, 0xFFF5F5F5);
    fundo->setObjectName(Nome);
    fundo->setCornerRadius(10);
    auto* camada = new QVBoxLayout(Cartao);
    camada->setContentsMargins(0, 0, 0, 0);
    camada->addWidget(fundo);
    return fundo;
}

TCorpoCartao NovoCorpoCartao(QWidget* Cartao, int Espaco)
{
    TTvkRectangle* fundo = NovoFundoCartao(Cartao);
    fundo->setStroke(0xFFFFFFFF);
    // Without hit testing, presses pass through the background to the card's buttons beneath it.
    fundo->setHitTest(false);

    auto* conteudo = new QWidget(fundo);
    conteudo->setObjectName(QStringLiteral("Layout1"));
    auto* margem = new QVBoxLayout(fundo);
    margem->setContentsMargins(10, 10, 10, 10);
    margem->addWidget(conteudo);
    auto* coluna = new QVBoxLayout(conteudo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(Espaco);
    return {conteudo, coluna};
}
