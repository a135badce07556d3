/*
 * Sends the technician's unsent order items to the server and confirms them locally. Enviar reads
 * the pending rows and first has LevarOrdensAoServidor create any missing orders on the server.
 * Each item then takes one of three routes: an item whose order was refused is set aside, a new
 * item joins a batch for one multi-row insert (EnviarNovos), and a changed item goes alone against
 * the server's version (EnviarUm). One TIsolamentoSinc is shared by every route, and its Concluir
 * runs only when the whole loop finishes without raising.
 */
#include "sync/EnvioItens.h"

#include "db/RegistroRecusado.h"
#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "models/OrdemServicoModel.h"
#include "models/PendenciasSincModel.h"
#include "sync/AlteracoesLocais.h"
#include "sync/DesfechoEnvio.h"
#include "sync/HistoricoSinc.h"
#include "sync/IsolamentoSinc.h"
#include "sync/RotulosSinc.h"

#include <QHash>
#include <QSet>

namespace {

// These are the columns copied into each row of the batch insert, in the same order as the
// INSERT's column list; that list's tenth column, updated_on, comes from CURRENT_TIMESTAMP in each
// SELECT.
const char* const kColunas[] = {"item",      "item_uuid",      "ordem_uuid", "prodserver_uuid", "tipo",
                                "descricao", "valor_unitario", "quantidade", "created_on"};

QString Falha(const QString& prefixo, const std::exception& e)
{
    return prefixo + QString::fromUtf8(e.what());
}

// New items, each inserted only when the server holds neither it nor a deletion of it (an earlier
// answer lost, or the back office deleted it meanwhile); returns the items that went in.
QSet<QString> InserirNovos(const QList<TRegistroLocal>& Registros)
{
    QStringList selecoes;
    SqlParams params;
    for (qsizetype k = 0; k < Registros.size(); ++k) {
        QStringList valores;
        for (const char* c : kColunas) {
            const QString coluna = QString::fromLatin1(c);
            // Each parameter name carries the row index, so rows never share a value: the
            // descricao of row 2 binds as :descricao_2.
            const QString nome = QStringLiteral("%1_%2").arg(coluna).arg(k);
            valores << QStringLiteral(":") + nome;
            params.set(nome, ValorParaServidor(TabelaItens(), coluna, Registros.at(k).Valores.value(coluna)));
        }
        // A row whose uuid the server already holds, or has logged as deleted, selects nothing, so
        // it is skipped without a duplicate-key error. The guard reuses the :item_uuid_k parameter
        // that the column list already bound.
        selecoes << QStringLiteral("SELECT %1, CURRENT_TIMESTAMP FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
                                   "sinc_exclusoes e WHERE e.tabela = 'ordem_servico_itens' AND e.registro_uuid = "
                                   ":item_uuid_%2) AND NOT EXISTS (SELECT 1 FROM ordem_servico_itens x WHERE "
                                   "x.item_uuid = :item_uuid_%2)")
                        .arg(valores.join(QStringLiteral(", ")))
                        .arg(k);
    }
    // All rows go in one statement joined by UNION ALL. It returns only the uuids actually
    // inserted, and the caller compares these with its batch to find the skipped rows.
    const TMemTable inseridos = dm->conexao_Remota.query(
        QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                       "descricao, valor_unitario, quantidade, created_on, updated_on) %1 RETURNING item_uuid")
            .arg(selecoes.join(QStringLiteral(" UNION ALL "))),
        params);
    QSet<QString> uuids;
    for (int i = 0; i < inseridos.rowCount(); ++i)
        uuids.insert(inseridos.asString(i, QStringLiteral("item_uuid")));
    return uuids;
}

