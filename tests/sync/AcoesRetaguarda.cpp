// The back office's work: plain SQL on the central database, at any moment, on any field. Each
// change reads the row it replaces in the same transaction, so the record of who saw what is exact
// even while devices run.
#include "Contexto.h"

namespace {

// Author of every back-office change in the livro, and the author part of every text the back
// office writes.
const QString kAutor = QStringLiteral("retaguarda");

// Draws span every technician of the company; only orders with excluida = 0 count as in use.
QStringList OrdensAtivas(TContexto& C)
{
    return Chaves(C.frota.retaguarda(), TabOrdens(), QStringLiteral("empresa_id = :e AND excluida = 0"),
                  {{QStringLiteral("e"), TFrota::kEmpresa}});
}

// Items or attachments reached through such orders, so a child of an order marked excluida is
// never drawn.
QStringList FilhosDeOrdensAtivas(TContexto& C, const TTabelaSim& Tabela)
{
    return Chaves(C.frota.retaguarda(), Tabela,
                  QStringLiteral("ordem_uuid IN (SELECT ordem_uuid FROM ordem_servico WHERE empresa_id = :e AND "
                                 "excluida = 0)"),
                  {{QStringLiteral("e"), TFrota::kEmpresa}});
}

// One record drawn from Uuids and locked in a transaction of its own, with its followed fields as
// the back office saw them before changing it. When there is none to draw, uuid is empty.
class TEdicao {
public:
    // When a uuid is drawn, the transaction starts and the row is locked with FOR UPDATE before
    // antes is read, so no other connection can change it between that read and the update. With
    // none drawn, no transaction opens and antes stays empty.
    TEdicao(TContexto& C, const TTabelaSim& Tabela, const QStringList& Uuids)
        : uuid(C.sorteio.UmOuNada(Uuids)), m_conexao(C.frota.retaguarda())
    {
        if (uuid.isEmpty())
            return;
        m_conexao.exec(QStringLiteral("START TRANSACTION"));
        m_aberta = true;
        m_conexao.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :u FOR UPDATE").arg(Tabela.chave, Tabela.nome),
                        {{QStringLiteral("u"), uuid}});
        antes = LerSeguidos(m_conexao, Tabela, uuid);
    }
    // Leaving without Confirmar, by an early return or an exception, rolls the open transaction
    // back.
    ~TEdicao()
    {
        if (m_aberta)
            m_conexao.exec(QStringLiteral("ROLLBACK"));
    }
    // A copy would end the same transaction a second time from its own destructor.
    TEdicao(const TEdicao&) = delete;
    TEdicao& operator=(const TEdicao&) = delete;
    // Must come after the last read that belongs to the change; clearing m_aberta keeps the
    // destructor from rolling back.
    void Confirmar()
    {
        m_conexao.exec(QStringLiteral("COMMIT"));
        m_aberta = false;
    }

    const QString uuid;
    QMap<QString, QString> antes;

private:
    // The update and Anotar's reads fall inside this transaction only because C.frota.retaguarda()
    // returns this same connection.
    TMySqlConnection& m_conexao;
    bool m_aberta = false;
};

// Records each followed field whose value now differs from Antes, with the old value. With an
// empty Antes, as for a new row, every field holding a non-empty value is recorded with an empty
// previous one.
void Anotar(TContexto& C, const TTabelaSim& Tabela, const QString& Uuid, const QMap<QString, QString>& Antes)
{
    const QMap<QString, QString> depois = LerSeguidos(C.frota.retaguarda(), Tabela, Uuid);
    for (auto it = depois.cbegin(); it != depois.cend(); ++it) {
        if (it.value() != Antes.value(it.key()))
            C.livro.Escrever(Tabela, Uuid, it.key(), it.value(), Antes.value(it.key()), kAutor, C.passo);
    }
}

// The COALESCE makes an order with no rows start at 1, and an order holding items 1, 2 and 5 gets
// 6. The read runs outside any transaction.
int ProximoNumero(TContexto& C, const TTabelaSim& Tabela, const QString& Ordem)
{
    return C.frota.retaguarda()
        .scalar(QStringLiteral("SELECT COALESCE(MAX(item), 0) + 1 FROM %1 WHERE ordem_uuid = :o").arg(Tabela.nome),
                {{QStringLiteral("o"), Ordem}})
        .toInt();
}

QString CriarOrdem(TContexto& C)
{
    // The uuid carries seed and step, so seed 7 at step 40 gives {OS-S7-P40}. The id comes from
    // fn_proximo_sequencial in the database, and the technician is drawn from the whole fleet.
    const QString uuid = QStringLiteral("{OS-S%1-P%2}").arg(C.semente).arg(C.passo);
    C.frota.retaguarda().exec(
        QStringLiteral("INSERT INTO ordem_servico (empresa_id, id, ordem_uuid, cliente_uuid, tecnico_uuid, status, "
                       "descricao, created_by) VALUES (:emp, fn_proximo_sequencial(:emp, 'ordem_servico'), :uuid, "
                       ":cliente, :tec, 'ABERTA', :descricao, 'retaguarda')"),
        {{QStringLiteral("emp"), TFrota::kEmpresa},
         {QStringLiteral("uuid"), uuid},
         {QStringLiteral("cliente"), C.sorteio.Um(C.frota.clientes())},
         {QStringLiteral("tec"), C.sorteio.Um(C.frota.tecnicos())},
         {QStringLiteral("descricao"), C.Texto(kAutor)}});
    Anotar(C, TabOrdens(), uuid, {});
    return QStringLiteral("OS %1").arg(uuid);
}

