/*
 * Checks the end state of a simulated day against snapshots of the server and of each device,
 * appending each broken rule as one "rule: detail" line. For each device in fleet order it
 * compares orders, items, attachments and clients and reports pending work. Then it checks that
 * recorded deletions stayed deleted on all sides, that server numbers are valid and unique and
 * that orders created on devices reached the server. Last, it checks that each version the book
 * still holds as live either stands on the server or is kept in the table's _historico table.
 */
#include "Oraculo.h"

#include "../views/EstadoSincronizado.h"
#include "Retrato.h"

#include <QSet>

namespace {

QSet<QString> Conjunto(const QStringList& Lista)
{
    return {Lista.cbegin(), Lista.cend()};
}

QSet<QString> Chaves(const TRetrato::TLinhas& Linhas)
{
    return Conjunto(Linhas.keys());
}

// value() yields an empty string for a missing field, so a field absent on one side and empty on
// the other counts as equal.
void CompararCampos(QStringList& V, const QString& Onde, const QString& Uuid, const TRetrato::TCampos& Servidor,
                    const TRetrato::TCampos& Aparelho, const QStringList& Campos)
{
    for (const QString& c : Campos) {
        if (Servidor.value(c) != Aparelho.value(c))
            V << QStringLiteral("campos: %1 %2.%3 = '%4', no servidor '%5'")
                     .arg(Onde, Uuid, c, Aparelho.value(c), Servidor.value(c));
    }
}

// Items or attachments of the orders both sides hold: the same records, with the same fields.
// Deleted ones are the resurrection check's.
void CompararFilhos(QStringList& V, const QString& Onde, const QString& Nome, const TRetrato::TLinhas& Servidor,
                    const TRetrato::TLinhas& Aparelho, const QSet<QString>& Ordens, const QStringList& Excluidos,
                    const QStringList& Campos)
{
    // Keeps the children that belong to an order both sides show and that the book does not list
    // as deleted.
    const auto daqui = [&](const TRetrato::TLinhas& Linhas) {
        QSet<QString> uuids;
        for (auto it = Linhas.cbegin(); it != Linhas.cend(); ++it) {
            if (Ordens.contains(it->value(QStringLiteral("ordem_uuid"))) && !Excluidos.contains(it.key()))
                uuids << it.key();
        }
        return uuids;
    };
    const QSet<QString> s = daqui(Servidor);
    const QSet<QString> a = daqui(Aparelho);
    for (const QString& u : s - a)
        V << QStringLiteral("conteudo: %1 não tem o %2 %3 da OS %4")
                 .arg(Onde, Nome, u, Servidor.value(u).value(QStringLiteral("ordem_uuid")));
    for (const QString& u : a - s)
        V << QStringLiteral("conteudo: %1 tem o %2 %3 que o servidor não tem").arg(Onde, Nome, u);
    // Only children held on both sides get a field-by-field comparison.
    for (const QString& u : s& a)
        CompararCampos(V, Onde, u, Servidor.value(u), Aparelho.value(u), Campos);
}

// Expected orders are the server's rows with fora "0" whose technician uses this device.
void ConferirAparelho(QStringList& V, TAparelho& A, const TRetrato& S, const TRetrato& D, const TLivro& Livro)
{
    const QString onde = A.nome();
    QSet<QString> esperadas;
    for (auto it = S.ordens.cbegin(); it != S.ordens.cend(); ++it) {
        if (it->value(QStringLiteral("fora")) == QLatin1String("0") &&
            A.tecnicos.contains(it->value(QStringLiteral("tecnico_uuid"))))
            esperadas << it.key();
    }
    QSet<QString> mostradas;
    QSet<QString> numeros;
    for (auto it = D.ordens.cbegin(); it != D.ordens.cend(); ++it) {
        // Device rows whose fora is not "0" are skipped entirely, including for numbering.
        if (it->value(QStringLiteral("fora")) != QLatin1String("0"))
            continue;
        mostradas << it.key();
        const QString id = it->value(QStringLiteral("id"));
        // An empty or non-numeric id turns into 0 by toInt and counts as having no number. A
        // repeated number is reported once for each extra order that carries it.
        if (id.toInt() <= 0)
            V << QStringLiteral("numeracao: %1 mostra a OS %2 sem número").arg(onde, it.key());
        else if (numeros.contains(id))
            V << QStringLiteral("numeracao: %1 mostra duas OS com o número %2").arg(onde, id);
        numeros << id;
    }
    for (const QString& u : esperadas - mostradas)
        V << QStringLiteral("conteudo: %1 não tem a OS %2 do técnico %3")
                 .arg(onde, u, S.ordens.value(u).value(QStringLiteral("tecnico_uuid")));
    // An order shown but not expected is unknown to the server, set aside there, or now assigned
    // to another technician.
    for (const QString& u : mostradas - esperadas) {
        if (!S.ordens.contains(u))
            V << QStringLiteral("conteudo: %1 mostra a OS %2 que o servidor não tem").arg(onde, u);
        else if (S.ordens.value(u).value(QStringLiteral("fora")) != QLatin1String("0"))
            V << QStringLiteral("ressurreicao: %1 ainda mostra a OS %2, excluída pela retaguarda (%3)")
                     .arg(onde, u, Livro.Exclusao(TabOrdens(), u));
        else
            V << QStringLiteral("conteudo: %1 ainda mostra a OS %2, agora do técnico %3")
                     .arg(onde, u, S.ordens.value(u).value(QStringLiteral("tecnico_uuid")));
    }
    const QSet<QString> ambas = esperadas & mostradas;
    for (const QString& u : ambas)
        CompararCampos(V, onde, u, S.ordens.value(u), D.ordens.value(u), CamposComparados(&TRetrato::ordens));
    CompararFilhos(V, onde, QStringLiteral("item"), S.itens, D.itens, ambas, Livro.Excluidos(TabItens()),
                   CamposComparados(&TRetrato::itens));
    CompararFilhos(V, onde, QStringLiteral("anexo"), S.anexos, D.anexos, ambas, Livro.Excluidos(TabAnexos()),
                   CamposComparados(&TRetrato::anexos));

    // Clients are not filtered by technician: each device must hold every server client.
    for (const QString& u : Chaves(S.clientes) - Chaves(D.clientes))
        V << QStringLiteral("conteudo: %1 não tem o cliente %2").arg(onde, u);
    for (const QString& u : Chaves(D.clientes) - Chaves(S.clientes))
        V << QStringLiteral("conteudo: %1 tem o cliente %2 que o servidor não tem").arg(onde, u);
    for (const QString& u : Chaves(S.clientes) & Chaves(D.clientes))
        CompararCampos(V, onde, u, S.clientes.value(u), D.clientes.value(u), CamposComparados(&TRetrato::clientes));
}

// Relies on Aparelhos[i] being the snapshot of Frota.aparelhos()[i], the order Conferir builds it
// in.
void ConferirExclusoes(QStringList& V, TFrota& Frota, const TRetrato& S, const QList<TRetrato>& Aparelhos,
                       const TLivro& Livro)
{
    const auto conferir = [&](const TTabelaSim& Tabela, const TRetrato::TLinhas TRetrato::*Parte, const QString& Nome) {
        for (const QString& u : Livro.Excluidos(Tabela)) {
            const QString quem = Livro.Exclusao(Tabela, u);
            if ((S.*Parte).contains(u))
                V << QStringLiteral("ressurreicao: o servidor tem o %1 %2, excluído por %3").arg(Nome, u, quem);
            for (size_t i = 0; i < Frota.aparelhos().size(); ++i) {
                if ((Aparelhos.at(int(i)).*Parte).contains(u))
                    V << QStringLiteral("ressurreicao: %1 tem o %2 %3, excluído por %4")
                             .arg(Frota.aparelhos()[i]->nome(), Nome, u, quem);
            }
        }
    };
    conferir(TabItens(), &TRetrato::itens, QStringLiteral("item"));
    conferir(TabAnexos(), &TRetrato::anexos, QStringLiteral("anexo"));
    for (const QString& u : Livro.Excluidos(TabOrdens())) {
        // A deleted order must remain on the server with fora "1". A missing row gives an empty
        // value, which is not "1", so it is reported too.
        if (S.ordens.value(u).value(QStringLiteral("fora")) != QLatin1String("1"))
            V << QStringLiteral("ressurreicao: a OS %1, excluída pela retaguarda, voltou a valer no servidor").arg(u);
    }
}

void ConferirNumeros(QStringList& V, const TRetrato& S, const TLivro& Livro)
{
    QSet<QString> numeros;
    for (auto it = S.ordens.cbegin(); it != S.ordens.cend(); ++it) {
        const QString id = it->value(QStringLiteral("id"));
        // With ids 1, 2, 2 the second order numbered 2 is reported; an id of 0 is reported as
        // well.
        if (id.toInt() <= 0 || numeros.contains(id))
            V << QStringLiteral("numeracao: a OS %1 tem no servidor o número %2, inválido ou repetido")
                     .arg(it.key(), id);
        numeros << id;
    }
    for (const QString& u : Livro.OrdensDosAparelhos()) {
        if (!S.ordens.contains(u))
            V << QStringLiteral("numeracao: a OS %1, criada num aparelho, nunca chegou ao servidor").arg(u);
    }
}

// Why the server's history of the table keeps that value of the field for the record ("substituida",
// "excluida", "reatribuida"), or empty when it does not keep it. A reason other than a replacement
// comes first: it tells the version was set aside on purpose, not lost to a clash.
QString MotivoNoHistorico(TMySqlConnection& Servidor, const TTabelaSim& Tabela, const QString& Uuid,
                          const QString& Campo, const QString& Valor)
{
    const QString historico = Tabela.nome + QStringLiteral("_historico");
    // When the history table has no column with the field's name, the value counts as not kept.
    const bool existe =
        Servidor
            .scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE "
                                   "table_schema = DATABASE() AND table_name = :t AND column_name = :c"),
                    {{QStringLiteral("t"), historico}, {QStringLiteral("c"), Campo}})
            .toInt() > 0;
    if (!existe)
        return {};
    QString comparar = QStringLiteral("%1 = :v").arg(Campo);
    // Numeric fields match when rounded to 4 decimals; for attachments the MD5 of the stored
    // column is compared with Valor.
    if (Campo == QLatin1String("quantidade") || Campo == QLatin1String("valor_unitario"))
        comparar = QStringLiteral("ROUND(%1, 4) = ROUND(:v, 4)").arg(Campo);
    else if (Campo == QLatin1String("arquivo_anexo"))
        comparar = QStringLiteral("MD5(%1) = :v").arg(Campo);
    // ORDER BY motivo = 'substituida' puts false (0) first, so any other reason wins over a plain
    // replacement.
    return Servidor
        .scalar(QStringLiteral("SELECT motivo FROM %1 WHERE %2 = :u AND %3 ORDER BY motivo = 'substituida' LIMIT 1")
                    .arg(historico, Tabela.chave, comparar),
                {{QStringLiteral("u"), Uuid}, {QStringLiteral("v"), Valor}})
        .toString();
}

