/*
 * Builds the service-order card and derives its sync label. The card is a fixed-height frame whose
 * background rectangle holds a client field, a row with creation date and status, a row with
 * update time and sync state, and two right-aligned buttons. SetOrdemInfo keeps the order's ID,
 * UUID, client and status, tags both buttons with ID and UUID, and fills the labels.
 * TextoSincronizacao picks the sync text by comparing the creation and update instants on a day
 * scale, with a small tolerance.
 */
#include "views/FrameOrdem.h"

#include "db/DateTimeUtil.h"
#include "ui/AppStyle.h"
#include "ui/TvkButton.h"
#include "ui/TvkRectangle.h"
#include "views/CardTags.h"
#include "views/FundoCartao.h"
#include "views/Rotulos.h"
#include "views/StatusOrdem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Captions are built without a parent; adding their layouts under RectangleFundo's layout
// reparents them to it.
QLabel* Legenda(const QString& texto, int tamanho)
{
    return NovoRotulo(texto, tamanho, kCorLegenda, nullptr);
}

// A value that may be longer than its box ends with "…".
QLabel* Valor(int tamanho, const QString& nome)
{
    QLabel* valor = NovoValor(tamanho, kCorValor, nullptr);
    valor->setObjectName(nome);
    return valor;
}

// A caption over its value, aligned to one side.
QVBoxLayout* Campo(QLabel* legenda, QLabel* valor, Qt::Alignment lado)
{
    legenda->setAlignment(lado | Qt::AlignVCenter);
    valor->setAlignment(lado | Qt::AlignVCenter);
    auto* coluna = new QVBoxLayout;
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(legenda);
    coluna->addWidget(valor);
    return coluna;
}

TTvkButton* BotaoDoCard(const QString& texto, TButtonStyle estilo, const QString& nome)
{
    auto* botao = new TTvkButton(texto, estilo);
    botao->setObjectName(nome);
    botao->setFont(AppFont(14));
    botao->setFixedSize(100, 44);
    return botao;
}

// Days since 30 Dec 1899, the scale on which two instants are compared.
double EmDias(const QDateTime& dt)
{
    // msecsTo gives whole milliseconds; dividing by 86400000 (milliseconds per day) gives
    // fractional days, so 12 hours is 0.5.
    return double(ZeroDateTime().msecsTo(AsWallClockUtc(dt))) / 86400000.0;
}

// Equal within a relative tolerance of 1E-12 of the smaller magnitude, and at least 1E-12.
bool MesmoInstante(const QDateTime& a, const QDateTime& b)
{
    const double x = EmDias(a);
    const double y = EmDias(b);
    // Example: near day 45000 the tolerance is 45000 × 1e-12 = 4.5e-8 days, about 3.9 ms, so
    // instants that close count as equal. When both values are near zero, 1e-12 is the floor.
    const double tolerancia = std::max(std::min(std::fabs(x), std::fabs(y)) * 1e-12, 1e-12);
    return std::fabs(x - y) <= tolerancia;
}

} // namespace

QString TextoSincronizacao(int Indic_Sync, const QDateTime& CreatedOn, const QDateTime& UpdatedOn)
{
    // Cases: Indic_Sync 0 with the update time equal to the creation time gives Pendente. Any
    // nonzero Indic_Sync gives Enviado, whatever the dates. Indic_Sync 0 with different times
    // gives Alterado.
    if (MesmoInstante(CreatedOn, UpdatedOn) && Indic_Sync == 0)
        return QStringLiteral("🟡 Pendente");
    if (Indic_Sync != 0)
        return QStringLiteral("🟢 Enviado");
    return QStringLiteral("🔴 Alterado");
}