QString EditarOrdem(TContexto& C)
{
    TEdicao e(C, TabOrdens(), OrdensAtivas(C));
    if (e.uuid.isEmpty())
        return {};
    QString campo;
    SqlParams params{{QStringLiteral("u"), e.uuid}};
    // The draw picks descricao, status, or cliente_uuid for any other value. The status is drawn
    // from all four whatever the current one, so an order can be concluded or cancelled directly.
    switch (C.sorteio.Ate(3)) {
    case 0:
        campo = QStringLiteral("descricao");
        params.set(QStringLiteral("v"), C.Texto(kAutor));
        break;
    case 1:
        campo = QStringLiteral("status");
        params.set(QStringLiteral("v"), C.sorteio.Um(QStringList{"ABERTA", "EM_ANDAMENTO", "CONCLUIDA", "CANCELADA"}));
        break;
    default:
        campo = QStringLiteral("cliente_uuid");
        params.set(QStringLiteral("v"), C.sorteio.Um(C.frota.clientes()));
    }
    C.frota.retaguarda().exec(QStringLiteral("UPDATE ordem_servico SET %1 = :v WHERE ordem_uuid = :u").arg(campo),
                              params);
    // Anotar reads before Confirmar on the same connection, so it sees this uncommitted update of
    // the locked row.
    Anotar(C, TabOrdens(), e.uuid, e.antes);
    e.Confirmar();
    return QStringLiteral("OS %1 %2").arg(e.uuid, campo);
}

// Moves a drawn order to a technician other than its current one, without a transaction or a livro
// entry.
QString Reatribuir(TContexto& C)
{
    const QString uuid = C.sorteio.UmOuNada(OrdensAtivas(C));
    if (uuid.isEmpty())
        return {};
    const QString atual = Coluna(C.frota.retaguarda(), TabOrdens(), QStringLiteral("tecnico_uuid"), uuid).toString();
    QStringList outros = C.frota.tecnicos();
    outros.removeAll(atual);
    const QString novo = C.sorteio.Um(outros);
    C.frota.retaguarda().exec(QStringLiteral("UPDATE ordem_servico SET tecnico_uuid = :t WHERE ordem_uuid = :u"),
                              {{QStringLiteral("t"), novo}, {QStringLiteral("u"), uuid}});
    return QStringLiteral("OS %1 de %2 para %3").arg(uuid, atual, novo);
}

// Apagar (fixed SQL with :u) deletes the record drawn from Uuids.
QString Excluir(TContexto& C, const TTabelaSim& Tabela, const QStringList& Uuids, const QString& Apagar)
{
    TEdicao e(C, Tabela, Uuids);
    if (e.uuid.isEmpty())
        return {};
    C.frota.retaguarda().exec(Apagar, {{QStringLiteral("u"), e.uuid}});
    e.Confirmar();
    C.livro.Excluir(Tabela, e.uuid, e.antes, kAutor, C.passo);
    return e.uuid;
}

// A new item or attachment of an order still in use, numbered after the order's last.
QString CriarFilho(TContexto& C, const TTabelaSim& Tabela)
{
    const QString ordem = C.sorteio.UmOuNada(OrdensAtivas(C));
    if (ordem.isEmpty())
        return {};
    // Tables are told apart by address, and the uuid prefix follows from that: at seed 7, step 40
    // an item is {IT-S7-P40} and an attachment is {AN-S7-P40}.
    const bool item = &Tabela == &TabItens();
    const QString uuid = QStringLiteral("{%1-S%2-P%3}")
                             .arg(item ? QStringLiteral("IT") : QStringLiteral("AN"))
                             .arg(C.semente)
                             .arg(C.passo);
    SqlParams params{{QStringLiteral("n"), ProximoNumero(C, Tabela, ordem)},
                     {QStringLiteral("uuid"), uuid},
                     {QStringLiteral("ordem"), ordem},
                     {QStringLiteral("descricao"), C.Texto(kAutor)}};
    if (item) {
        params.set(QStringLiteral("valor"), C.Valor());
        params.set(QStringLiteral("quantidade"), C.Quantidade());
    } else {
        params.set(QStringLiteral("arquivo"), C.Arquivo());
    }
    C.frota.retaguarda().exec(
        item ? QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                              "descricao, valor_unitario, quantidade) VALUES (:n, :uuid, :ordem, '{PS-1}', "
                              "'produto', :descricao, :valor, :quantidade)")
             : QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, "
                              "arquivo_anexo) VALUES (:n, :uuid, :ordem, 'foto', :descricao, :arquivo)"),
        params);
    Anotar(C, Tabela, uuid, {});
    return QStringLiteral("%1 da OS %2").arg(uuid, ordem);
}

