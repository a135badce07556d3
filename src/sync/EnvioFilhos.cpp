/*
 * Uploads one kind of an order's children for a technician. EnviarFilhos reads the pending rows of
 * the technician's orders and first makes sure their orders exist on the server. It then sorts the
 * rows: rows of a refused order are set aside, and unsent or unconfirmed inserts are batched
 * kFilhosPorComando to a statement. The rest go one at a time against the server's version. TEnvio
 * holds the run's TEnvioTabela and the isolation object that records each row's success or
 * refusal. Rows a batch insert skipped fall back to the one-by-one path, first taking the server's
 * UUID when their natural key is already there.
 */
#include "sync/EnvioFilhos.h"

#include "db/RegistroRecusado.h"
#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "models/OrdemServicoModel.h"
#include "models/PendenciasSincModel.h"
#include "sync/AlteracoesLocais.h"
#include "sync/ChaveNatural.h"
#include "sync/DesfechoEnvio.h"
#include "sync/HistoricoSinc.h"
#include "sync/IsolamentoSinc.h"
#include "sync/RotulosSinc.h"

#include <QHash>
#include <QSet>

namespace {

QString Falha(const QString& prefixo, const std::exception& e)
{
    return prefixo + QString::fromUtf8(e.what());
}

// New records, each inserted only when the server holds neither it, nor a deletion of it (an
// earlier answer lost, or the back office deleted it meanwhile), nor another record of the same
// order and item; returns the records that went in.
QSet<QString> InserirNovos(const TEnvioDeFilhos& Envio, const QList<TRegistroLocal>& Registros)
{
    const TTabelaSincronizada& tabela = Envio.Tabela;
    QStringList selecoes;
    SqlParams params;
    for (qsizetype k = 0; k < Registros.size(); ++k) {
        // Each record's parameters carry the suffix _k, so every record's SELECT shares one
        // parameter set: record 0 binds :ordem_uuid_0, record 1 binds :ordem_uuid_1.
        const QString sufixo = QStringLiteral("_%1").arg(k);
        QStringList valores;
        for (const QString& coluna : Envio.Colunas) {
            valores << QStringLiteral(":") + coluna + sufixo;
            params.set(coluna + sufixo, ValorParaServidor(tabela, coluna, Registros.at(k).Valores.value(coluna)));
        }
        // A SELECT yields the record's values plus CURRENT_TIMESTAMP for updated_on only when no
        // guard matches. A record the server holds or has logged as deleted yields no row and is
        // not inserted.
        QString selecao = QStringLiteral("SELECT %1, CURRENT_TIMESTAMP FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
                                         "sinc_exclusoes e WHERE e.tabela = '%2' AND e.registro_uuid = :%3%4) AND NOT "
                                         "EXISTS (SELECT 1 FROM %2 x WHERE x.%3 = :%3%4)")
                              .arg(valores.join(QStringLiteral(", ")), tabela.Nome, tabela.Chave, sufixo);
        if (!tabela.ChaveNatural.isEmpty())
            selecao += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 x WHERE %2)")
                           .arg(tabela.Nome, CondicaoDaChave(tabela, QStringLiteral("x."), sufixo));
        selecoes << selecao;
    }
    // UNION ALL joins the selections into one INSERT … SELECT. RETURNING lists the keys actually
    // inserted, which is how callers tell which records went in. Both callers pass a non-empty
    // list.
    const TMemTable inseridos = dm->conexao_Remota.query(
        QStringLiteral("INSERT INTO %1 (%2, updated_on) %3 RETURNING %4")
            .arg(tabela.Nome, Envio.Colunas.join(QStringLiteral(", ")), selecoes.join(QStringLiteral(" UNION ALL ")),
                 tabela.Chave),
        params);
    QSet<QString> uuids;
    for (int i = 0; i < inseridos.rowCount(); ++i)
        uuids.insert(inseridos.asString(i, tabela.Chave));
    return uuids;
}

TEnvioTabela EnvioComVersaoDe(const TEnvioDeFilhos& Envio, const QString& DispKey, const QString& TecnicoUUID)
{
    // Without a Parametro, ParametroDoCampo falls back to ValorParaServidor. Inserir reuses
    // InserirNovos for a single record. The lambda holds Envio by reference, so that
    // TEnvioDeFilhos must outlive the returned value.
    return {Envio.Tabela,
            {},
            [&Envio](const TRegistroLocal& r) { return !InserirNovos(Envio, {r}).isEmpty(); },
            ComandoHistoricoDoServidor(Envio.Tabela, MotivoHistorico::Substituida),
            AutoriaSinc(DispKey, TecnicoUUID)};
}