// The insert member inserts a single record through the same guarded statement. It reports true
// only when the server took the row in, and false when the row already existed or had been deleted
// there.
TEnvioTabela EnvioDeItens(const QString& DispKey, const QString& TecnicoUUID)
{
    return {TabelaItens(),
            {},
            [](const TRegistroLocal& r) { return !InserirNovos({r}).isEmpty(); },
            ComandoHistoricoDoServidor(TabelaItens(), MotivoHistorico::Substituida),
            AutoriaSinc(DispKey, TecnicoUUID)};
}

// These are the two conflict texts for an item, changed in the office or deleted in the office,
// each prefixed with the item's label.
TTextosDesfecho Textos(const TRegistroLocal& Registro)
{
    const QString rotulo = RotuloItem(Registro.Valores.value(QStringLiteral("descricao")).toString(),
                                      Registro.Valores.value(QStringLiteral("ordem_uuid")).toString());
    return {rotulo + DesfechoConflito::AlteradoNoEscritorio, rotulo + DesfechoConflito::ExcluidoNoEscritorio};
}

// The orders of the pending items that the server does not hold yet are sent first, the order's
// own columns only. Returns the orders the server refused, with its reason: their items wait with
// them. Any other failure raises.
QHash<QString, QString> LevarOrdensAoServidor(const QList<TRegistroLocal>& Pendentes, const TNotificaCallback& Notifica)
{
    // The loop removes duplicate orders but keeps first-seen order: items of orders A, A, B, A
    // give ordens [A, B].
    QStringList ordens;
    QSet<QString> vistas;
    for (const TRegistroLocal& r : Pendentes) {
        const QString ordem = r.Valores.value(QStringLiteral("ordem_uuid")).toString();
        if (!vistas.contains(ordem)) {
            vistas.insert(ordem);
            ordens << ordem;
        }
    }
    // One lookup covers all the orders instead of one lookup per order.
    const QSet<QString> noServidor = TOrdemServicoModel::OrdensNoServidor(ordens);
    QHash<QString, QString> recusadas;
    for (const QString& ordem : std::as_const(ordens)) {
        if (noServidor.contains(ordem))
            continue;
        Notificar(Notifica, QStringLiteral("Ordem não encontrada no servidor. Enviando antes os dados da ordem..."),
                  mtInformation);
        // Only a refusal is caught, and it is recorded with the server's reason. Any other
        // exception reaches Enviar, which then sends none of the items.
        try {
            TOrdemServicoModel::EnviarOrdemParaServidorOuFalhar(ordem);
        } catch (const ERegistroRecusado& e) {
            recusadas.insert(ordem, e.motivo());
        }
    }
    return recusadas;
}

// One item against the server's version; a refusal sets it aside.
void EnviarUm(const TEnvioTabela& Envio, const TRegistroLocal& Registro, TIsolamentoSinc& Isolamento)
{
    // Gravar runs the write. The label lambda is evaluated only if the write is refused.
    Isolamento.Gravar(
        Registro.Uuid,
        [&] {
            return RotuloItem(Registro.Valores.value(QStringLiteral("descricao")).toString(),
                              Registro.Valores.value(QStringLiteral("ordem_uuid")).toString());
        },
        [&] {
            // The server's answer to the versioned send decides the outcome. The callback confirms
            // the local row with that result.
            AplicarDesfecho(Envio, Registro, EnviarComVersao(Envio, Registro), Textos(Registro),
                            [&](const TResultadoEnvio& r) { ConfirmarNoDispositivo(Envio.Tabela, Registro.Uuid, r); });
        });
}

