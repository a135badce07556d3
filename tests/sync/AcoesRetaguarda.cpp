// The back office's work: plain SQL on the central database, at any moment, on any field. Each
// change reads the row it replaces in the same transaction, so the record of who saw what is exact
// even while devices run.
#include "Contexto.h"

namespace {

const QString kAutor = QStringLiteral("retaguarda");

class TTransacao {
public:
    explicit TTransacao(TMySqlConnection& Conexao) : m_conexao(Conexao)
    {
        m_conexao.exec(QStringLiteral("START TRANSACTION"));
    }
    ~TTransacao()
    {
        if (!m_feita)
            m_conexao.exec(QStringLiteral("ROLLBACK"));
    }
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;
    void Confirmar()
    {
        m_conexao.exec(QStringLiteral("COMMIT"));
        m_feita = true;
    }

private:
    TMySqlConnection& m_conexao;
    bool m_feita = false;
};

QStringList OrdensAtivas(TContexto& C)
{
    return Chaves(C.frota.retaguarda(), TabOrdens(), QStringLiteral("empresa_id = :e AND excluida = 0"),
                  {{QStringLiteral("e"), TFrota::kEmpresa}});
}

QStringList FilhosDeOrdensAtivas(TContexto& C, const TTabelaSim& Tabela)
{
    return Chaves(C.frota.retaguarda(), Tabela,
                  QStringLiteral("ordem_uuid IN (SELECT ordem_uuid FROM ordem_servico WHERE empresa_id = :e AND "
                                 "excluida = 0)"),
                  {{QStringLiteral("e"), TFrota::kEmpresa}});
}

// The followed fields of the row, locked until the transaction ends.
QMap<QString, QString> Travar(TContexto& C, const TTabelaSim& Tabela, const QString& Uuid)
{
    C.frota.retaguarda().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :u FOR UPDATE").arg(Tabela.chave, Tabela.nome),
        {{QStringLiteral("u"), Uuid}});
    return LerSeguidos(C.frota.retaguarda(), Tabela, Uuid);
}

void Anotar(TContexto& C, const TTabelaSim& Tabela, const QString& Uuid, const QMap<QString, QString>& Antes)
{
    const QMap<QString, QString> depois = LerSeguidos(C.frota.retaguarda(), Tabela, Uuid);
    for (auto it = depois.cbegin(); it != depois.cend(); ++it) {
        if (it.value() != Antes.value(it.key()))
            C.livro.Escrever(Tabela, Uuid, it.key(), it.value(), Antes.value(it.key()), kAutor, C.passo);
    }
}

int ProximoNumero(TContexto& C, const TTabelaSim& Tabela, const QString& Ordem)
{
    return C.frota.retaguarda()
        .scalar(QStringLiteral("SELECT COALESCE(MAX(item), 0) + 1 FROM %1 WHERE ordem_uuid = :o").arg(Tabela.nome),
                {{QStringLiteral("o"), Ordem}})
        .toInt();
}

QString CriarOrdem(TContexto& C)
{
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
    const QStringList ordens = OrdensAtivas(C);
    if (ordens.isEmpty())
        return {};
    const QString uuid = C.sorteio.Um(ordens);
    TTransacao t(C.frota.retaguarda());
    const QMap<QString, QString> antes = Travar(C, TabOrdens(), uuid);
    QString campo;
    SqlParams params{{QStringLiteral("u"), uuid}};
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
    Anotar(C, TabOrdens(), uuid, antes);
    t.Confirmar();
    return QStringLiteral("OS %1 %2").arg(uuid, campo);
}

QString Reatribuir(TContexto& C)
{
    const QStringList ordens = OrdensAtivas(C);
    if (ordens.isEmpty())
        return {};
    const QString uuid = C.sorteio.Um(ordens);
    const QString atual = C.frota.retaguarda()
                              .scalar(QStringLiteral("SELECT tecnico_uuid FROM ordem_servico WHERE ordem_uuid = :u"),
                                      {{QStringLiteral("u"), uuid}})
                              .toString();
    QStringList outros = C.frota.tecnicos();
    outros.removeAll(atual);
    const QString novo = C.sorteio.Um(outros);
    C.frota.retaguarda().exec(QStringLiteral("UPDATE ordem_servico SET tecnico_uuid = :t WHERE ordem_uuid = :u"),
                              {{QStringLiteral("t"), novo}, {QStringLiteral("u"), uuid}});
    return QStringLiteral("OS %1 de %2 para %3").arg(uuid, atual, novo);
}

QString ExcluirOrdem(TContexto& C)
{
    const QStringList ordens = OrdensAtivas(C);
    if (ordens.isEmpty())
        return {};
    const QString uuid = C.sorteio.Um(ordens);
    TTransacao t(C.frota.retaguarda());
    const QMap<QString, QString> vistos = Travar(C, TabOrdens(), uuid);
    C.frota.retaguarda().exec(QStringLiteral("UPDATE ordem_servico SET excluida = 1 WHERE ordem_uuid = :u"),
                              {{QStringLiteral("u"), uuid}});
    t.Confirmar();
    C.livro.Excluir(TabOrdens(), uuid, vistos, kAutor, C.passo);
    return QStringLiteral("OS %1").arg(uuid);
}

