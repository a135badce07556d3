/*
 * Builds one fixed-height catalogue card as four stacked blocks: kind, description, unit price and
 * the OK button. They sit inside the card body that NovoCorpoCartao returns. SetItemInfo keeps the
 * item's values for the getters, refreshes the three labels and tags the button with the item's
 * UUID.
 */
#include "views/FrameProdutoServico.h"

#include "ui/AppStyle.h"
#include "ui/FormatoNumero.h"
#include "ui/TvkButton.h"
#include "views/CardTags.h"
#include "views/FundoCartao.h"
#include "views/Rotulos.h"
#include "views/TipoProdServ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCorSeparador = 0xFFCACACA;

// Each block gets a fixed height and a vertical layout with no margins or spacing, so its children
// fill it edge to edge. Coluna depends on this layout being present.
QWidget* Bloco(const QString& Nome, int Altura, QWidget* parent)
{
    auto* bloco = new QWidget(parent);
    bloco->setObjectName(Nome);
    bloco->setFixedHeight(Altura);
    auto* coluna = new QVBoxLayout(bloco);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    return bloco;
}

// The static_cast is valid only for widgets built by Bloco, whose layout is always a QVBoxLayout.
QVBoxLayout* Coluna(QWidget* bloco)
{
    return static_cast<QVBoxLayout*>(bloco->layout());
}

} // namespace

TFrameProdutoServico::TFrameProdutoServico(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(211);
    const auto [conteudo, blocos] = NovoCorpoCartao(this, 4);

    QWidget* tipo = Bloco(QStringLiteral("lyt_Tipo"), 24, conteudo);
    QLabel* legendaTipo = NovoRotulo(QStringLiteral("Tipo"), 14, kCorLegenda, tipo);
    // This caption is never added to the layout. As a bare child it would be drawn at the block's
    // top-left corner over the kind label, so it stays hidden.
    legendaTipo->hide();
    lblTipo = NovoRotulo(QStringLiteral("Serviço"), 18, 0xFFD6951A, tipo);
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    Coluna(tipo)->addWidget(lblTipo, 1);
    Coluna(tipo)->addWidget(NovaLinha(kCorSeparador, tipo));

    QWidget* descricao = Bloco(QStringLiteral("lyt_descricao"), 60, conteudo);
    Coluna(descricao)->addWidget(NovoRotulo(QStringLiteral("Descrição"), 14, kCorLegenda, descricao));
    lbldescricao = NovoRotulo(QString(), 14, kCorValor, descricao);
    lbldescricao->setObjectName(QStringLiteral("lbldescricao"));
    lbldescricao->setWordWrap(true);
    lbldescricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Coluna(descricao)->addWidget(lbldescricao, 1);

    QWidget* valor = Bloco(QStringLiteral("lyt_QtdeVlrUni"), 45, conteudo);
    Coluna(valor)->addWidget(NovaLinha(kCorSeparador, valor));
    QLabel* legendaValor = NovoRotulo(QStringLiteral("Valor Unitário"), 14, kCorLegenda, valor);
    legendaValor->setAlignment(Qt::AlignRight);
    Coluna(valor)->addWidget(legendaValor);
    lblVlrUnitario = NovoRotulo(QString(), 20, kCorValor, valor);
    lblVlrUnitario->setObjectName(QStringLiteral("lblVlrUnitario"));
    lblVlrUnitario->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Coluna(valor)->addWidget(lblVlrUnitario, 1);

    QWidget* botoes = Bloco(QStringLiteral("LayoutBotoes"), 50, conteudo);
    Coluna(botoes)->addWidget(NovaLinha(kCorSeparador, botoes));
    auto* selecionar = new TTvkButton(QStringLiteral("OK"), TButtonStyle::BotaoVerde, botoes);
    selecionar->setObjectName(QStringLiteral("btnSelecionar"));
    selecionar->setFont(AppFont(14));
    selecionar->setFixedSize(100, 41);
    Coluna(botoes)->addStretch(1);
    Coluna(botoes)->addWidget(selecionar, 0, Qt::AlignRight);
    btnSelecionar = selecionar;

    blocos->addWidget(tipo);
    blocos->addWidget(descricao);
    blocos->addWidget(valor);
    // The blocks take 24+60+45+50 = 179 of the 211 pixels. This stretch takes whatever height is
    // left, so the button block always sits at the bottom of the card.
    blocos->addStretch(1);
    blocos->addWidget(botoes);
}

void TFrameProdutoServico::SetItemInfo(const QString& ProdServ_UUID, const QString& Tipo, const QString& Descricao,
                                       double ValorUnit)
{
    FProdServ_UUID = ProdServ_UUID;
    FTipo = Tipo;
    FDescricao = Descricao;
    FValorUnit = ValorUnit;
    // The UUID goes on the button so that whoever handles its click can tell which catalogue item
    // was picked.
    SetTagString(btnSelecionar, ProdServ_UUID);
    MostrarTipo(lblTipo, Tipo);
    lbldescricao->setText(Descricao);
    lblVlrUnitario->setText(FormatarNumero(ValorUnit));
}