// New items in one statement, confirmed locally in one transaction. Those the server did not take
// in go one by one; when the server refuses the statement, one row spoils it: each goes alone, and
// only a refused one waits.
void EnviarNovos(const TEnvioTabela& Envio, QList<TRegistroLocal> Lote, TIsolamentoSinc& Isolamento)
{
    // The final flush in Enviar usually passes an empty or partial batch, so an empty batch
    // returns here.
    if (Lote.isEmpty())
        return;
    MarcarInsercao(Envio.Tabela, Lote);
    QSet<QString> inseridos;
    try {
        // When the statement is refused as a whole, every row is retried alone. Only the offending
        // row ends up waiting, and the rest still go.
        inseridos = InserirNovos(Lote);
    } catch (const ERegistroRecusado&) {
        for (const TRegistroLocal& r : Lote)
            EnviarUm(Envio, r, Isolamento);
        return;
    }
    // All inserted rows are confirmed in one local transaction. The waiting list is updated only
    // after that transaction commits.
    TTransacaoLocal transacao(dm->conexao);
    for (const TRegistroLocal& r : Lote)
        if (inseridos.contains(r.Uuid))
            ConfirmarEnvio(Envio.Tabela, r.Uuid, 1, {});
    transacao.Confirmar();
    // A row the insert skipped may still belong on the server as a change, so it is retried
    // against the server's version.
    for (const TRegistroLocal& r : Lote) {
        if (inseridos.contains(r.Uuid))
            Isolamento.Gravado(r.Uuid);
        else
            EnviarUm(Envio, r, Isolamento);
    }
}

} // namespace

bool TEnvioItens::Enviar(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                         const TNotificaCallback& Notifica)
{
    Q_UNUSED(EmpresaID) // the local file holds only the bound company's orders
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico_itens"), TPendenciasSincModel::Envio,
                               TTipoRegistroSinc::Item, TecnicoUUID, Notifica);
    try {
        // These are the unsent rows (Indic_Sync = 0) of orders that belong to this technician on
        // the device.
        const TMemTable linhas =
            dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico_itens WHERE Indic_Sync = 0 AND ordem_uuid IN "
                                             "(SELECT ordem_uuid FROM ordem_servico WHERE tecnico_uuid = :tec)"),
                              {{QStringLiteral("tec"), TecnicoUUID}});
        QList<TRegistroLocal> pendentes;
        for (int i = 0; i < linhas.rowCount(); ++i)
            pendentes << RegistroDaLinha(TabelaItens(), linhas, i);
        QHash<QString, QString> ordensRecusadas; // order -> the server's reason
        try {
            ordensRecusadas = LevarOrdensAoServidor(pendentes, Notifica);
        } catch (const std::exception& e) {
            Notificar(Notifica, Falha(QStringLiteral("Erro ao salvar ordem no servidor: "), e), mtError);
            Notificar(Notifica, QStringLiteral("Falha ao enviar a ordem. Cancelando envio dos itens."), mtError);
            return false;
        }
        const TEnvioTabela envio = EnvioDeItens(DispKey, TecnicoUUID);
        QList<TRegistroLocal> novos;
        for (const TRegistroLocal& r : std::as_const(pendentes)) {
            const QString descricao = r.Valores.value(QStringLiteral("descricao")).toString();
            const QString ordem = r.Valores.value(QStringLiteral("ordem_uuid")).toString();
            Notificar(Notifica, QStringLiteral("Enviando item: ") + descricao, mtInformation);
            // Items of a refused order wait with that order's reason. An item with no version, or
            // with kVersaoEnviada, counts as new, and any other item goes alone with its version.
            if (ordensRecusadas.contains(ordem))
                isolamento.Separar(r.Uuid, RotuloItem(descricao, ordem), ordensRecusadas.value(ordem));
            else if (r.Versao.isNull() || r.Versao.toLongLong() == kVersaoEnviada)
                novos << r;
            else
                EnviarUm(envio, r, isolamento);
            // Full batches are flushed inside the loop and the remainder after it: 450 new items
            // go as 200, then 200, then 50.
            if (novos.size() == kItensPorComando) {
                EnviarNovos(envio, novos, isolamento);
                novos.clear();
            }
        }
        EnviarNovos(envio, novos, isolamento);
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao enviar: "), e), mtError);
        return false;
    }
    isolamento.Concluir();
    return true;
}