QString CriarItem(TContexto& C)
{
    const QStringList ordens = OrdensAtivas(C);
    if (ordens.isEmpty())
        return {};
    const QString ordem = C.sorteio.Um(ordens);
    const QString uuid = QStringLiteral("{IT-S%1-P%2}").arg(C.semente).arg(C.passo);
    C.frota.retaguarda().exec(
        QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                       "descricao, valor_unitario, quantidade) VALUES (:n, :item, :ordem, '{PS-1}', 'produto', "
                       ":descricao, :valor, :quantidade)"),
        {{QStringLiteral("n"), ProximoNumero(C, TabItens(), ordem)},
         {QStringLiteral("item"), uuid},
         {QStringLiteral("ordem"), ordem},
         {QStringLiteral("descricao"), C.Texto(kAutor)},
         {QStringLiteral("valor"), C.Valor()},
         {QStringLiteral("quantidade"), C.Quantidade()}});
    Anotar(C, TabItens(), uuid, {});
    return QStringLiteral("item %1 da OS %2").arg(uuid, ordem);
}

QString CriarAnexo(TContexto& C)
{
    const QStringList ordens = OrdensAtivas(C);
    if (ordens.isEmpty())
        return {};
    const QString ordem = C.sorteio.Um(ordens);
    const QString uuid = QStringLiteral("{AN-S%1-P%2}").arg(C.semente).arg(C.passo);
    C.frota.retaguarda().exec(
        QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, "
                       "arquivo_anexo) VALUES (:n, :item, :ordem, 'foto', :descricao, :arquivo)"),
        {{QStringLiteral("n"), ProximoNumero(C, TabAnexos(), ordem)},
         {QStringLiteral("item"), uuid},
         {QStringLiteral("ordem"), ordem},
         {QStringLiteral("descricao"), C.Texto(kAutor)},
         {QStringLiteral("arquivo"), C.Arquivo()}});
    Anotar(C, TabAnexos(), uuid, {});
    return QStringLiteral("anexo %1 da OS %2").arg(uuid, ordem);
}

// One or two followed fields of an item or attachment of an order still in use.
QString EditarFilho(TContexto& C, const TTabelaSim& Tabela)
{
    const QStringList uuids = FilhosDeOrdensAtivas(C, Tabela);
    if (uuids.isEmpty())
        return {};
    const QString uuid = C.sorteio.Um(uuids);
    TTransacao t(C.frota.retaguarda());
    const QMap<QString, QString> antes = Travar(C, Tabela, uuid);
    if (antes.isEmpty())
        return {};
    QStringList sets;
    SqlParams params{{QStringLiteral("u"), uuid}};
    for (const QString& campo : Tabela.seguidos) {
        if (!C.sorteio.Chance(50) && !(sets.isEmpty() && campo == Tabela.seguidos.last()))
            continue;
        sets << QStringLiteral("%1 = :%1").arg(campo);
        if (campo == QLatin1String("descricao"))
            params.set(campo, C.Texto(kAutor));
        else if (campo == QLatin1String("quantidade"))
            params.set(campo, C.Quantidade());
        else if (campo == QLatin1String("valor_unitario"))
            params.set(campo, C.Valor());
        else
            params.set(campo, C.Arquivo());
    }
    C.frota.retaguarda().exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :u")
                                  .arg(Tabela.nome, sets.join(QStringLiteral(", ")), Tabela.chave),
                              params);
    Anotar(C, Tabela, uuid, antes);
    t.Confirmar();
    return QStringLiteral("%1 %2").arg(uuid, sets.join(QLatin1Char(' ')));
}

QString ExcluirFilho(TContexto& C, const TTabelaSim& Tabela)
{
    const QStringList uuids = FilhosDeOrdensAtivas(C, Tabela);
    if (uuids.isEmpty())
        return {};
    const QString uuid = C.sorteio.Um(uuids);
    TTransacao t(C.frota.retaguarda());
    const QMap<QString, QString> vistos = Travar(C, Tabela, uuid);
    C.frota.retaguarda().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :u").arg(Tabela.nome, Tabela.chave),
                              {{QStringLiteral("u"), uuid}});
    t.Confirmar();
    C.livro.Excluir(Tabela, uuid, vistos, kAutor, C.passo);
    return uuid;
}

QString EditarCliente(TContexto& C)
{
    const QString uuid = C.sorteio.Um(C.frota.clientes());
    TTransacao t(C.frota.retaguarda());
    const QMap<QString, QString> antes = Travar(C, TabClientes(), uuid);
    C.frota.retaguarda().exec(QStringLiteral("UPDATE clientes SET Razao = :r WHERE cliente_uuid = :u"),
                              {{QStringLiteral("r"), C.Texto(kAutor)}, {QStringLiteral("u"), uuid}});
    Anotar(C, TabClientes(), uuid, antes);
    t.Confirmar();
    return QStringLiteral("cliente %1").arg(uuid);
}

} // namespace

QString AplicarNaRetaguarda(TOperacao Op, TContexto& C)
{
    switch (Op) {
    case TOperacao::RetCriarOrdem:
        return CriarOrdem(C);
    case TOperacao::RetEditarOrdem:
        return EditarOrdem(C);
    case TOperacao::Reatribuir:
        return Reatribuir(C);
    case TOperacao::RetExcluirOrdem:
        return ExcluirOrdem(C);
    case TOperacao::RetCriarItem:
        return CriarItem(C);
    case TOperacao::RetEditarItem:
        return EditarFilho(C, TabItens());
    case TOperacao::RetExcluirItem:
        return ExcluirFilho(C, TabItens());
    case TOperacao::RetCriarAnexo:
        return CriarAnexo(C);
    case TOperacao::RetEditarAnexo:
        return EditarFilho(C, TabAnexos());
    case TOperacao::RetExcluirAnexo:
        return ExcluirFilho(C, TabAnexos());
    case TOperacao::RetEditarCliente:
        return EditarCliente(C);
    default:
        return {};
    }
}
