#pragma once

#include <QScrollArea>

class QLabel;
class QVBoxLayout;

// The vertical scroll box of a list screen: cards stacked from the top, each with a margin of 3
// at top, left and right, owned by the box. Emits FimAlcancado when the user scrolls the bottom
// of the view to within DistanciaGatilho of the end of the content.
class TCardScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TCardScrollBox(int DistanciaGatilho, QWidget* parent = nullptr);

    // Puts the card after the existing ones; the box takes ownership.
    void AdicionarCard(QWidget* card);
    // -1 frees every card, from the last to the first; 0 or more frees only the card at that position.
    void RemoverFrames(int Index);
    QList<QWidget*> Cards() const;

    // A batch of changes is laid out and painted once, at EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    int DistanciaGatilho() const { return m_distancia; }

    // The short line shown instead of a blank box when a load ends with no card.
    void setTextoVazio(const QString& texto);
    // Shows the line when there is no card, hides it otherwise; the list calls it after each load.
    void AtualizarVazio();

signals:
    void FimAlcancado();

private:
    void ViewportPositionChange(int novoTopo);

    int m_distancia;
    QWidget* m_conteudo;
    QVBoxLayout* m_coluna;
    QLabel* m_vazio;
    int m_updates = 0;
};

// A component name no other card has: the prefix, the time "hhmmsszzz" and a number from 0 to 9998.
QString NomeUnicoDeCard(const QString& prefixo);
