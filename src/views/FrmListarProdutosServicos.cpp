/*
 * Configures the shared listing form for the product and service catalogue. The base form receives
 * the search kinds, the count and page loaders from the controller, and a callback that turns each
 * row of a page into a card. Each card's select button copies that card's values into the form's
 * fields and closes the form with OK, so a caller reads ProdServ_UUID, Tipo, Descricao and
 * ValorUnit after an OK result.
 */
#include "views/FrmListarProdutosServicos.h"

#include "controllers/ProdutosServicosController.h"
#include "ui/ModalResult.h"
#include "views/CardScrollBox.h"
#include "views/FrameProdutoServico.h"

#include <QAbstractButton>

QPointer<TFrmListarProdutosServicos> FrmListarProdutosServicos;

TFrmListarProdutosServicos::TFrmListarProdutosServicos(QWidget* parent)
    : TFrmListarCadastro(
          {
              .NomeTitulo = QStringLiteral("lblTitle"),
              .Titulo = QStringLiteral("Produtos e Serviços"),
              .TiposBusca = {QStringLiteral("Todos"), QStringLiteral("Produto"), QStringLiteral("Serviço")},
              .TipoInicial = 0,
              // The search is always by description, so it always takes letters.
              .TipoNumerico = -1,
              .DistanciaGatilho = 30,
              .Contar = [] { return TProdutosServicosController::GetCount(); },
              .Pagina =
                  [](int Offset, int Limite, const QString& Filtro, int Tipo, TMemTable& Tabela) {
                      TProdutosServicosController::GetListar(Offset, Limite, Filtro, Tipo, Tabela);
                  },
              .AdicionarCard = [this](const TMemTable& Tabela,
                                      int Linha) { AdicionarFrameProdutoServico(Tabela, Linha); },
              .TextoVazio = QStringLiteral("Nenhum produto ou serviço encontrado."),
          },
          parent)
{
    setObjectName(QStringLiteral("FrmListarProdutosServicos"));
}

void TFrmListarProdutosServicos::AdicionarFrameProdutoServico(const TMemTable& Tabela, int Linha)
{
    auto* card = new TFrameProdutoServico;
    card->setObjectName(NomeUnicoDeCard(QStringLiteral("FrameProdServer_")));
    // The card itself is captured, so a selection reads its values back from the card rather than
    // from the table, which is only borrowed for the duration of this call.
    connect(card->btnSelecionar, &QAbstractButton::clicked, this, [this, card] { btnSelecionarClick(card); });
    card->SetItemInfo(
        Tabela.asString(Linha, QStringLiteral("prodserver_uuid")), Tabela.asString(Linha, QStringLiteral("tipo")),
        Tabela.asString(Linha, QStringLiteral("descricao")), Tabela.asFloat(Linha, QStringLiteral("valor_unitario")));
    ScrollBoxClientes()->AdicionarCard(card);
}

void TFrmListarProdutosServicos::btnSelecionarClick(TFrameProdutoServico* Card)
{
    // All four values are set before the modal result, so whoever acts on OK finds them already
    // filled.
    FProdServ_UUID = Card->ProdServ_UUID();
    FTipo = Card->Tipo();
    FDescricao = Card->Descricao();
    FValorUnit = Card->ValorUnit();
    setModalResult(mrOk);
}