// The orders of the pending records that the server does not hold yet are sent first, the order's
// own columns only. Returns the orders the server refused, with its reason: their records wait with
// them. Any other failure raises.
QHash<QString, QString> LevarOrdensAoServidor(const QList<TRegistroLocal>& Pendentes, const TNotificaCallback& Notifica)
{
    // Orders are kept in first-seen order, each once, so each missing order is sent only once.
    QStringList ordens;
    QSet<QString> vistas;
    for (const TRegistroLocal& r : Pendentes) {
        const QString ordem = r.Valores.value(QStringLiteral("ordem_uuid")).toString();
        if (!vistas.contains(ordem)) {
            vistas.insert(ordem);
            ordens << ordem;
        }
    }
    const QSet<QString> noServidor = TOrdemServicoModel::OrdensNoServidor(ordens);
    QHash<QString, QString> recusadas;
    for (const QString& ordem : std::as_const(ordens)) {
        if (noServidor.contains(ordem))
            continue;
        Notificar(Notifica, QStringLiteral("Ordem não encontrada no servidor. Enviando antes os dados da ordem..."),
                  mtInformation);
        // Only a refusal is caught here. Any other exception leaves the function, and EnviarFilhos
        // then cancels the whole upload.
        try {
            TOrdemServicoModel::EnviarOrdemParaServidorOuFalhar(ordem);
        } catch (const ERegistroRecusado& e) {
            recusadas.insert(ordem, e.motivo());
        }
    }
    return recusadas;
}

class TEnvio {
public:
    TEnvio(const TEnvioDeFilhos& Envio, const QString& DispKey, const QString& TecnicoUUID,
           TIsolamentoSinc& Isolamento)
        : FFilhos(Envio), FEnvio(EnvioComVersaoDe(Envio, DispKey, TecnicoUUID)), FIsolamento(Isolamento)
    {
    }

    // One record against the server's version; a refusal sets it aside.
    void EnviarUm(const TRegistroLocal& Registro)
    {
        // The label is built once and captured by reference by both lambdas. Reatribuido stays
        // empty: FEnvio leaves Ordem false, so that outcome cannot arise.
        const QString rotulo = FFilhos.Rotulo(Registro);
        const TTextosDesfecho textos{rotulo + DesfechoConflito::AlteradoNoEscritorio,
                                     rotulo + DesfechoConflito::ExcluidoNoEscritorio};
        FIsolamento.Gravar(
            Registro.Uuid, [&] { return rotulo; },
            [&] {
                // The outcome is applied, and a record still on the server is confirmed with the
                // version and the columns taken back from it.
                AplicarDesfecho(FEnvio, Registro, EnviarComVersao(FEnvio, Registro), textos,
                                [&](const TResultadoEnvio& r) { ConfirmarNoDispositivo(FEnvio.Tabela, Registro.Uuid, r); });
            });
    }

    // New records in one statement, confirmed locally in one transaction. Those the server did not
    // take in go one by one, under the server's UUID when it holds the same order and item; when the
    // server refuses the statement, one row spoils it: each goes alone, and only a refused one waits.
    void EnviarNovos(QList<TRegistroLocal> Lote)
    {
        if (Lote.isEmpty())
            return;
        MarcarInsercao(FEnvio.Tabela, Lote);
        QSet<QString> inseridos;
        try {
            inseridos = InserirNovos(FFilhos, Lote);
        } catch (const ERegistroRecusado&) {
            for (const TRegistroLocal& r : Lote)
                EnviarUm(r);
            return;
        }
        // Inserted rows are confirmed at version 1 in one local transaction. Gravado is reported
        // only after the commit.
        TTransacaoLocal transacao(dm->conexao);
        QList<TRegistroLocal> recusados;
        for (const TRegistroLocal& r : Lote) {
            if (inseridos.contains(r.Uuid))
                ConfirmarEnvio(FEnvio.Tabela, r.Uuid, 1, {});
            else
                recusados << r;
        }
        transacao.Confirmar();
        for (const TRegistroLocal& r : Lote)
            if (inseridos.contains(r.Uuid))
                FIsolamento.Gravado(r.Uuid);
        // A row not inserted is already on the server, logged as deleted, or shares its natural
        // key with another row. Only the last case yields an entry here.
        const QHash<QString, QString> adotar = UuidsDoServidor(FEnvio.Tabela, recusados);
        for (TRegistroLocal r : recusados) {
            if (adotar.contains(r.Uuid)) {
                AdotarUuid(FEnvio.Tabela, r.Uuid, adotar.value(r.Uuid));
                r.Uuid = adotar.value(r.Uuid);
                // With kVersaoIncerta and no bases, EnviarComVersao treats every column as the
                // device's own. It writes those that differ and keeps the server's version in the
                // history first.
                r.Versao = kVersaoIncerta;
                r.Bases.clear();
            }
            EnviarUm(r);
        }
    }

private:
    const TEnvioDeFilhos& FFilhos;
    const TEnvioTabela FEnvio;
    TIsolamentoSinc& FIsolamento;
};

} // namespace

