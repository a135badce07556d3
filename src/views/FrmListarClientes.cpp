/*
 * Configures the shared list screen for clients: three search types, the client controller's count
 * and page calls, and a card builder. Pressing a card's select button copies that client's id,
 * uuid and name into the screen's fields and sets the modal result to OK.
 */
#include "views/FrmListarClientes.h"

#include "controllers/ClienteController.h"
#include "ui/ModalResult.h"
#include "views/CardScrollBox.h"
#include "views/CardTags.h"
#include "views/FrameCliente.h"

#include <QAbstractButton>
#include <QLabel>

QPointer<TFrmListarClientes> FrmListarClientes;

namespace {
// Index of "Código" in TiposBusca, so the list opens searching by code and that type is the
// numeric one.
constexpr int kTipoCodigo = 2;
}

TFrmListarClientes::TFrmListarClientes(QWidget* parent)
    : TFrmListarCadastro(
          {
              .NomeTitulo = QStringLiteral("Label1"),
              .Titulo = QStringLiteral("Clientes"),
              .TiposBusca = {QStringLiteral("CPF/CNPJ"), QStringLiteral("Razão"), QStringLiteral("Código")},
              .TipoInicial = kTipoCodigo,
              .TipoNumerico = kTipoCodigo,
              .DistanciaGatilho = 50,
              .Contar = [] { return TClienteController::GetCount(); },
              .Pagina = [](int Offset, int Limite, const QString& Filtro, int Tipo,
                           TMemTable& Tabela) { TClienteController::GetListar(Offset, Limite, Filtro, Tipo, Tabela); },
              .AdicionarCard = [this](const TMemTable& Tabela, int Linha) { AdicionarFrameCliente(Tabela, Linha); },
              .TextoVazio = QStringLiteral("Nenhum cliente encontrado."),
          },
          parent)
{
    setObjectName(QStringLiteral("FrmListarClientes"));
}

void TFrmListarClientes::AdicionarFrameCliente(const TMemTable& Tabela, int Linha)
{
    auto* card = new TFrameCliente;
    card->setObjectName(NomeUnicoDeCard(QStringLiteral("Framecli_")));
    // The card pointer is captured so the handler reads the card whose button was pressed.
    connect(card->btnSelecionar, &QAbstractButton::clicked, this, [this, card] { btnSelecionarClick(card); });
    card->SetOrdemInfo(
        Tabela.asInteger(Linha, QStringLiteral("cliente_id")), Tabela.asString(Linha, QStringLiteral("cliente_uuid")),
        Tabela.asString(Linha, QStringLiteral("Razao")), Tabela.asString(Linha, QStringLiteral("Fantasia")),
        Tabela.asString(Linha, QStringLiteral("Cpf_Cnpj")), Tabela.asString(Linha, QStringLiteral("Contato")),
        Tabela.asString(Linha, QStringLiteral("endereco")), Tabela.asDateTime(Linha, QStringLiteral("updated_on")));
    ScrollBoxClientes()->AdicionarCard(card);
}

void TFrmListarClientes::btnSelecionarClick(TFrameCliente* Card)
{
    FCliente_id = Card->ClienteID();
    // The uuid is read from the select button's tag string, while the id comes from the card and
    // the name from its legal-name label.
    FCliente_uuid = TagString(Card->btnSelecionar);
    FCliente_Nome = Card->lblClienteRazao->text();
    // Reached only after the three fields are set, so the opener reads them on OK.
    setModalResult(mrOk);
}
