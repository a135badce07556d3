#pragma once

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

// The order screens' toolbar `lyt_toolbar`, 50 high: the dark-blue bar `Rectangle1` with the back
// arrow `img_voltar` (holding `sbtn_voltar`) on the left, the white title `Label1` (size 16) next
// to it or centred over the whole bar, image buttons on the right, and the line `Line7` below.
class TBarraFerramentas : public QWidget {
    Q_OBJECT
public:
    TBarraFerramentas(const QString& Titulo, bool TituloCentrado, QWidget* parent = nullptr);

    QAbstractButton* Voltar() const { return m_voltar; }
    // Puts an image holding a speed button at the right end, after those already there.
    QAbstractButton* AdicionarBotao(const QString& NomeImagem, const QString& Svg, const QString& NomeBotao);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QHBoxLayout* m_linha;
    QLabel* m_titulo;
    bool m_centrado;
    QAbstractButton* m_voltar;
};
