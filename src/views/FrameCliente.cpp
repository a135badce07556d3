/*
 * Builds the client card as a column of fixed-height caption/value rows. Below them come a
 * two-line block with the update time and a button row with a green OK button pushed to the right.
 * SetOrdemInfo stores the client code and tags the OK button with both the numeric code and the
 * UUID. It also zero-pads the code to five digits and fills the labels. The card has a fixed
 * height of 231 pixels, and the stretch added before the update block takes up whatever space the
 * rows leave.
 */
#include "views/FrameCliente.h"

#include "db/DateTimeUtil.h"
#include "ui/AppStyle.h"
#include "ui/TvkButton.h"
#include "views/CardTags.h"
#include "views/FundoCartao.h"
#include "views/Rotulos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Height of each caption/value row; the five rows take 125 pixels of the card.
constexpr int kAlturaLinha = 25;

// A row of the card: caption and value side by side, the value taking the rest of the width.
QWidget* Linha(const QString& Nome, QWidget* parent)
{
    auto* linha = new QWidget(parent);
    linha->setObjectName(Nome);
    linha->setFixedHeight(kAlturaLinha);
    auto* itens = new QHBoxLayout(linha);
    itens->setContentsMargins(0, 0, 0, 0);
    itens->setSpacing(0);
    return linha;
}

// Adds a caption and then a value to a row made by Linha; the static_cast relies on that row's
// layout being the QHBoxLayout Linha installs. Esticar is the value's stretch factor: 0 keeps a
// value at its natural width, so a later value with stretch 1 takes the remaining space.
QLabel* Campo(QWidget* linha, const QString& Legenda, const QString& NomeValor, int Esticar = 1)
{
    auto* itens = static_cast<QHBoxLayout*>(linha->layout());
    itens->addWidget(NovoRotulo(Legenda, 14, kCorLegenda, linha));
    QLabel* valor = NovoValor(14, kCorValor, linha);
    valor->setObjectName(NomeValor);
    itens->addWidget(valor, Esticar);
    return valor;
}

} // namespace

TFrameCliente::TFrameCliente(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(231);
    const auto [conteudo, linhas] = NovoCorpoCartao(this, 0);

    QWidget* cnpj = Linha(QStringLiteral("lyt_Cnpj"), conteudo);
    // Code and CNPJ share one row. The code gets stretch 0 and a 5-pixel right margin to keep it
    // apart from the CNPJ caption that follows.
    lblCodigo = Campo(cnpj, QStringLiteral("Código: "), QStringLiteral("lblCodigo"), 0);
    lblCodigo->setContentsMargins(0, 0, 5, 0);
    lblClienteCnpj = Campo(cnpj, QStringLiteral("CNPJ: "), QStringLiteral("lblClienteCnpj"));
    QWidget* razao = Linha(QStringLiteral("lyt_Razao"), conteudo);
    lblClienteRazao = Campo(razao, QStringLiteral("Razão: "), QStringLiteral("lblClienteRazao"));
    QWidget* fantasia = Linha(QStringLiteral("lyt_Fantasia"), conteudo);
    lblClienteFantasia = Campo(fantasia, QStringLiteral("Fantasia: "), QStringLiteral("lblClienteFantasia"));
    QWidget* contato = Linha(QStringLiteral("lytContato"), conteudo);
    lblClienteContato = Campo(contato, QStringLiteral("Contato: "), QStringLiteral("lblClienteContato"));
    QWidget* endereco = Linha(QStringLiteral("lytEndereco"), conteudo);
    lblClienteCendereco = Campo(endereco, QStringLiteral("Endereço: "), QStringLiteral("lblClienteCendereco"));

    auto* sinc = new QWidget(conteudo);
    sinc->setObjectName(QStringLiteral("lyt_sinc"));
    sinc->setFixedHeight(30);
    auto* colunaSinc = new QVBoxLayout(sinc);
    colunaSinc->setContentsMargins(0, 0, 0, 0);
    colunaSinc->setSpacing(0);
    colunaSinc->addWidget(NovoRotulo(QStringLiteral("Atualizado em:"), 10, kCorLegenda, sinc));
    lblUpdatedOn = NovoRotulo(QString(), 11, kCorValor, sinc);
    lblUpdatedOn->setObjectName(QStringLiteral("lblUpdatedOn"));
    colunaSinc->addWidget(lblUpdatedOn);

    auto* botoes = new QWidget(conteudo);
    botoes->setObjectName(QStringLiteral("LayoutBotoes"));
    botoes->setFixedHeight(50);
    auto* linhaBotoes = new QHBoxLayout(botoes);
    linhaBotoes->setContentsMargins(3, 3, 3, 3);
    auto* selecionar = new TTvkButton(QStringLiteral("OK"), TButtonStyle::BotaoVerde, botoes);
    selecionar->setObjectName(QStringLiteral("btnSelecionar"));
    selecionar->setFont(AppFont(14));
    selecionar->setFixedSize(100, 44);
    // The stretch before the button pushes it to the right end of the row.
    linhaBotoes->addStretch(1);
    linhaBotoes->addWidget(selecionar);
    btnSelecionar = selecionar;

    // The rows are added in order, then a stretch, so the update time and buttons stay pinned to
    // the bottom of the fixed-height card.
    for (QWidget* w : {cnpj, razao, fantasia, contato, endereco})
        linhas->addWidget(w);
    linhas->addStretch(1);
    linhas->addWidget(sinc);
    linhas->addWidget(botoes);
}

void TFrameCliente::SetOrdemInfo(int Codigo, const QString& Uuid, const QString& Razao, const QString& Fantasia,
                                 const QString& CpfCnpj, const QString& Contato, const QString& Endereco,
                                 const QDateTime& UpdatedOn)
{
    // The button is tagged with both the numeric code and the UUID, so a handler can identify the
    // client by either.
    SetTag(btnSelecionar, Codigo);
    SetTagString(btnSelecionar, Uuid);
    FClienteID = Codigo;
    // Example: code 42 with field width 5, base 10 and fill '0' shows "00042"; codes longer than
    // five digits show in full, since arg pads but never cuts.
    lblCodigo->setText(QStringLiteral("%1").arg(Codigo, 5, 10, QLatin1Char('0')));
    lblClienteRazao->setText(Razao);
    lblClienteFantasia->setText(Fantasia);
    lblClienteCnpj->setText(CpfCnpj);
    lblClienteContato->setText(Contato);
    lblClienteCendereco->setText(Endereco);
    lblUpdatedOn->setText(LocalText(UpdatedOn, QStringLiteral("dd/MM/yyyy hh:mm")));
}
