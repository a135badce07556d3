/*
 * Builds the list screens' toolbar as a band over a one-pixel line, with a row in the band made of
 * a left group, a stretch and a right group. Titles and buttons are added after construction: the
 * left title and the back arrow go into the left group, and right buttons are each inserted at the
 * front of the right group. A centred title is not placed in any layout. It is a child of the
 * band, lowered beneath the buttons, and resizeEvent sizes it over the whole band.
 */
#include "views/BarraLista.h"

#include "ui/AppStyle.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/BotaoImagem.h"
#include "views/Rotulos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kAltura = 50;
constexpr int kLarguraTitulo = 160;
constexpr QSize kBotaoDireita{50, 43};
} // namespace

TBarraLista::TBarraLista(QWidget* parent) : QWidget(parent), m_faixa(new TTvkRectangle(this, kCorCabecalho))
{
    setObjectName(QStringLiteral("lyt_toolbar"));
    setFixedHeight(kAltura);
    m_faixa->setObjectName(QStringLiteral("Rectangle1"));
    QWidget* linha = NovaLinha(0xFFE7E5E5, this);
    linha->setObjectName(QStringLiteral("Line7"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    // With stretch 1 the band takes the 49 that the fixed 50 leaves after the line.
    coluna->addWidget(m_faixa, 1);
    coluna->addWidget(linha);

    auto* linhaDaFaixa = new QHBoxLayout(m_faixa);
    linhaDaFaixa->setContentsMargins(7, 0, 8, 0);
    linhaDaFaixa->setSpacing(0);
    m_esquerda = new QHBoxLayout;
    m_esquerda->setSpacing(10);
    m_direita = new QHBoxLayout;
    m_direita->setSpacing(3);
    linhaDaFaixa->addLayout(m_esquerda);
    linhaDaFaixa->addStretch(1);
    linhaDaFaixa->addLayout(m_direita);
}

QLabel* TBarraLista::TituloAEsquerda(const QString& Nome, const QString& Texto)
{
    QLabel* titulo = NovoRotulo(Texto, 16, 0xFFFFFFFF, m_faixa);
    titulo->setObjectName(Nome);
    titulo->setFixedWidth(kLarguraTitulo);
    m_esquerda->addWidget(titulo);
    return titulo;
}

QLabel* TBarraLista::TituloCentralizado(const QString& Nome, const QString& Texto)
{
    m_tituloCentral = NovoRotulo(Texto, 16, 0xFFFFFFFF, m_faixa);
    m_tituloCentral->setObjectName(Nome);
    m_tituloCentral->setAlignment(Qt::AlignCenter);
    m_tituloCentral->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lowered beneath the buttons' pictures, which are its siblings in the band, and transparent
    // to the mouse, so it never takes their taps.
    m_tituloCentral->lower();
    // The band may not be laid out yet; resizeEvent sets the real size later.
    m_tituloCentral->setGeometry(m_faixa->rect());
    return m_tituloCentral;
}

TBotaoImagem* TBarraLista::BotaoVoltar(const QString& NomeImagem, const QString& NomeBotao)
{
    TBotaoImagem* botao = TBotaoImagem::Criar(QStringLiteral(":/icons/voltar.svg"), NomeImagem, NomeBotao, m_faixa);
    // 40 by 49, the full band height, since this row has no vertical margins.
    botao->Imagem()->setFixedSize(40, kAltura - 1);
    // Index 0 keeps the arrow first even when a left title was added before it.
    m_esquerda->insertWidget(0, botao->Imagem());
    return botao;
}

TBotaoImagem* TBarraLista::BotaoDireita(const QString& Svg, const QString& NomeImagem, const QString& NomeBotao)
{
    TBotaoImagem* botao = TBotaoImagem::Criar(Svg, NomeImagem, NomeBotao, m_faixa);
    botao->Imagem()->setFixedSize(kBotaoDireita);
    // Inserting at the front reverses the order of the calls: adding A and then B gives B, A, so
    // the first button added stays at the right end.
    m_direita->insertWidget(0, botao->Imagem());
    return botao;
}

void TBarraLista::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The band starts at 0,0 with no margins, so the bar's size less one gives the band's
    // rectangle.
    if (m_tituloCentral)
        m_tituloCentral->setGeometry(0, 0, width(), height() - 1); // the band, above Line7
}
