// The technician's work on a device, through the controllers the screens call. The fleet has made
// the device current (its file, its clock) before any of these runs.
#include "Contexto.h"

#include "controllers/DispositivoController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/OrdemServicoItensController.h"

namespace {

// The technician's orders the device shows.
QStringList OrdensVisiveis(const QString& Tecnico)
{
    // Only this technician's orders are drawn, and the COALESCE lets a row whose excluida_local is
    // NULL count as not deleted on the device.
    return Chaves(dm->conexao, TabOrdens(), QStringLiteral("tecnico_uuid = :t AND COALESCE(excluida_local, 0) = 0"),
                  {{QStringLiteral("t"), Tecnico}});
}

// Items or attachments of the technician's orders the device shows.
QStringList FilhosVisiveis(const TTabelaSim& Tabela, const QString& Tecnico)
{
    // A child is reached through its order, so an item or attachment whose order belongs to
    // another technician or is deleted on the device is never drawn, even while the child row
    // itself remains.
    return Chaves(dm->conexao, Tabela,
                  QStringLiteral("ordem_uuid IN (SELECT ordem_uuid FROM ordem_servico WHERE tecnico_uuid = :t AND "
                                 "COALESCE(excluida_local, 0) = 0)"),
                  {{QStringLiteral("t"), Tecnico}});
}

// Controllers report only success, so a new row is found by its description. C.Texto puts seed,
// step and author in it, and anything other than exactly one match throws instead of guessing.
QString UuidPorDescricao(const TTabelaSim& Tabela, const QString& Descricao)
{
    const QStringList uuids =
        Chaves(dm->conexao, Tabela, QStringLiteral("descricao = :d"), {{QStringLiteral("d"), Descricao}});
    if (uuids.size() != 1)
        throw std::runtime_error("a record just made on the device is not found once");
    return uuids.first();
}

// A false return from a controller becomes an exception naming the step, so the operation stops
// before anything about it reaches the livro.
void Verificar(bool Ok, const char* Oque)
{
    if (!Ok)
        throw std::runtime_error(std::string("the device refused: ") + Oque);
}

// Each field that LerSeguidos reads back from the stored row is recorded as written by Autor at
// this step, with an empty previous value; these are the stored values, not the ones passed to the
// controller.
void EscreverNovo(TContexto& C, const TTabelaSim& Tabela, const QString& Uuid, const QString& Autor)
{
    const QMap<QString, QString> valores = LerSeguidos(dm->conexao, Tabela, Uuid);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        C.livro.Escrever(Tabela, Uuid, it.key(), it.value(), QString(), Autor, C.passo);
}

QString CriarOrdem(TContexto& C, const QString& Tecnico, const QString& Autor)
{
    TOrdemServico ordem;
    ordem.EmpresaID = TFrota::kEmpresa;
    ordem.Tecnico_Uuid = Tecnico;
    ordem.Cliente_Uuid = C.sorteio.Um(C.frota.clientes());
    ordem.Descricao = C.Texto(Autor);
    ordem.Status = QStringLiteral("ABERTA");
    ordem.Created_by = TDispositivoController::GetDispositivoKey(TFrota::kEmpresa);
    Verificar(TOrdemServicoController::Salvar(ordem), "new order");
    const QString uuid = UuidPorDescricao(TabOrdens(), ordem.Descricao);
    EscreverNovo(C, TabOrdens(), uuid, Autor);
    C.livro.OrdemCriadaNoAparelho(uuid);
    return QStringLiteral("OS %1").arg(uuid);
}

// Draws one visible order and changes either its description, which is recorded with old and new
// values, or its client, which returns without writing to the livro. An empty result means the
// technician had no order to edit.
QString EditarOrdem(TContexto& C, const QString& Tecnico, const QString& Autor)
{
    const QString uuid = C.sorteio.UmOuNada(OrdensVisiveis(Tecnico));
    if (uuid.isEmpty())
        return {};
    TOrdemServico ordem;
    // The whole order is read first, so Salvar gets every other field as stored and changes only
    // the one drawn.
    Verificar(TOrdemServicoController::GetOrdemFromUUID(uuid, ordem), "reading an order");
    if (C.sorteio.Chance(70)) {
        const QString antes = ordem.Descricao;
        ordem.Descricao = C.Texto(Autor);
        Verificar(TOrdemServicoController::Salvar(ordem), "order edit");
        C.livro.Escrever(TabOrdens(), uuid, QStringLiteral("descricao"), ordem.Descricao, antes, Autor, C.passo);
        return QStringLiteral("OS %1 descricao").arg(uuid);
    }
    ordem.Cliente_Uuid = C.sorteio.Um(C.frota.clientes());
    Verificar(TOrdemServicoController::Salvar(ordem), "order edit");
    return QStringLiteral("OS %1 cliente %2").arg(uuid, ordem.Cliente_Uuid);
}

// Only ABERTA or EM_ANDAMENTO orders are drawn. Chance(25) cancels whatever the status; otherwise
// the order moves one step. No branch writes to the livro, so no author is taken.
QString MudarStatus(TContexto& C, const QString& Tecnico)
{
    const QString uuid = C.sorteio.UmOuNada(
        Chaves(dm->conexao, TabOrdens(),
               QStringLiteral("tecnico_uuid = :t AND COALESCE(excluida_local, 0) = 0 AND status IN ('ABERTA', "
                              "'EM_ANDAMENTO')"),
               {{QStringLiteral("t"), Tecnico}}));
    if (uuid.isEmpty())
        return {};
    const QString status = Coluna(dm->conexao, TabOrdens(), QStringLiteral("status"), uuid).toString();
    if (C.sorteio.Chance(25)) {
        Verificar(TOrdemServicoController::CancelarOrdem(uuid), "cancelling");
        return QStringLiteral("OS %1 CANCELADA").arg(uuid);
    }
    // An ABERTA order only starts here; to be concluded it must be drawn again on a later step,
    // once it is EM_ANDAMENTO.
    if (status == QLatin1String("ABERTA")) {
        Verificar(TOrdemServicoController::AtualizarStatus(uuid, QStringLiteral("EM_ANDAMENTO")), "starting");
        return QStringLiteral("OS %1 EM_ANDAMENTO").arg(uuid);
    }
    // Concluding takes both signatures first, as the signature screens collect them.
    Verificar(TOrdemServicoController::SalvarAssinaturaTecnico(uuid, C.Arquivo()), "technician's signature");
    // Appending bytes makes the client's file differ from the technician's, since C.Arquivo()
    // builds both from the same seed and step.
    Verificar(TOrdemServicoController::SalvarAssinaturaCliente(uuid, C.Arquivo() + "cli"), "client's signature");
    Verificar(TOrdemServicoController::AtualizarStatus(uuid, QStringLiteral("CONCLUIDA")), "concluding");
    return QStringLiteral("OS %1 CONCLUIDA").arg(uuid);
}

// Adds a line with a fixed product and type to a visible order. Quantity and value come from the
// step, so at step 12 they are 12.25 and 112.5.
QString CriarItem(TContexto& C, const QString& Tecnico, const QString& Autor)
{
    const QString ordem = C.sorteio.UmOuNada(OrdensVisiveis(Tecnico));
    if (ordem.isEmpty())
        return {};
    const QString descricao = C.Texto(Autor);
    Verificar(TItemServicoController::Inserir(ordem, QStringLiteral("{PS-1}"), QStringLiteral("produto"), descricao,
                                              C.Quantidade(), C.Valor()),
              "new item");
    const QString uuid = UuidPorDescricao(TabItens(), descricao);
    EscreverNovo(C, TabItens(), uuid, Autor);
    return QStringLiteral("item %1 da OS %2").arg(uuid, ordem);
}

QString EditarItem(TContexto& C, const QString& Tecnico, const QString& Autor)
{
    const QString uuid = C.sorteio.UmOuNada(FilhosVisiveis(TabItens(), Tecnico));
    if (uuid.isEmpty())
        return {};
    const QString ordem = Coluna(dm->conexao, TabItens(), QStringLiteral("ordem_uuid"), uuid).toString();
    QString prod, tipo, descricao;
    double quantidade = 0, valor = 0;
    Verificar(TItemServicoController::GetItem(ordem, uuid, prod, tipo, descricao, quantidade, valor),
              "reading an item");
    // The followed fields are read before the update, so the comparison below sees exactly what
    // the controller changed.
    const QMap<QString, QString> antes = LerSeguidos(dm->conexao, TabItens(), uuid);
    // One or two of the three fields, as the technician changes what the line needs.
    const int mudar = 1 + C.sorteio.Ate(6);
    if (mudar & 1)
        descricao = C.Texto(Autor);
    if (mudar & 2)
        quantidade = C.Quantidade();
    if (mudar & 4)
        valor = C.Valor();
    Verificar(TItemServicoController::Atualizar(uuid, prod, tipo, descricao, quantidade, valor), "item edit");
    const QMap<QString, QString> depois = LerSeguidos(dm->conexao, TabItens(), uuid);
    QStringList campos;
    // Only fields whose stored value differs are written to the livro and named in the result. A
    // drawn field that keeps its value is left out, and any other followed field the update
    // changed is included.
    for (auto it = depois.cbegin(); it != depois.cend(); ++it) {
        if (it.value() != antes.value(it.key())) {
            C.livro.Escrever(TabItens(), uuid, it.key(), it.value(), antes.value(it.key()), Autor, C.passo);
            campos << it.key();
        }
    }
    return QStringLiteral("item %1 %2").arg(uuid, campos.join(QLatin1Char(',')));
}

// Deletes one visible item or attachment through its controller and records the deletion with the
// fields seen just before it. The result is the bare uuid.
QString Excluir(TContexto& C, const TTabelaSim& Tabela, const QString& Tecnico, const QString& Autor)
{
    const QString uuid = C.sorteio.UmOuNada(FilhosVisiveis(Tabela, Tecnico));
    if (uuid.isEmpty())
        return {};
    const QMap<QString, QString> vistos = LerSeguidos(dm->conexao, Tabela, uuid);
    // The table is told apart by address, so this relies on TabItens() handing back one same
    // object on every call; any other table goes to the attachment controller.
    if (&Tabela == &TabItens())
        Verificar(TItemServicoController::RemoverItem(uuid), "item deletion");
    else
        Verificar(TOrdemServicoIAnexosController::Excluir(uuid), "attachment deletion");
    C.livro.Excluir(Tabela, uuid, vistos, Autor, C.passo);
    return uuid;
}

// Adds a photo attachment, with file bytes from C.Arquivo(), to a visible order and records its
// stored fields, as CriarItem does for items.
QString CriarAnexo(TContexto& C, const QString& Tecnico, const QString& Autor)
{
    const QString ordem = C.sorteio.UmOuNada(OrdensVisiveis(Tecnico));
    if (ordem.isEmpty())
        return {};
    const QString descricao = C.Texto(Autor);
    Verificar(TOrdemServicoIAnexosController::Inserir(ordem, QStringLiteral("foto"), descricao, C.Arquivo()),
              "new attachment");
    const QString uuid = UuidPorDescricao(TabAnexos(), descricao);
    EscreverNovo(C, TabAnexos(), uuid, Autor);
    return QStringLiteral("anexo %1 da OS %2").arg(uuid, ordem);
}

// The device has no client editor of its own; a change is written as one would write it: the row
// changed and marked to send.
QString EditarCliente(TContexto& C, const QString& Autor)
{
    const QString uuid = C.sorteio.Um(C.frota.clientes());
    // The previous Razao is read from the device's own file before the update, so the livro holds
    // the value this device last had.
    const QString antes = LerSeguidos(dm->conexao, TabClientes(), uuid).value(QStringLiteral("Razao"));
    const QString razao = C.Texto(Autor);
    dm->conexao.exec(QStringLiteral("UPDATE clientes SET Razao = :r, updated_on = CURRENT_TIMESTAMP, Indic_Sync = 0 "
                                    "WHERE cliente_uuid = :u"),
                     {{QStringLiteral("r"), razao}, {QStringLiteral("u"), uuid}});
    C.livro.Escrever(TabClientes(), uuid, QStringLiteral("Razao"), razao, antes, Autor, C.passo);
    return QStringLiteral("cliente %1").arg(uuid);
}

} // namespace

