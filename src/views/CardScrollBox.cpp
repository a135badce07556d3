/*
 * Keeps cards in a vertical layout inside a resizable content widget. The layout's first item is
 * the empty-list label and its last is a stretch, and cards go between them. Cards() walks the
 * layout and skips those two, so its positions are the indexes RemoverFrames uses. BeginUpdate and
 * EndUpdate nest through a counter. Scrolling near the end emits FimAlcancado.
 */
#include "views/CardScrollBox.h"

#include "ui/AppStyle.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>

namespace {
constexpr int kMargemCard = 3;
}

TCardScrollBox::TCardScrollBox(int DistanciaGatilho, QWidget* parent)
    : QScrollArea(parent), m_distancia(DistanciaGatilho), m_conteudo(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_conteudo->setObjectName(QStringLiteral("conteudo"));
    m_conteudo->setAutoFillBackground(false);
    m_coluna = new QVBoxLayout(m_conteudo);
    // The top margin starts at 0; AdicionarCard adds it with the first card.
    m_coluna->setContentsMargins(kMargemCard, 0, kMargemCard, kMargemCard);
    m_coluna->setSpacing(kMargemCard);
    m_vazio = new QLabel(m_conteudo);
    m_vazio->setTextFormat(Qt::PlainText);
    m_vazio->setObjectName(QStringLiteral("lblListaVazia"));
    m_vazio->setAlignment(Qt::AlignCenter);
    m_vazio->setWordWrap(true);
    m_vazio->setFont(AppFont(14));
    m_vazio->setStyleSheet(QStringLiteral("color: #7A869A; padding: 24px 12px;"));
    m_vazio->hide();
    m_coluna->addWidget(m_vazio);
    m_coluna->addStretch(1);
    setWidget(m_conteudo);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TCardScrollBox::ViewportPositionChange);
}

void TCardScrollBox::AdicionarCard(QWidget* card)
{
    card->setParent(m_conteudo);
    m_vazio->hide();
    // The stretch stays last, so cards pile up from the top.
    m_coluna->insertWidget(m_coluna->count() - 1, card);
    // A count of one right after the insert means this card is the first.
    if (Cards().size() == 1) // the first card: the list gains its top margin
        m_coluna->setContentsMargins(kMargemCard, kMargemCard, kMargemCard, kMargemCard);
    card->show();
}

QList<QWidget*> TCardScrollBox::Cards() const
{
    QList<QWidget*> cards;
    for (int i = 0; i < m_coluna->count(); ++i)
        if (QWidget* w = m_coluna->itemAt(i)->widget(); w && w != m_vazio)
            cards.append(w);
    return cards;
}

void TCardScrollBox::RemoverFrames(int Index)
{
    BeginUpdate();
    const QList<QWidget*> cards = Cards();
    if (Index < 0) {
        // A fresh load follows: the empty line waits for its end.
        m_vazio->hide();
        // Deleting a widget takes it out of the layout; the list was read beforehand, so each card
        // is deleted once.
        for (auto it = cards.crbegin(); it != cards.crend(); ++it)
            delete *it;
    } else if (Index < cards.size()) {
        delete cards.at(Index);
        AtualizarVazio();
    }
    EndUpdate();
}

void TCardScrollBox::setTextoVazio(const QString& texto)
{
    m_vazio->setText(texto);
}

void TCardScrollBox::AtualizarVazio()
{
    // With no text set, the line stays hidden even when there is no card.
    m_vazio->setVisible(!m_vazio->text().isEmpty() && Cards().isEmpty());
}

void TCardScrollBox::BeginUpdate()
{
    // Only the outermost call pauses painting: Begin, Begin, End, End resumes on the second End.
    if (m_updates++ == 0)
        m_conteudo->setUpdatesEnabled(false);
}

void TCardScrollBox::EndUpdate()
{
    // An End without a matching Begin is ignored, so the counter never goes below 0.
    if (m_updates == 0 || --m_updates > 0)
        return;
    m_conteudo->setUpdatesEnabled(true);
    m_conteudo->update();
}

void TCardScrollBox::ViewportPositionChange(int novoTopo)
{
    // Example: a viewport of 600, content of 2000 and a distance of 100 emit at a top of 1300 or
    // more, on every scroll step in that zone.
    if (novoTopo + viewport()->height() >= m_conteudo->height() - m_distancia)
        emit FimAlcancado();
}

QString NomeUnicoDeCard(const QString& prefixo)
{
    // Example: the prefix "card" at 14:30:05.123 with a draw of 42 gives "card14300512342".
    return prefixo + QTime::currentTime().toString(QStringLiteral("hhmmsszzz")) +
           QString::number(QRandomGenerator::global()->bounded(9999));
}
