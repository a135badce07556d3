/*
 * Lists one order's items with the shared order-entry list and opens TFrmGerenciarOrdemItens to
 * add or change one. Each card's edit and delete buttons carry the item's uuid in their tag
 * string. Every show the program asks for reloads from the first page, and an OK from the editor
 * or a successful delete does too.
 */
#include "views/FrmListarOrdemItens.h"

#include "controllers/OrdemServicoItensController.h"
#include "ui/ModalResult.h"
#include "views/BotaoImagem.h"
#include "views/CardScrollBox.h"
#include "views/CardTags.h"
#include "views/FrameItensOrdem.h"
#include "views/FrmGerenciarOrdemItens.h"

#include <QShowEvent>

QPointer<TFrmListarOrdemItens> FrmListarOrdemItens;

namespace {

// Actions passed to the editor's setAcao.
enum TAcaoEditor { AcaoIncluir = 1, AcaoAlterar = 2 };

} // namespace

TFrmListarOrdemItens::TFrmListarOrdemItens(QWidget* parent)
    : TFrmListarDaOrdem({QStringLiteral("FrmListarOrdemItens"), QStringLiteral("Itens Ordem"), 20, {0, 6, 0, 0},
                         QStringLiteral("Nenhum item nesta ordem.")},
                        parent)
{
    connect(BotaoAdicionar(), &QAbstractButton::clicked, this, &TFrmListarOrdemItens::sbtn_AddNovoClick);
    IniciarLista(
        &TItemServicoController::GetCount,
        [](int Offset, int Limite, const QString& Ordem, TMemTable& Tabela) {
            TItemServicoController::GetListar(Offset, Limite, Ordem, Tabela);
        },
        [this](const TMemTable& Tabela, int Linha) { AdicionarFrameItem(Tabela, Linha); });
}

void TFrmListarOrdemItens::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // Unlike the attachments screen, each show the program makes reloads, so returning to this
    // screen refreshes the items.
    if (!event->spontaneous())
        CarregarItens(false);
}

void TFrmListarOrdemItens::AdicionarFrameItem(const TMemTable& Tabela, int Linha)
{
    auto* card = new TFrameItensOrdem;
    card->setObjectName(NomeUnicoDeCard(QStringLiteral("FrameItemOrd_")));
    connect(card->btnEditar, &QAbstractButton::clicked, this, [this, card] { btnEditarClick(card->btnEditar); });
    connect(card->btnExcluir, &QAbstractButton::clicked, this, [this, card] { btnExcluirClick(card->btnExcluir); });
    // For a closed order both card buttons are disabled and the add button is disabled again.
    if (OrdemEncerrada()) {
        card->btnEditar->setEnabled(false);
        card->btnExcluir->setEnabled(false);
        BotaoAdicionar()->setEnabled(false);
    }
    card->SetItemOrdemInfo(
        Tabela.asString(Linha, QStringLiteral("item_uuid")), Tabela.asString(Linha, QStringLiteral("ordem_uuid")),
        Tabela.asString(Linha, QStringLiteral("tipo")), Tabela.asString(Linha, QStringLiteral("descricao")),
        Tabela.asFloat(Linha, QStringLiteral("quantidade")), Tabela.asFloat(Linha, QStringLiteral("valor_unitario")),
        Tabela.asFloat(Linha, QStringLiteral("total")));
    ScrollBoxClientes()->AdicionarCard(card);
}

void TFrmListarOrdemItens::sbtn_AddNovoClick()
{
    AbrirEditor(AcaoIncluir, QString());
}

void TFrmListarOrdemItens::btnEditarClick(QAbstractButton* Botao)
{
    AbrirEditor(AcaoAlterar, TagString(Botao));
}

void TFrmListarOrdemItens::btnExcluirClick(QAbstractButton* Botao)
{
    // A failed removal leaves the list as it is, with no message.
    if (TItemServicoController::RemoverItem(TagString(Botao)))
        CarregarItens(false);
}

void TFrmListarOrdemItens::AbrirEditor(int Acao, const QString& ItemUUID)
{
    if (!FrmGerenciarOrdemItens)
        FrmGerenciarOrdemItens = new TFrmGerenciarOrdemItens(this);
    FrmGerenciarOrdemItens->setAcao(Acao);
    FrmGerenciarOrdemItens->setOrdem_Uuid(OrdemUUID());
    FrmGerenciarOrdemItens->setOrdem_Item_UUID(ItemUUID);
    // The editor gets the same login context this list was opened with.
    FrmGerenciarOrdemItens->CopiarContextoLogin(*this);
    QPointer<TFrmListarOrdemItens> lista(this);
    FrmGerenciarOrdemItens->ShowModal([lista](int ModalResult) {
        // Reloads only when this list still exists and the editor closed with OK.
        if (lista && ModalResult == mrOk)
            lista->CarregarItens(false);
        // Cleared after the reload, so the next AbrirEditor creates a new editor.
        FrmGerenciarOrdemItens = nullptr;
    });
}