// One or two followed fields of an item or attachment of an order still in use.
QString EditarFilho(TContexto& C, const TTabelaSim& Tabela)
{
    TEdicao e(C, Tabela, FilhosDeOrdensAtivas(C, Tabela));
    // An empty antes means there is nothing to change; the destructor then ends any open
    // transaction.
    if (e.antes.isEmpty())
        return {};
    QStringList sets;
    SqlParams params{{QStringLiteral("u"), e.uuid}};
    for (const QString& campo : Tabela.seguidos) {
        // Chance(50) is drawn for every field, the last one included. The last field is taken
        // anyway when none came before, so with three fields and the first two draws failing, only
        // the third changes.
        if (!C.sorteio.Chance(50) && !(sets.isEmpty() && campo == Tabela.seguidos.last()))
            continue;
        sets << QStringLiteral("%1 = :%1").arg(campo);
        // Any followed field other than these three is given file bytes.
        if (campo == QLatin1String("descricao"))
            params.set(campo, C.Texto(kAutor));
        else if (campo == QLatin1String("quantidade"))
            params.set(campo, C.Quantidade());
        else if (campo == QLatin1String("valor_unitario"))
            params.set(campo, C.Valor());
        else
            params.set(campo, C.Arquivo());
    }
    // Each set binds a parameter named after its column, such as descricao = :descricao, so
    // several fields change in one statement.
    C.frota.retaguarda().exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :u")
                                  .arg(Tabela.nome, sets.join(QStringLiteral(", ")), Tabela.chave),
                              params);
    Anotar(C, Tabela, e.uuid, e.antes);
    e.Confirmar();
    return QStringLiteral("%1 %2").arg(e.uuid, sets.join(QLatin1Char(' ')));
}

// Orders the back office only marks deleted; items and attachments it deletes.
QString ExcluirFilho(TContexto& C, const TTabelaSim& Tabela)
{
    return Excluir(C, Tabela, FilhosDeOrdensAtivas(C, Tabela),
                   QStringLiteral("DELETE FROM %1 WHERE %2 = :u").arg(Tabela.nome, Tabela.chave));
}

QString EditarCliente(TContexto& C)
{
    TEdicao e(C, TabClientes(), C.frota.clientes());
    // Only Razao changes, with no updated_on or Indic_Sync, unlike the edit made on a device.
    C.frota.retaguarda().exec(QStringLiteral("UPDATE clientes SET Razao = :r WHERE cliente_uuid = :u"),
                              {{QStringLiteral("r"), C.Texto(kAutor)}, {QStringLiteral("u"), e.uuid}});
    Anotar(C, TabClientes(), e.uuid, e.antes);
    e.Confirmar();
    return QStringLiteral("cliente %1").arg(e.uuid);
}

} // namespace

QString AplicarNaRetaguarda(TOperacao Op, TContexto& Contexto)
{
    using TAcao = QString (*)(TContexto&);
    // The map is built once, and captureless lambdas convert to the function pointer type. An
    // operation missing from the map, such as any device operation, gets a null pointer from
    // value() and an empty result.
    static const QMap<TOperacao, TAcao> acoes = {
        {TOperacao::RetCriarOrdem, &CriarOrdem},
        {TOperacao::RetEditarOrdem, &EditarOrdem},
        {TOperacao::Reatribuir, &Reatribuir},
        {TOperacao::RetExcluirOrdem,
         [](TContexto& C) {
             // Orders are only marked excluida, so OrdensAtivas and FilhosDeOrdensAtivas leave
             // them and their children out of later draws while the rows remain.
             return Excluir(C, TabOrdens(), OrdensAtivas(C),
                            QStringLiteral("UPDATE ordem_servico SET excluida = 1 WHERE ordem_uuid = :u"));
         }},
        {TOperacao::RetCriarItem, [](TContexto& C) { return CriarFilho(C, TabItens()); }},
        {TOperacao::RetEditarItem, [](TContexto& C) { return EditarFilho(C, TabItens()); }},
        {TOperacao::RetExcluirItem, [](TContexto& C) { return ExcluirFilho(C, TabItens()); }},
        {TOperacao::RetCriarAnexo, [](TContexto& C) { return CriarFilho(C, TabAnexos()); }},
        {TOperacao::RetEditarAnexo, [](TContexto& C) { return EditarFilho(C, TabAnexos()); }},
        {TOperacao::RetExcluirAnexo, [](TContexto& C) { return ExcluirFilho(C, TabAnexos()); }},
        {TOperacao::RetEditarCliente, &EditarCliente},
    };
    const TAcao acao = acoes.value(Op);
    return acao ? acao(Contexto) : QString();
}