void ConferirVersoes(QStringList& V, TFrota& Frota, const TRetrato& S, const TLivro& Livro)
{
    const auto linha = [&](const TTabelaSim& Tabela, const QString& Uuid) -> const TRetrato::TCampos* {
        // The table is chosen by the address of its static description; any table that is not
        // orders, items or attachments reads the clients.
        const TRetrato::TLinhas& linhas = &Tabela == &TabOrdens()   ? S.ordens
                                          : &Tabela == &TabItens()  ? S.itens
                                          : &Tabela == &TabAnexos() ? S.anexos
                                                                    : S.clientes;
        const auto it = linhas.constFind(Uuid);
        return it == linhas.cend() ? nullptr : &*it;
    };
    for (const TLivro::TCampo& c : Livro.Campos()) {
        QList<TVersao> vivas;
        for (const TVersao& v : c.versoes) {
            if (v.viva)
                vivas << v;
        }
        const TRetrato::TCampos* atual = linha(*c.tabela, c.uuid);
        // A record deleted, or an item or attachment of an order deleted: the deletion wins, and
        // every version no one saw is kept in the history.
        bool excluido = !Livro.Exclusao(*c.tabela, c.uuid).isEmpty();
        // Only items and attachments have ordem_uuid: they count as deleted when their order is
        // set aside on the server.
        if (atual && atual->contains(QStringLiteral("ordem_uuid"))) {
            const TRetrato::TCampos* ordem = linha(TabOrdens(), atual->value(QStringLiteral("ordem_uuid")));
            excluido = excluido || (ordem && ordem->value(QStringLiteral("fora")) != QLatin1String("0"));
        }
        const QString final = atual ? atual->value(c.campo) : QString();
        for (const TVersao& v : vivas) {
            // A live version equal to the server's value stands. When the record is gone, nothing
            // is skipped here.
            if (atual && v.valor == final)
                continue;
            const QString versao =
                QStringLiteral("%1.%2 = '%3' (%4, passo %5)").arg(c.uuid, c.campo, v.valor, v.autor).arg(v.passo);
            // For a table without history, such as clients, rival live versions of a record that
            // was not deleted need not all survive. If devices wrote A and B and B stands, A is
            // let go.
            if (!c.tabela->guardaVersoes && vivas.size() > 1 && !excluido)
                continue;
            const QString motivo = MotivoNoHistorico(Frota.retaguarda(), *c.tabela, c.uuid, c.campo, v.valor);
            // A live version neither standing nor in the history is a lost change.
            if (motivo.isEmpty())
                V << QStringLiteral("historico: perdida a versão %1; no servidor ficou '%2'").arg(versao, final);
            else if (vivas.size() == 1 && !excluido && motivo == QLatin1String("substituida"))
                V << QStringLiteral("mesclagem: a versão %1 foi para o histórico sem conflito no campo; no "
                                    "servidor ficou '%2'")
                         .arg(versao, final);
        }
    }
}

} // namespace

