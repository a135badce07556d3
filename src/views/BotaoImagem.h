#pragma once

#include <QAbstractButton>

class TTvkImage;

// A transparent button lying over the whole of a picture, so the picture acts as the button.
// While the button is disabled the picture fades.
class TBotaoImagem : public QAbstractButton {
    Q_OBJECT
public:
    // The picture (named NomeImagem, drawn from Svg) with its button (named NomeBotao) on it.
    static TBotaoImagem* Criar(const QString& Svg, const QString& NomeImagem, const QString& NomeBotao,
                               QWidget* Parent);

    TTvkImage* Imagem() const;

protected:
    explicit TBotaoImagem(TTvkImage* imagem);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
