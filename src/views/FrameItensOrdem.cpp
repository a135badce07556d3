/*
 * Builds the order-item card from fixed-height blocks stacked in a column. From the top: a kind
 * header with a glowing underline, a wrapped description, a row with unit value on the left and
 * quantity on the right, a bold right-aligned total, and a bottom row of edit and delete buttons.
 * Local helpers create the blocks, zero-margin columns, captions, values and fixed-size buttons,
 * so each block is assembled the same way. SetItemOrdemInfo stores the UUIDs, tags both buttons,
 * and writes the kind and the three numbers through FormatarNumero. The total is shown as passed,
 * not computed from quantity and value.
 */
#include "views/FrameItensOrdem.h"

#include "ui/AppStyle.h"
#include "ui/FormatoNumero.h"
#include "ui/TvkButton.h"
#include "views/CardTags.h"
#include "views/FundoCartao.h"
#include "views/Rotulos.h"
#include "views/TipoProdServ.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Colour of the line under the kind, also used for its glow so the two match.
constexpr QRgb kCorLinha = 0xFF569CE1;

// Every block gets a fixed height. The blocks add up to 27 + 60 + 50 + 40 + 50 = 227 pixels inside
// the 248-pixel card; the remainder is left to the stretch before the buttons and to whatever
// margins the card body has.
QWidget* Bloco(const QString& Nome, int Altura, QWidget* parent)
{
    auto* bloco = new QWidget(parent);
    bloco->setObjectName(Nome);
    bloco->setFixedHeight(Altura);
    return bloco;
}

// Zero margins and spacing, so a block's contents fill it exactly. A caller may override the
// margins, as the description block does with 4 pixels on top.
QVBoxLayout* Coluna(QWidget* bloco)
{
    auto* coluna = new QVBoxLayout(bloco);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    return coluna;
}

// The given horizontal alignment is combined with vertical centring. Right-aligned captions pair
// with right-aligned values in the quantity and total blocks.
QLabel* Legenda(const QString& Nome, const QString& Texto, QWidget* parent, Qt::Alignment Alinhamento = Qt::AlignLeft)
{
    QLabel* legenda = NovoRotulo(Texto, 14, kCorLegenda, parent, true);
    legenda->setObjectName(Nome);
    legenda->setAlignment(Alinhamento | Qt::AlignVCenter);
    return legenda;
}

QLabel* Valor(const QString& Nome, QWidget* parent, Qt::Alignment Alinhamento = Qt::AlignLeft)
{
    QLabel* valor = NovoValor(14, kCorValor, parent);
    valor->setObjectName(Nome);
    valor->setAlignment(Alinhamento | Qt::AlignVCenter);
    return valor;
}

// All card buttons share the font and the 100×44 size.
QAbstractButton* Botao(const QString& Nome, const QString& Texto, TButtonStyle Estilo, QWidget* parent)
{
    auto* botao = new TTvkButton(Texto, Estilo, parent);
    botao->setObjectName(Nome);
    botao->setFont(AppFont(14));
    botao->setFixedSize(100, 44);
    return botao;
}

} // namespace

