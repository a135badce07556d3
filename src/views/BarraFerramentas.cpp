/*
 * Builds the order screens' toolbar as a column of the coloured band over a one-pixel line, with a
 * row inside the band that holds the back arrow, the title and any buttons added later. The
 * constructor keeps that row in m_linha so AdicionarBotao can append pictures at its right end.
 * Each picture gets a transparent button laid over it by BotaoSobreImagem, and the arrow's button
 * is kept for Voltar. A centred title is left out of the row and is instead sized over the whole
 * band on every resize.
 */
#include "views/BarraFerramentas.h"

#include "ui/AppStyle.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/BotaoSobreImagem.h"
#include "views/IconesOrdens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kAltura = 50;
constexpr int kAlturaImagem = 43;
} // namespace

TBarraFerramentas::TBarraFerramentas(const QString& Titulo, bool TituloCentrado, QWidget* parent)
    : QWidget(parent), m_centrado(TituloCentrado)
{
    InitIconesOrdens();
    setObjectName(QStringLiteral("lyt_toolbar"));
    setFixedHeight(kAltura);

    auto* Rectangle1 = new TTvkRectangle(nullptr, kCorCabecalho);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    auto* Line7 = new TTvkRectangle(nullptr, 0xFFE7E5E5);
    Line7->setObjectName(QStringLiteral("Line7"));
    Line7->setFixedHeight(1);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(Rectangle1);
    coluna->addWidget(Line7);

    auto* img_voltar = new TTvkImage(nullptr, QStringLiteral(":/icons/voltar.svg"));
    img_voltar->setObjectName(QStringLiteral("img_voltar"));
    img_voltar->setFixedSize(40, kAlturaImagem);
    m_voltar = BotaoSobreImagem(img_voltar, QStringLiteral("sbtn_voltar"));

    m_titulo = new QLabel(Titulo, Rectangle1);
    m_titulo->setObjectName(QStringLiteral("Label1"));
    m_titulo->setFont(AppFont(16));
    m_titulo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_titulo->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_linha = new QHBoxLayout(Rectangle1);
    m_linha->setContentsMargins(7, 3, 8, 3);
    m_linha->setSpacing(0);
    m_linha->addWidget(img_voltar);
    // A centred title is not put in the row; the stretch alone pushes later buttons to the right,
    // and resizeEvent places the title.
    if (m_centrado) {
        m_titulo->setAlignment(Qt::AlignCenter);
        m_linha->addStretch(1);
    } else {
        m_linha->addSpacing(10);
        m_linha->addWidget(m_titulo, 1);
    }
    // A centred title spans the whole band, so the arrow is kept above it; the title also lets
    // mouse events through, so taps reach the arrow's button.
    img_voltar->raise();
}

QAbstractButton* TBarraFerramentas::AdicionarBotao(const QString& NomeImagem, const QString& Svg,
                                                   const QString& NomeBotao)
{
    auto* imagem = new TTvkImage(nullptr, Svg);
    imagem->setObjectName(NomeImagem);
    // 43 is the band's 49 (the bar's 50 less Line7) minus the row's margins of 3 above and 3
    // below.
    imagem->setFixedSize(50, kAlturaImagem);
    m_linha->addWidget(imagem);
    return BotaoSobreImagem(imagem, NomeBotao);
}

void TBarraFerramentas::resizeEvent(QResizeEvent* event)
{
    // Height kAltura - 1 keeps the title on the band and off Line7.
    QWidget::resizeEvent(event);
    // A centred title spans the whole bar, so it stays centred whatever lies at the sides.
    if (m_centrado)
        m_titulo->setGeometry(0, 0, width(), kAltura - 1);
}