// Empty only when the device has nothing to send and no set-aside rows; otherwise each set-aside
// row is listed as "tabela uuid direcao (motivo)".
QString Pendencias(TAparelho& Aparelho)
{
    TDbConnection& local = Aparelho.modulo->conexao;
    const int porEnviar = PendentesNoAparelho(local);
    const int deLado = local.scalar(QStringLiteral("SELECT COUNT(*) FROM sinc_pendencias")).toInt();
    if (porEnviar == 0 && deLado == 0)
        return {};
    QStringList deixados;
    const TMemTable linhas =
        local.query(QStringLiteral("SELECT tabela, registro_uuid, direcao, motivo FROM sinc_pendencias"));
    for (int i = 0; i < linhas.rowCount(); ++i)
        deixados << QStringLiteral("%1 %2 %3 (%4)")
                        .arg(linhas.value(i, 0).toString(), linhas.value(i, 1).toString(),
                             linhas.value(i, 2).toString(), linhas.value(i, 3).toString());
    return QStringLiteral("%1 por enviar, %2 deixados de lado %3")
        .arg(porEnviar)
        .arg(deLado)
        .arg(deixados.join(QStringLiteral("; ")));
}

QStringList Conferir(TFrota& Frota, const TLivro& Livro)
{
    QStringList v;
    const TRetrato servidor = RetratoServidor(Frota.retaguarda(), TFrota::kEmpresa);
    QList<TRetrato> aparelhos;
    for (const auto& a : Frota.aparelhos()) {
        // The snapshot is appended before the check, so last() is this device's and the list stays
        // in fleet order for ConferirExclusoes.
        aparelhos << RetratoAparelho(a->modulo->conexao);
        ConferirAparelho(v, *a, servidor, aparelhos.last(), Livro);
        const QString pendente = Pendencias(*a);
        if (!pendente.isEmpty())
            v << QStringLiteral("pendente: %1: %2").arg(a->nome(), pendente);
    }
    ConferirExclusoes(v, Frota, servidor, aparelhos, Livro);
    ConferirNumeros(v, servidor, Livro);
    ConferirVersoes(v, Frota, servidor, Livro);
    return v;
}