TFrameOrdem::TFrameOrdem(QWidget* parent) : QFrame(parent)
{
    setFixedHeight(kTamanho.height());
    setMinimumWidth(kTamanho.width());

    TTvkRectangle* RectangleFundo = NovoFundoCartao(this);
    RectangleFundo->setStroke(0xFFFFFFFF);

    lblCliente = Valor(14, QStringLiteral("lblCliente"));
    lblData = Valor(14, QStringLiteral("lblData"));
    lblStatus = Valor(14, QStringLiteral("lblStatus"));
    lblUpdatedOn = Valor(11, QStringLiteral("lblUpdatedOn"));
    lblSyncStatus = Valor(14, QStringLiteral("lblSyncStatus"));

    auto* linhaCriada = new QHBoxLayout;
    // Stretch 1 on both halves splits the row evenly: creation date on the left, status on the
    // right.
    linhaCriada->addLayout(Campo(Legenda(QStringLiteral("Criada"), 14), lblData, Qt::AlignLeft), 1);
    linhaCriada->addLayout(Campo(Legenda(QStringLiteral("Status"), 14), lblStatus, Qt::AlignRight), 1);

    auto* lyt_sinc = new QHBoxLayout;
    lyt_sinc->addLayout(Campo(Legenda(QStringLiteral("Atualizado em"), 10), lblUpdatedOn, Qt::AlignLeft), 1);
    lyt_sinc->addLayout(Campo(Legenda(QStringLiteral("Sincronizado"), 10), lblSyncStatus, Qt::AlignRight), 1);

    btnEditar = BotaoDoCard(QStringLiteral("✏️ Editar"), TButtonStyle::BotaoVerde, QStringLiteral("btnEditar"));
    btnDetalhes = BotaoDoCard(QStringLiteral("📄 Detalhes"), TButtonStyle::BotaoAzul, QStringLiteral("btnDetalhes"));
    auto* LayoutBotoes = new QHBoxLayout;
    LayoutBotoes->setContentsMargins(3, 3, 3, 3);
    LayoutBotoes->addStretch(1);
    LayoutBotoes->addWidget(btnEditar);
    LayoutBotoes->addWidget(btnDetalhes);

    // This layout on the background rectangle holds every child layout built above. Its stretch
    // keeps the button row at the bottom of the fixed-height card.
    auto* Layout1 = new QVBoxLayout(RectangleFundo);
    Layout1->setContentsMargins(10, 8, 10, 4);
    Layout1->setSpacing(4);
    Layout1->addLayout(Campo(Legenda(QStringLiteral("Cliente"), 14), lblCliente, Qt::AlignLeft));
    Layout1->addLayout(linhaCriada);
    Layout1->addLayout(lyt_sinc);
    Layout1->addStretch(1);
    Layout1->addLayout(LayoutBotoes);
}

void TFrameOrdem::SetOrdemInfo(int ID, int Indic_Sync, const QString& Uuid, const QString& Cliente,
                               const QString& Status, const QDateTime& DataAbertura, const QDateTime& CreatedOn,
                               const QDateTime& UpdatedOn)
{
    Q_UNUSED(DataAbertura);
    FOrdemID = ID;
    FOrdemUUID = Uuid;
    FOrdemCliente = Cliente;
    FOrdemStatus = Status;
    // Both buttons carry the same ID and UUID, so the handler of either one can tell which order
    // was tapped.
    for (TTvkButton* botao : {btnEditar, btnDetalhes}) {
        SetTag(botao, ID);
        SetTagString(botao, Uuid);
    }
    lblCliente->setText(Cliente);
    lblData->setText(LocalText(CreatedOn, QStringLiteral("dd/MM/yyyy")));
    lblStatus->setText(TextoStatusOrdem(Status));
    // The sync state is computed from the raw CreatedOn and UpdatedOn values, not from the
    // formatted text shown in the labels.
    lblSyncStatus->setText(TextoSincronizacao(Indic_Sync, CreatedOn, UpdatedOn));
    lblUpdatedOn->setText(LocalText(UpdatedOn, QStringLiteral("dd/MM/yyyy hh:mm")));
}
