#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class TBotaoImagem;
class TTvkRectangle;

// The toolbar on top of the list screens and the item editor (lyt_toolbar): a dark-blue band
// (Rectangle1) over a one-pixel line (Line7), with image buttons on the left, a title and image
// buttons on the right.
class TBarraLista : public QWidget {
    Q_OBJECT
public:
    explicit TBarraLista(QWidget* parent);

    // Left-aligned title, 160 wide, 10 from the left button.
    QLabel* TituloAEsquerda(const QString& Nome, const QString& Texto);
    // Title centred over the whole band.
    QLabel* TituloCentralizado(const QString& Nome, const QString& Texto);

    // The back arrow on the left.
    TBotaoImagem* BotaoVoltar(const QString& NomeImagem, const QString& NomeBotao);
    // Another picture button, placed left of those already on the right.
    TBotaoImagem* BotaoDireita(const QString& Svg, const QString& NomeImagem, const QString& NomeBotao);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TTvkRectangle* m_faixa;
    QHBoxLayout* m_esquerda;
    QHBoxLayout* m_direita;
    QLabel* m_tituloCentral = nullptr;
};