TFrameItensOrdem::TFrameItensOrdem(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(248);
    const auto [conteudo, blocos] = NovoCorpoCartao(this, 0);

    QWidget* tipo = Bloco(QStringLiteral("lyt_Tipo"), 27, conteudo);
    lblTipo = NovoRotulo(QString(), 18, 0xFFD6951A, tipo);
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    QWidget* linhaTipo = NovaLinha(kCorLinha, tipo);
    linhaTipo->setObjectName(QStringLiteral("Line3"));
    // A drop shadow in the line's colour with zero offset draws as a soft glow around the line
    // rather than a shadow to one side.
    auto* brilho = new QGraphicsDropShadowEffect(linhaTipo);
    brilho->setColor(QColor::fromRgba(kCorLinha));
    brilho->setBlurRadius(6);
    brilho->setOffset(0, 0);
    linhaTipo->setGraphicsEffect(brilho);
    // Coluna installs the layout on tipo here; the next line reaches that same layout through
    // tipo->layout().
    Coluna(tipo)->addWidget(lblTipo, 1);
    tipo->layout()->addWidget(linhaTipo);

    QWidget* descricao = Bloco(QStringLiteral("lyt_descricao"), 60, conteudo);
    QVBoxLayout* colunaDescricao = Coluna(descricao);
    colunaDescricao->setContentsMargins(0, 4, 0, 0);
    colunaDescricao->addWidget(Legenda(QStringLiteral("Label3"), QStringLiteral("Descrição"), descricao));
    lbldescricao = NovoRotulo(QString(), 14, kCorValor, descricao);
    lbldescricao->setObjectName(QStringLiteral("lbldescricao"));
    // Wrapped and top-aligned, so a long description flows downward under its caption within the
    // 60-pixel block.
    lbldescricao->setWordWrap(true);
    lbldescricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    colunaDescricao->addWidget(lbldescricao, 1);

    QWidget* qtdeVlrUni = Bloco(QStringLiteral("lyt_QtdeVlrUni"), 50, conteudo);
    QVBoxLayout* colunaQtde = Coluna(qtdeVlrUni);
    QWidget* linhaQtde = NovaLinha(0xFFE0E0E0, qtdeVlrUni);
    linhaQtde->setObjectName(QStringLiteral("Line1"));
    colunaQtde->addWidget(linhaQtde);
    auto* lados = new QHBoxLayout;
    lados->setSpacing(0);
    colunaQtde->addLayout(lados, 1);
    // The unit-value column has a fixed 160-pixel width, while the quantity column stretches
    // (factor 1) to fill the rest and aligns right.
    QWidget* vlrUnitario = Bloco(QStringLiteral("lyt_VlrUnitario"), 49, qtdeVlrUni);
    vlrUnitario->setFixedWidth(160);
    QVBoxLayout* colunaVlr = Coluna(vlrUnitario);
    colunaVlr->addWidget(Legenda(QStringLiteral("Label1"), QStringLiteral("Valor Unitário"), vlrUnitario));
    lblVlrUnitario = Valor(QStringLiteral("lblVlrUnitario"), vlrUnitario);
    colunaVlr->addWidget(lblVlrUnitario);
    QWidget* quantidade = Bloco(QStringLiteral("lyt_quantidade"), 49, qtdeVlrUni);
    QVBoxLayout* colunaQuantidade = Coluna(quantidade);
    colunaQuantidade->addWidget(
        Legenda(QStringLiteral("Label4"), QStringLiteral("Quantidade"), quantidade, Qt::AlignRight));
    lblQuantidade = Valor(QStringLiteral("lblQuantidade"), quantidade, Qt::AlignRight);
    colunaQuantidade->addWidget(lblQuantidade);
    lados->addWidget(vlrUnitario);
    lados->addWidget(quantidade, 1);

    QWidget* total = Bloco(QStringLiteral("lyt_total"), 40, conteudo);
    QVBoxLayout* colunaTotal = Coluna(total);
    colunaTotal->addWidget(Legenda(QStringLiteral("Label5"), QStringLiteral("Total"), total, Qt::AlignRight));
    lblTotal = Valor(QStringLiteral("lblTotal"), total, Qt::AlignRight);
    lblTotal->setFont(AppFont(14, QFont::Bold));
    colunaTotal->addWidget(lblTotal, 1);
    // The divider sits under the total here, whereas in the quantity block it sits above the
    // values.
    QWidget* linhaTotal = NovaLinha(0xFFE0E0E0, total);
    linhaTotal->setObjectName(QStringLiteral("Line2"));
    colunaTotal->addWidget(linhaTotal);

    QWidget* botoes = Bloco(QStringLiteral("LayoutBotoes"), 50, conteudo);
    auto* linhaBotoes = new QHBoxLayout(botoes);
    linhaBotoes->setContentsMargins(3, 3, 3, 3);
    linhaBotoes->setSpacing(8);
    btnEditar = Botao(QStringLiteral("btnEditar"), QStringLiteral("✏️ Editar"), TButtonStyle::BotaoAzul, botoes);
    btnExcluir =
        Botao(QStringLiteral("btnExcluir"), QStringLiteral("🗑️ Excluir"), TButtonStyle::BotaoVermelho, botoes);
    // The stretch comes first, so both buttons sit at the right end, 8 pixels apart.
    linhaBotoes->addStretch(1);
    linhaBotoes->addWidget(btnEditar);
    linhaBotoes->addWidget(btnExcluir);

    for (QWidget* w : {tipo, descricao, qtdeVlrUni, total})
        blocos->addWidget(w);
    blocos->addStretch(1);
    blocos->addWidget(botoes);
}

void TFrameItensOrdem::SetItemOrdemInfo(const QString& ItemUUID, const QString& OrdemUUID, const QString& Tipo,
                                        const QString& Descricao, double Quantidade, double Valor, double Total)
{
    FItemUUID = ItemUUID;
    FOrdemUUID = OrdemUUID;
    SetTagString(btnEditar, ItemUUID);
    SetTagString(btnExcluir, ItemUUID);
    MostrarTipo(lblTipo, Tipo);
    lbldescricao->setText(Descricao);
    lblVlrUnitario->setText(FormatarNumero(Valor));
    lblQuantidade->setText(FormatarNumero(Quantidade));
    lblTotal->setText(FormatarNumero(Total));
}
