/*
 * Factory helpers that create labels and one-pixel separator lines as children of the given
 * parent. They use the application font and set colours through each widget's palette.
 */
#include "views/Rotulos.h"

#include "ui/AppStyle.h"
#include "ui/TvkElidedLabel.h"

#include <QLabel>
#include <QPalette>

QLabel* NovoRotulo(const QString& Texto, int Tamanho, QRgb Cor, QWidget* Parent, bool Negrito)
{
    auto* rotulo = new QLabel(Texto, Parent);
    rotulo->setTextFormat(Qt::PlainText);
    rotulo->setFont(AppFont(Tamanho, Negrito ? QFont::Bold : QFont::Normal));
    Colorir(rotulo, Cor);
    return rotulo;
}

QLabel* NovoValor(int Tamanho, QRgb Cor, QWidget* Parent)
{
    // The value label gets only a font and a colour here. Its text is set later by the caller.
    auto* rotulo = new TTvkElidedLabel(Parent);
    rotulo->setFont(AppFont(Tamanho));
    Colorir(rotulo, Cor);
    return rotulo;
}

void Colorir(QLabel* Rotulo, QRgb Cor)
{
    // The colour goes into the palette's WindowText role. QColor::fromRgba keeps the alpha byte of
    // values such as kCorValor.
    QPalette cores = Rotulo->palette();
    cores.setColor(QPalette::WindowText, QColor::fromRgba(Cor));
    Rotulo->setPalette(cores);
}

QWidget* NovaLinha(QRgb Cor, QWidget* Parent, bool Vertical)
{
    auto* linha = new QWidget(Parent);
    // Without autoFillBackground, the Window colour set below is not painted and the line stays
    // invisible.
    linha->setAutoFillBackground(true);
    QPalette cores = linha->palette();
    cores.setColor(QPalette::Window, QColor::fromRgba(Cor));
    linha->setPalette(cores);
    if (Vertical)
        linha->setFixedWidth(1);
    else
        linha->setFixedHeight(1);
    return linha;
}