bool EnviarFilhos(const TEnvioDeFilhos& Envio, const QString& TecnicoUUID, const QString& DispKey,
                  const TNotificaCallback& Notifica)
{
    const QString& nome = Envio.Tabela.Nome;
    // Created outside the try, so Concluir is reached only when nothing raised.
    TIsolamentoSinc isolamento(nome, TPendenciasSincModel::Envio, Envio.Tipo, TecnicoUUID, Notifica);
    try {
        // Indic_Sync = 0 marks rows still to send, limited to orders assigned to this technician.
        const TMemTable linhas =
            dm->conexao.query(QStringLiteral("SELECT * FROM %1 WHERE Indic_Sync = 0 AND ordem_uuid IN "
                                             "(SELECT ordem_uuid FROM ordem_servico WHERE tecnico_uuid = :tec)")
                                  .arg(nome),
                              {{QStringLiteral("tec"), TecnicoUUID}});
        QList<TRegistroLocal> pendentes;
        for (int i = 0; i < linhas.rowCount(); ++i)
            pendentes << RegistroDaLinha(Envio.Tabela, linhas, i);
        QHash<QString, QString> ordensRecusadas; // order -> the server's reason
        try {
            ordensRecusadas = LevarOrdensAoServidor(pendentes, Notifica);
        } catch (const std::exception& e) {
            Notificar(Notifica, Falha(QStringLiteral("Erro ao salvar ordem no servidor: "), e), mtError);
            Notificar(Notifica, QStringLiteral("Falha ao enviar a ordem. Cancelando envio dos itens."), mtError);
            return false;
        }
        TEnvio envio(Envio, DispKey, TecnicoUUID, isolamento);
        QList<TRegistroLocal> novos;
        for (const TRegistroLocal& r : std::as_const(pendentes)) {
            const QString ordem = r.Valores.value(QStringLiteral("ordem_uuid")).toString();
            Notificar(Notifica, Envio.Progresso(r), mtInformation);
            if (ordensRecusadas.contains(ordem))
                isolamento.Separar(r.Uuid, Envio.Rotulo(r), ordensRecusadas.value(ordem));
            else if (r.Versao.isNull() || r.Versao.toLongLong() == kVersaoEnviada)
                novos << r;
            else
                envio.EnviarUm(r);
            // A full batch is sent at exactly kFilhosPorComando. The remainder goes after the
            // loop, and EnviarNovos ignores an empty list.
            if (novos.size() == kFilhosPorComando) {
                envio.EnviarNovos(novos);
                novos.clear();
            }
        }
        envio.EnviarNovos(novos);
    } catch (const std::exception& e) {
        // Any failure here ends the run with false, and Concluir is not called.
        Notificar(Notifica, Falha(QStringLiteral("Falha ao enviar: "), e), mtError);
        return false;
    }
    isolamento.Concluir();
    return true;
}

TEnvioDeFilhos EnvioDeItens()
{
    // These columns are bound by InserirNovos as :column_k and must include the record's UUID and
    // ordem_uuid.
    return {TabelaItens(),
            TTipoRegistroSinc::Item,
            {QStringLiteral("item"), QStringLiteral("item_uuid"), QStringLiteral("ordem_uuid"),
             QStringLiteral("prodserver_uuid"), QStringLiteral("tipo"), QStringLiteral("descricao"),
             QStringLiteral("valor_unitario"), QStringLiteral("quantidade"), QStringLiteral("created_on")},
            [](const TRegistroLocal& r) {
                return RotuloItem(r.Valores.value(QStringLiteral("descricao")).toString(),
                                  r.Valores.value(QStringLiteral("ordem_uuid")).toString());
            },
            [](const TRegistroLocal& r) {
                return QStringLiteral("Enviando item: ") + r.Valores.value(QStringLiteral("descricao")).toString();
            }};
}
