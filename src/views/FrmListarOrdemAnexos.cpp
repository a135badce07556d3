/*
 * Lists one order's attachments with the shared order-entry list and opens TFrmGerenciarOrdemAnexo
 * to view or add one. After each load the CargaTerminada signal runs PreencherTela, which asks for
 * the next page while the cards do not fill the view. The first show starts the only automatic
 * fresh load; deletes and an OK from the editor reload from the first page.
 */
#include "views/FrmListarOrdemAnexos.h"

#include "controllers/OrdemServicoIAnexosController.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "views/AnexoRecursos.h"
#include "views/BotaoImagem.h"
#include "views/CardScrollBox.h"
#include "views/CardTags.h"
#include "views/FrameAnexo.h"
#include "views/FrmGerenciarOrdemAnexo.h"
#include "views/IncrementalList.h"

QPointer<TFrmListarOrdemAnexos> FrmListarOrdemAnexos;

TFrmListarOrdemAnexos::TFrmListarOrdemAnexos(QWidget* parent)
    : TFrmListarDaOrdem({QStringLiteral("FrmListarOrdemAnexos"), QStringLiteral("Anexos Ordem"), 30, {8, 6, 8, 0},
                         QStringLiteral("Nenhum anexo nesta ordem.")},
                        parent)
{
    InitAnexoResources();
    connect(BotaoAdicionar(), &QAbstractButton::clicked, this, &TFrmListarOrdemAnexos::sbtn_AddNovoClick);
    IniciarLista(
        &TOrdemServicoIAnexosController::GetCount,
        [](int Offset, int Limite, const QString& Ordem, TMemTable& Tabela) {
            TOrdemServicoIAnexosController::GetListar(Offset, Limite, Ordem, Tabela);
        },
        [this](const TMemTable& Tabela, int Linha) { AdicionarFrameAnexo(Tabela, Linha); });
    // Each finished load re-checks the view, so one page request can chain into more until the
    // list scrolls or records run out.
    connect(Lista(), &TIncrementalList::CargaTerminada, this, &TFrmListarOrdemAnexos::PreencherTela);
}

void TFrmListarOrdemAnexos::PreencherTela()
{
    // Five attachment cards are shorter than the screen: with nothing to scroll, the user could
    // never reach the next page, so pages are loaded until the cards fill the view.
    if (!Lista()->HasMoreRecords() || !isVisible())
        return;
    // For example, five cards whose content hint is 400 px in a 600 px viewport give 400 <= 600,
    // so the next page is appended.
    if (ScrollBoxClientes()->widget()->sizeHint().height() <= ScrollBoxClientes()->viewport()->height())
        CarregarItens(true);
}

void TFrmListarOrdemAnexos::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // Loads only on the first show; later shows keep the cards already loaded.
    if (m_mostrado)
        return;
    m_mostrado = true;
    CarregarItens(false);
}

void TFrmListarOrdemAnexos::AdicionarFrameAnexo(const TMemTable& Tabela, int Linha)
{
    auto* card = new TFrameAnexo;
    card->setObjectName(NomeUnicoDeCard(QStringLiteral("FrameItemOrd_")));
    connect(card->sbtn_Delete, &QAbstractButton::clicked, this,
            [this, card] { sbtn_DeleteClick(TagString(card->sbtn_Delete)); });
    connect(card->sbnt_ViewFile, &QAbstractButton::clicked, this,
            [this, card] { btnVisualizarClick(TagString(card->sbnt_ViewFile)); });
    // A closed order's cards cannot be deleted or opened, and the add button is disabled again
    // with each card.
    if (OrdemEncerrada()) {
        card->sbtn_Delete->setEnabled(false);
        card->sbnt_ViewFile->setEnabled(false);
        BotaoAdicionar()->setEnabled(false);
    }
    card->SetItemInfo(
        Tabela.asString(Linha, QStringLiteral("item_uuid")), Tabela.asString(Linha, QStringLiteral("ordem_uuid")),
        Tabela.asString(Linha, QStringLiteral("tipo")), Tabela.asString(Linha, QStringLiteral("descricao")),
        Tabela.asDateTime(Linha, QStringLiteral("created_on")));
    ScrollBoxClientes()->AdicionarCard(card);
}

void TFrmListarOrdemAnexos::sbtn_DeleteClick(const QString& ItemUUID)
{
    // A failed delete keeps the current cards and shows an error instead of reloading.
    if (TOrdemServicoIAnexosController::Excluir(ItemUUID))
        CarregarItens(false);
    else
        ShowMessageDialog(QStringLiteral("Falha ao excluir anexo!"), mtError, mbOK);
}

void TFrmListarOrdemAnexos::btnVisualizarClick(const QString& ItemUUID)
{
    AbrirEditor(0, ItemUUID);
}

void TFrmListarOrdemAnexos::sbtn_AddNovoClick()
{
    AbrirEditor(1, QString());
}

void TFrmListarOrdemAnexos::AbrirEditor(int Acao, const QString& ItemUUID)
{
    // Reuses the editor the global pointer still holds.
    if (!FrmGerenciarOrdemAnexo)
        FrmGerenciarOrdemAnexo = new TFrmGerenciarOrdemAnexo;
    FrmGerenciarOrdemAnexo->setAcao(Acao);
    FrmGerenciarOrdemAnexo->setOrdemUUID(OrdemUUID());
    FrmGerenciarOrdemAnexo->setItemUUID(ItemUUID);
    // The editor is the main form while shown; the callback makes this list the main form again.
    SetMainForm(FrmGerenciarOrdemAnexo);
    QPointer<TFrmListarOrdemAnexos> self(this);
    FrmGerenciarOrdemAnexo->ShowModal([self](int ModalResult) {
        // Cleared first, so the next call creates a new editor even when this list is gone.
        FrmGerenciarOrdemAnexo = nullptr;
        if (!self)
            return;
        SetMainForm(self);
        if (ModalResult == mrOk)
            self->CarregarItens(false);
    });
}