QString AplicarNoAparelho(TOperacao Op, TContexto& C, TAparelho& Aparelho, const QString& Tecnico)
{
    // Every operation below works through dm->conexao and the controllers, so the device must be
    // made current before any of them.
    C.frota.Usar(Aparelho);
    // The author names both device and technician: a device A1 working for technician T gives
    // A1/T, and the same technician on two devices writes as two authors.
    const QString autor = Aparelho.nome() + QLatin1Char('/') + Tecnico;
    switch (Op) {
    case TOperacao::CriarOrdem:
        return CriarOrdem(C, Tecnico, autor);
    case TOperacao::EditarOrdem:
        return EditarOrdem(C, Tecnico, autor);
    case TOperacao::Status:
        return MudarStatus(C, Tecnico);
    case TOperacao::CriarItem:
        return CriarItem(C, Tecnico, autor);
    case TOperacao::EditarItem:
        return EditarItem(C, Tecnico, autor);
    case TOperacao::ExcluirItem:
        return Excluir(C, TabItens(), Tecnico, autor);
    case TOperacao::CriarAnexo:
        return CriarAnexo(C, Tecnico, autor);
    case TOperacao::ExcluirAnexo:
        return Excluir(C, TabAnexos(), Tecnico, autor);
    case TOperacao::EditarClienteAparelho:
        return EditarCliente(C, autor);
    // Back-office operations land here and return empty, the same answer as when no record was
    // found.
    default:
        return {};
    }
}
