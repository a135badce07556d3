// Service orders: exchange with the central database.
#include "models/OrdemServicoModel.h"

#include "db/RegistroRecusado.h"
#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "models/ColunasDaOrdem.h"
#include "models/DispositivoModel.h"
#include "models/PendenciasSincModel.h"
#include "sync/AlteracoesLocais.h"
#include "sync/BaixaSinc.h"
#include "sync/DesfechoEnvio.h"
#include "sync/HistoricoSinc.h"
#include "sync/IsolamentoSinc.h"
#include "sync/RetiradaOrdem.h"
#include "sync/RotulosSinc.h"

namespace {

// Same joining separator as the local store uses, for this file's statements and notices.
const QString kQuebra = QStringLiteral("\r\n");

QString Msg(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The server's number and stamp of an order this device created for the company; no row when the
// server has none. Raises on failure.
TMemTable LinhaNoServidor(int EmpresaID, const QString& DispKey, const QString& OsUUID)
{
    // Matching on created_by as well means an order with the same UUID that another device or
    // company inserted is not taken as this device's order.
    return dm->conexao_Remota.query(QStringLiteral("SELECT id, updated_on FROM ordem_servico WHERE empresa_id = :emp "
                                                   "AND created_by = :DispKey AND ordem_uuid = :ordem_uuid"),
                                    {{QStringLiteral("emp"), EmpresaID},
                                     {QStringLiteral("DispKey"), DispKey},
                                     {QStringLiteral("ordem_uuid"), OsUUID}});
}

int IdNoServidor(int EmpresaID, const QString& DispKey, const QString& OsUUID)
{
    const TMemTable t = LinhaNoServidor(EmpresaID, DispKey, OsUUID);
    // 0 stands for "the server holds no such order from this device".
    return t.isEmpty() ? 0 : t.asInteger(0, QStringLiteral("id"));
}

// Whether a failed insert had in fact reached the server: the server holds the UUID for the same
// company and this device (the answer was lost on the way back).
bool InsercaoJaFeita(int EmpresaID, const QString& DispKey, const QString& OsUUID)
{
    try {
        // If this check itself fails, it answers false, so the caller rethrows the original insert
        // error instead of treating the order as sent.
        return IdNoServidor(EmpresaID, DispKey, OsUUID) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// The columns of a new order, as one statement's parameters with the given suffix.
void ParametrosDaNova(SqlParams& Params, const QString& Sufixo, const TMemTable& t, int r, int EmpresaID,
                      const QString& DispKey, const QString& FuncID, const QString& OsUUID)
{
    // The suffix ties each value to one tuple of the multi-row insert: suffix "_3" gives names
    // such as status_3 and ordem_uuid_3, matching the placeholders that ComandoDeInsercao writes
    // for row 3.
    auto nome = [&](const char* coluna) { return QString::fromLatin1(coluna) + Sufixo; };
    // The technician and the creator are bound from the call (FuncID and DispKey), not from the
    // local row. The status dates and signatures go through the helpers for order columns, not
    // through the raw row values.
    Params.set(nome("empresa_id"), EmpresaID)
        .set(nome("cliente_uuid"), t.value(r, QStringLiteral("cliente_uuid")))
        .set(nome("tecnico_uuid"), FuncID)
        .set(nome("status"), t.value(r, QStringLiteral("status")))
        .set(nome("descricao"), t.value(r, QStringLiteral("descricao")))
        .set(nome("data_inicio"), DataHoraDaOrdem(t, r, QStringLiteral("data_inicio")))
        .set(nome("data_concluida"), DataHoraDaOrdem(t, r, QStringLiteral("data_concluida")))
        .set(nome("data_cancelada"), DataHoraDaOrdem(t, r, QStringLiteral("data_cancelada")))
        .set(nome("assin_tec"), AssinaturaDaOrdem(t, r, QStringLiteral("assinatura_Tec")))
        .set(nome("assin_cli"), AssinaturaDaOrdem(t, r, QStringLiteral("assinatura_Cli")))
        .set(nome("checklist_modelo_id"), t.value(r, QStringLiteral("checklist_modelo_id")))
        .set(nome("created_on"), DataHoraDaOrdem(t, r, QStringLiteral("created_on")))
        .set(nome("ordem_uuid"), OsUUID)
        .set(nome("created_by"), DispKey);
}

// The technician's changed orders against the server's versions; an order the back office deleted,
// or gave to another technician, keeps the device's change in the history.
TEnvioTabela EnvioDeOrdens(const QString& DispKey, const QString& TecnicoID)
{
    // Built once per upload run and shared by every changed order of that run; the order-table
    // flag and the technician are set after construction.
    TEnvioTabela envio{TabelaOrdens(),
                       {},
                       {},
                       ComandoHistoricoDoServidor(TabelaOrdens(), MotivoHistorico::Substituida),
                       AutoriaSinc(DispKey, TecnicoID)};
    envio.Ordem = true;
    envio.Tecnico = TecnicoID;
    return envio;
}

TTextosDesfecho TextosDaOrdem(const TMemTable& t, int r)
{
    // For an order numbered 17, each of the three outcome texts (changed in the office, deleted in
    // the office, reassigned) is prefixed with "OS 17".
    const QString os = QStringLiteral("OS %1").arg(t.asInteger(r, QStringLiteral("id")));
    return {os + DesfechoConflito::AlteradaNoEscritorio, os + DesfechoConflito::ExcluidaNoEscritorio,
            os + DesfechoConflito::Reatribuida};
}

// Inserts new orders in one statement. Number 0 asks the server for the company's next number,
// given in the order of the rows.
QString ComandoDeInsercao(qsizetype Linhas)
{
    // Linhas 2 yields two tuples with suffixes _0 and _1. updated_on takes the server's current
    // time, not the device's.
    QStringList valores;
    for (qsizetype k = 0; k < Linhas; ++k)
        valores << QStringLiteral("(0, :empresa_id_%1, "
                                  ":cliente_uuid_%1, :tecnico_uuid_%1, :status_%1, :descricao_%1, :data_inicio_%1, "
                                  ":data_concluida_%1, :data_cancelada_%1, :assin_tec_%1, :assin_cli_%1, "
                                  ":checklist_modelo_id_%1, :created_on_%1, CURRENT_TIMESTAMP, :ordem_uuid_%1, "
                                  ":created_by_%1)")
                       .arg(k);
    return QStringLiteral("INSERT INTO ordem_servico (id, empresa_id, cliente_uuid, tecnico_uuid, status, descricao, "
                          "data_inicio, data_concluida, data_cancelada, assinatura_Tec, assinatura_Cli, checklist_modelo_id, "
                          "created_on, updated_on, ordem_uuid, created_by) VALUES ") +
           valores.join(QStringLiteral(", "));
}

// The server's number and stamp of each of these orders this device created; absent when it holds
// none. Raises on failure.
QHash<QString, QPair<QVariant, QVariant>> NumerosNoServidor(int EmpresaID, const QString& DispKey,
                                                            const QStringList& Uuids)
{
    // Named placeholders :o0, :o1, ... are written into the IN list so that each UUID is still
    // bound as a parameter, never spliced into the text.
    QStringList marcadores;
    SqlParams params{{QStringLiteral("emp"), EmpresaID}, {QStringLiteral("DispKey"), DispKey}};
    for (qsizetype k = 0; k < Uuids.size(); ++k) {
        marcadores << QStringLiteral(":o%1").arg(k);
        params.set(QStringLiteral("o%1").arg(k), Uuids.at(k));
    }
    // id > 0 leaves out rows the server has not numbered yet, so those orders are absent from the
    // answer and stay new on the device.
    const TMemTable t = dm->conexao_Remota.query(
        QStringLiteral("SELECT ordem_uuid, id, updated_on FROM ordem_servico WHERE empresa_id = :emp "
                       "AND created_by = :DispKey AND id > 0 AND ordem_uuid IN (%1)")
            .arg(marcadores.join(QStringLiteral(", "))),
        params);
    // Keyed by UUID; each value pairs the server's id and updated_on.
    QHash<QString, QPair<QVariant, QVariant>> numeros;
    for (int r = 0; r < t.rowCount(); ++r)
        numeros.insert(t.asString(r, QStringLiteral("ordem_uuid")),
                       {t.value(r, QStringLiteral("id")), t.value(r, QStringLiteral("updated_on"))});
    return numeros;
}

// Records the server's number of what the device sent. The insert made the server's version 1,
// the device's own, unless the order went first without its dates and signatures (kVersaoIncerta):
// then it is sent whole next. A change made since the insert went waits to be sent.
void NumerarLocal(const QString& OsUUID, const QVariant& Id)
{
    // Every CASE reads the row as it was before this update, as SQL UPDATE does. A row at
    // kVersaoIncerta keeps that mark and gets Indic_Sync 0. Any other row gets versao_servidor 1,
    // with Indic_Sync 0 when sinc_alteracoes still lists the order and 1 otherwise. updated_on
    // takes the device's current time.
    dm->conexao.exec(
        QStringLiteral("UPDATE ordem_servico SET id = :id, updated_on = CURRENT_TIMESTAMP, "
                       "versao_servidor = CASE WHEN versao_servidor = :incerta THEN :incerta ELSE 1 END, "
                       "Indic_Sync = CASE WHEN versao_servidor = :incerta OR EXISTS (SELECT 1 FROM sinc_alteracoes "
                       "WHERE tabela = 'ordem_servico' AND registro_uuid = :ordem_uuid) THEN 0 ELSE 1 END "
                       "WHERE ordem_uuid = :ordem_uuid"),
        {{QStringLiteral("id"), Id},
         {QStringLiteral("incerta"), kVersaoIncerta},
         {QStringLiteral("ordem_uuid"), OsUUID}});
}

// One order on the server by its UUID, inserted or updated (without dates, signatures or number
// copy-back): the device no longer knows which of the server's versions its copy is. Raises on
// failure.
void GravarOrdemNoServidor(const TOrdemServico& Ordem)
{
    // The local row is marked uncertain before the remote write, so the mark holds whether the
    // remote write succeeds or fails. A later numbering then keeps Indic_Sync 0 and the order is
    // sent again in full.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET versao_servidor = :incerta WHERE ordem_uuid = :uuid"),
                     {{QStringLiteral("incerta"), kVersaoIncerta}, {QStringLiteral("uuid"), Ordem.os_uuid}});
    // On a duplicate key, only client, technician, status, description and the stamp change; the
    // server's id, created_on and created_by stay as they were. A new row gets id 0.
    dm->conexao_Remota.exec(
        QStringLiteral("INSERT INTO ordem_servico (  id, empresa_id, ordem_uuid, cliente_uuid, tecnico_uuid, "
                       "status, descricao,   created_on, created_by, updated_on) VALUES (  "
                       "0, :empresa_id, :ordem_uuid, "
                       ":cliente_uuid, :tecnico_uuid, :status, :descricao,   :created_on, :created_by, "
                       "CURRENT_TIMESTAMP) ON DUPLICATE KEY UPDATE   cliente_uuid = :cliente_uuid,   "
                       "tecnico_uuid = :tecnico_uuid,   status = :status,   descricao = :descricao,   "
                       "updated_on = CURRENT_TIMESTAMP"),
        {{QStringLiteral("empresa_id"), Ordem.EmpresaID},
         {QStringLiteral("ordem_uuid"), Ordem.os_uuid},
         {QStringLiteral("cliente_uuid"), Ordem.Cliente_Uuid},
         {QStringLiteral("tecnico_uuid"), Ordem.Tecnico_Uuid},
         {QStringLiteral("status"), Ordem.Status},
         {QStringLiteral("descricao"), Ordem.Descricao},
         {QStringLiteral("created_on"), DateTimeOrNull(Ordem.created_on)},
         {QStringLiteral("created_by"), Ordem.Created_by}});
}

} // namespace

namespace {

// The new orders of one step: rows of a local selection, each with its UUID.
struct TOrdensNovas {
    // A reference to the caller's selection: this struct must not outlive that table. Uuids[r] is
    // the UUID of row r, including UUIDs assigned during the run.
    const TMemTable& Linhas;
    QStringList Uuids;
    int EmpresaID;
    QString DispKey;
    QString FuncID;
};

// One order alone; when the server already holds it (the answer to an earlier insert was lost on
// the way back) it counts as sent. Raises on failure.
void EnviarUma(const TOrdensNovas& Novas, int r, const TNotificaCallback& Notifica)
{
    // The suffix _0 matches the single tuple that ComandoDeInsercao(1) writes.
    const QString& uuid = Novas.Uuids.at(r);
    try {
        SqlParams params;
        ParametrosDaNova(params, QStringLiteral("_0"), Novas.Linhas, r, Novas.EmpresaID, Novas.DispKey, Novas.FuncID,
                         uuid);
        dm->conexao_Remota.exec(ComandoDeInsercao(1), params);
    } catch (const std::exception&) {
        if (!InsercaoJaFeita(Novas.EmpresaID, Novas.DispKey, uuid))
            throw;
    }
    // The number is looked up again rather than taken from the insert. If that lookup fails it
    // raises, and the failure reaches the isolation wrapper.
    TOrdemServicoModel::AtualizarIdLocalPorUiidServer(Novas.EmpresaID, Novas.DispKey, uuid, Notifica);
}

// Rows [Inicio, Fim) in one statement, then numbered locally in one transaction. When the server
// refuses the statement, one row spoils it (or an earlier run's answer was lost): each goes again
// alone, and only a refused one waits. Raises on any other failure.
void EnviarLote(const TOrdensNovas& Novas, int Inicio, int Fim, TIsolamentoSinc& Isolamento,
                const TNotificaCallback& Notifica)
{
    // Every row of the batch, with its current versao_servidor, is recorded as an insert before
    // the statement goes to the server.
    QList<TRegistroLocal> registros;
    for (int r = Inicio; r < Fim; ++r)
        registros << TRegistroLocal{
            Novas.Uuids.at(r), Novas.Linhas.value(r, QStringLiteral("versao_servidor")), {}, {}};
    MarcarInsercao(TabelaOrdens(), registros);
    SqlParams params;
    for (int r = Inicio; r < Fim; ++r)
        ParametrosDaNova(params, QStringLiteral("_%1").arg(r - Inicio), Novas.Linhas, r, Novas.EmpresaID, Novas.DispKey,
                         Novas.FuncID, Novas.Uuids.at(r));
    try {
        dm->conexao_Remota.exec(ComandoDeInsercao(Fim - Inicio), params);
    } catch (const ERegistroRecusado&) {
        for (int r = Inicio; r < Fim; ++r)
            Isolamento.Gravar(
                Novas.Uuids.at(r),
                [&] { return RotuloOrdem(0, Novas.Linhas.asString(r, QStringLiteral("descricao"))); },
                [&] { EnviarUma(Novas, r, Notifica); });
        return;
    }
    // A multi-row insert returns no per-row ids, so the numbers are read back by UUID. A row
    // missing from the answer keeps id 0 and is tried again on the next run.
    const auto numeros = NumerosNoServidor(Novas.EmpresaID, Novas.DispKey, Novas.Uuids.mid(Inicio, Fim - Inicio));
    // All of the batch's numbers are written locally in one transaction, committed only at
    // Confirmar once every row has been handled.
    TTransacaoLocal transacao(dm->conexao);
    for (int r = Inicio; r < Fim; ++r) {
        const auto numero = numeros.constFind(Novas.Uuids.at(r));
        if (numero != numeros.cend())
            NumerarLocal(Novas.Uuids.at(r), numero->first);
    }
    transacao.Confirmar();
    // Each row is reported as stored only after the local commit.
    for (int r = Inicio; r < Fim; ++r)
        Isolamento.Gravado(Novas.Uuids.at(r));
}

} // namespace

bool TOrdemServicoModel::UploadOrdensNaoEnviadas(int EmpresaID, const QString& DispKey, const QString& FuncID,
                                                 const TNotificaCallback& Notifica)
{
    // rowid finds a row whose UUID is still blank, to give it one.
    const TMemTable t =
        dm->conexao.query(QStringLiteral("SELECT rowid AS linha_local, * FROM ordem_servico WHERE (id = 0 or id IS "
                                         "NULL) AND empresa_id = :emp AND tecnico_uuid = :tec"),
                          {{QStringLiteral("emp"), EmpresaID}, {QStringLiteral("tec"), FuncID}});
    // Concluir is reached only when every batch has gone, or when there was nothing to send; an
    // error return skips it.
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico_nova"), TPendenciasSincModel::Envio,
                               TTipoRegistroSinc::Ordem, FuncID, Notifica);
    if (t.isEmpty()) {
        isolamento.Concluir();
        Notificar(Notifica, QStringLiteral("Nenhuma nova ordem local a ser enviada."), mtInformation);
        return true;
    }

    TOrdensNovas novas{t, {}, EmpresaID, DispKey, FuncID};
    const int n = t.rowCount();
    // Blank UUIDs are filled in, and written to their rows by rowid, before any batch goes, so
    // every row of a statement has a UUID to bind and to look its number up by.
    for (int r = 0; r < n; ++r) {
        QString uuid = t.asString(r, QStringLiteral("ordem_uuid"));
        if (uuid.trimmed().isEmpty()) {
            uuid = NovoGUID();
            dm->conexao.exec(
                QStringLiteral("UPDATE ordem_servico SET ordem_uuid = :uuid WHERE rowid = :linha"),
                {{QStringLiteral("uuid"), uuid}, {QStringLiteral("linha"), t.value(r, QStringLiteral("linha_local"))}});
        }
        novas.Uuids << uuid;
    }
    // With n = 250 and 100 rows to a statement, the batches are rows [0,100), [100,200) and
    // [200,250).
    for (int inicio = 0; inicio < n; inicio += TOrdemServicoModel::kOrdensNovasPorComando) {
        const int fim = std::min(n, inicio + TOrdemServicoModel::kOrdensNovasPorComando);
        // One progress notice per row, all sent just before that row's batch goes.
        for (int r = inicio; r < fim; ++r)
            Notificar(Notifica, QStringLiteral("Enviando OS %1 de %2").arg(r + 1).arg(n), mtInformation);
        try {
            EnviarLote(novas, inicio, fim, isolamento, Notifica);
        } catch (const std::exception& e) {
            Notificar(Notifica,
                      QStringLiteral("Erro ao enviar OS UUID ") + novas.Uuids.at(inicio) + QStringLiteral(": ") +
                          Msg(e),
                      mtError);
            return false;
        }
    }
    isolamento.Concluir();
    return true;
}

bool TOrdemServicoModel::AtualizarIdLocalPorUiidServer(int EmpresaID, const QString& DispKey, const QString& OsUUID,
                                                       const TNotificaCallback& Notifica)
{
    // Read outside the try, so a failure of the server query raises to the caller.
    const TMemTable servidor = LinhaNoServidor(EmpresaID, DispKey, OsUUID);
    // With no server row, or one not yet numbered, nothing changes and the result is still true,
    // so the order stays new on the device.
    if (servidor.isEmpty() || servidor.asInteger(0, QStringLiteral("id")) <= 0)
        return true;
    try {
        NumerarLocal(OsUUID, servidor.value(0, QStringLiteral("id")));
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, QStringLiteral("Erro ao enviar OS UUID ") + OsUUID + QStringLiteral(": ") + Msg(e),
                  mtError);
        return false;
    }
}

bool TOrdemServicoModel::SincronizarOrdensAtualizadas(int EmpresaID, const QString& TecnicoID, const QString& DispKey,
                                                      const QDateTime& /*DataUltimaSinc*/,
                                                      const TNotificaCallback& Notifica)
{
    // Chosen by the flag, not by time: the device and server clocks need not agree. An order the
    // server has not numbered yet is still a new one, sent by the step before.
    const TMemTable t =
        dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico WHERE ordem_uuid IS NOT NULL AND Indic_Sync = 0 "
                                         "AND id > 0 AND empresa_id = :emp AND tecnico_uuid = :tec"),
                          {{QStringLiteral("emp"), EmpresaID}, {QStringLiteral("tec"), TecnicoID}});
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico"), TPendenciasSincModel::Envio, TTipoRegistroSinc::Ordem,
                               TecnicoID, Notifica);
    if (t.isEmpty()) {
        isolamento.Concluir();
        Notificar(Notifica, QStringLiteral("Nenhuma ordem atualizada para enviar."), mtInformation);
        return true;
    }

    // Built once and shared by every row of the loop.
    const TEnvioTabela envio = EnvioDeOrdens(DispKey, TecnicoID);
    const int n = t.rowCount();
    for (int r = 0; r < n; ++r) {
        Notificar(Notifica, QStringLiteral("Enviando ordem atualizada %1 de %2").arg(r + 1).arg(n), mtInformation);
        const QString uuid = t.asString(r, QStringLiteral("ordem_uuid"));
        try {
            // Each order goes through the isolation wrapper, with a label for notices and the send
            // itself. An exception that escapes the wrapper ends the run with false, before
            // Concluir.
            isolamento.Gravar(
                uuid,
                [&] {
                    return RotuloOrdem(t.asInteger(r, QStringLiteral("id")),
                                       t.asString(r, QStringLiteral("descricao")));
                },
                [&] {
                    // Sends the row together with its known server version. The outcome and the
                    // order's texts decide what happens, and the callback records the accepted
                    // result on the device under the same UUID.
                    const TRegistroLocal registro = RegistroDaLinha(TabelaOrdens(), t, r);
                    AplicarDesfecho(envio, registro, EnviarComVersao(envio, registro), TextosDaOrdem(t, r),
                                    [&](const TResultadoEnvio& resultado) {
                                        ConfirmarNoDispositivo(TabelaOrdens(), uuid, resultado);
                                    });
                });
        } catch (const std::exception& e) {
            Notificar(Notifica, QStringLiteral("Erro ao enviar ordem: ") + kQuebra + Msg(e), mtError);
            return false;
        }
    }
    isolamento.Concluir();
    return true;
}

bool TOrdemServicoModel::SincronizarOrdens(int EmpresaID, const QString& Funcionario_uuid,
                                           const QDateTime& UltimaModificacao, const TNotificaCallback& Notifica)
{
    // The base query ends in "AND ", and one of the two fragments that follow completes it. The
    // first takes orders changed after last_mod. The second takes one order by UUID whose server
    // stamp is not newer than last_mod.
    TBaixaTabela baixa{QStringLiteral("ordem_servico"),
                       TTipoRegistroSinc::Ordem,
                       Funcionario_uuid,
                       QStringLiteral("SELECT * FROM ordem_servico WHERE empresa_id = :empresa_id AND tecnico_uuid = "
                                      ":tecnico_uuid AND "),
                       QStringLiteral("updated_on > :last_mod"),
                       QStringLiteral("ordem_uuid = :uuid AND updated_on <= :last_mod"),
                       {{QStringLiteral("empresa_id"), EmpresaID},
                        {QStringLiteral("tecnico_uuid"), Funcionario_uuid},
                        {QStringLiteral("last_mod"), DateTimeToSql(UltimaModificacao)}},
                       QStringLiteral("ordem_uuid")};
    baixa.Progresso = [](const TMemTable&, int r, int n) {
        return QStringLiteral("Sincronizando OS %1 de %2").arg(r + 1).arg(n);
    };
    baixa.Rotulo = [](const TMemTable& t, int r) {
        return RotuloOrdem(t.asInteger(r, QStringLiteral("id")), t.asString(r, QStringLiteral("descricao")));
    };
    baixa.TabelaLocal = QStringLiteral("ordem_servico");
    baixa.VersaoLocal = QStringLiteral("versao_servidor");
    baixa.VersaoServidor = QStringLiteral("versao");
    // Worked out once for the run and captured by reference, so Desviar must not be kept past
    // BaixarTabela below.
    const SqlParams autoria = AutoriaSinc(TDispositivoModel::GetDispositivoKey(EmpresaID), Funcionario_uuid);
    baixa.Desviar = [&autoria](const TMemTable& t, int r, TIsolamentoSinc& isolamento) {
        // Returning false lets the row take the normal storing path. Returning true means the row
        // was handled here and is not stored.
        if (t.asInteger(r, QStringLiteral("excluida")) == 0)
            return false;
        // Deleted by the back office: the order leaves the device, the technician's unsent changes
        // to it go to the history.
        const QString uuid = t.asString(r, QStringLiteral("ordem_uuid"));
        isolamento.Gravar(
            uuid, [&] { return RotuloOrdem(t.asInteger(r, QStringLiteral("id")), QString()); },
            [&] {
                RetirarOrdemDoDispositivo(uuid, MotivoHistorico::Excluida, DesfechoConflito::ExcluidaNoEscritorio,
                                          autoria);
            },
            false);
        return true;
    };
    // A change of the device's own that the server refused is not overwritten: it waits to be
    // sent, and the server's version goes to the history then.
    baixa.Gravar = [](const TMemTable& t, int r) {
        // Server columns are bound under their own names. The signatures are renamed
        // (assin_tecnico, assin_cliente) to match the placeholders.
        SqlParams params;
        for (const char* coluna :
             {"id", "empresa_id", "cliente_uuid", "tecnico_uuid", "status", "descricao", "data_inicio",
              "data_concluida", "data_cancelada", "checklist_modelo_id", "created_on", "updated_on", "ordem_uuid",
              "created_by", "versao"})
            params.set(QString::fromLatin1(coluna), t.value(r, QString::fromLatin1(coluna)));
        params.set(QStringLiteral("assin_tecnico"), t.value(r, QStringLiteral("assinatura_Tec")))
            .set(QStringLiteral("assin_cliente"), t.value(r, QStringLiteral("assinatura_Cli")));
        // A new row arrives marked in step, with versao_servidor taken from the server's versao.
        // On conflict, id, empresa_id and created_on are not changed. A NULL Indic_Sync counts as
        // in step, so only a row flagged 0 escapes the update.
        dm->conexao.exec(
            QStringLiteral(
                "INSERT INTO ordem_servico (id, empresa_id, cliente_uuid, tecnico_uuid, status, descricao, "
                "data_inicio, data_concluida, data_cancelada, assinatura_Tec, assinatura_Cli, "
                "checklist_modelo_id, created_on, updated_on, ordem_uuid, created_by, Indic_Sync, versao_servidor) "
                "VALUES (:id, :empresa_id, :cliente_uuid, :tecnico_uuid, :status, :descricao, :data_inicio, "
                ":data_concluida, :data_cancelada, :assin_tecnico, :assin_cliente, :checklist_modelo_id, "
                ":created_on, :updated_on, :ordem_uuid, :created_by, 1, :versao) ON CONFLICT(ordem_uuid) DO UPDATE "
                "SET cliente_uuid = :cliente_uuid, tecnico_uuid = :tecnico_uuid, status = :status, "
                "descricao = :descricao, data_inicio = :data_inicio, data_concluida = :data_concluida, "
                "data_cancelada = :data_cancelada, assinatura_Tec = :assin_tecnico, assinatura_Cli = "
                ":assin_cliente, checklist_modelo_id = :checklist_modelo_id, updated_on = :updated_on, "
                "ordem_uuid = :ordem_uuid, created_by = "
                ":created_by, Indic_Sync = 1, versao_servidor = :versao "
                "WHERE IFNULL(ordem_servico.Indic_Sync, 1) <> 0"),
            params);
    };
    baixa.AvisarFalhaDaConsulta = true;
    // A negative row means the failure is not tied to one server row and gets the general message;
    // otherwise the message names that row's id.
    baixa.Falha = [](const TMemTable& t, int r, const std::exception& e) {
        if (r < 0)
            return MensagemErro(Msg(e));
        return QStringLiteral("Erro ao sincronizar OS ID ") + t.asString(r, QStringLiteral("id")) +
               QStringLiteral(":") + kQuebra + Msg(e);
    };
    return BaixarTabela(baixa, Notifica);
}

bool TOrdemServicoModel::EnviarOrdemParaServidor(const QString& OrdemUUID, const TNotificaCallback& Notifica)
{
    // The local read is outside any try, so its failure raises. A missing order returns false with
    // no notice.
    const TMemTable t = dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico WHERE ordem_uuid = :uuid"),
                                          {{QStringLiteral("uuid"), OrdemUUID}});
    if (t.isEmpty())
        return false;
    return SalvarOrdemNoServidor(OrdemDaLinha(t, 0), Notifica);
}

bool TOrdemServicoModel::SalvarOrdemNoServidor(const TOrdemServico& Ordem, const TNotificaCallback& Notifica)
{
    try {
        GravarOrdemNoServidor(Ordem);
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, QStringLiteral("Erro ao salvar ordem no servidor: ") + Msg(e), mtError);
        return false;
    }
}

void TOrdemServicoModel::EnviarOrdemParaServidorOuFalhar(const QString& OrdemUUID)
{
    const TMemTable t = dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico WHERE ordem_uuid = :uuid"),
                                          {{QStringLiteral("uuid"), OrdemUUID}});
    // A missing local order raises rather than returning quietly, so the caller's failure handling
    // sees it.
    if (t.isEmpty())
        throw Exception(QStringLiteral("Ordem não encontrada no dispositivo: ") + OrdemUUID);
    GravarOrdemNoServidor(OrdemDaLinha(t, 0));
}

bool TOrdemServicoModel::OrdemExisteNoServidor(const QString& OrdemUUID)
{
    try {
        // Any company or creator matches here. A failed query answers false, the same as an order
        // the server does not hold.
        return !dm->conexao_Remota
                    .query(QStringLiteral("SELECT 1 FROM ordem_servico WHERE ordem_uuid = :uuid LIMIT 1"),
                           {{QStringLiteral("uuid"), OrdemUUID}})
                    .isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

QSet<QString> TOrdemServicoModel::OrdensNoServidor(const QStringList& OrdensUUID)
{
    // One question per few hundred orders instead of one per order.
    constexpr qsizetype kPorConsulta = 500;
    QSet<QString> existentes;
    for (qsizetype inicio = 0; inicio < OrdensUUID.size(); inicio += kPorConsulta) {
        QStringList marcadores;
        SqlParams params;
        for (qsizetype k = inicio; k < OrdensUUID.size() && k < inicio + kPorConsulta; ++k) {
            marcadores << QStringLiteral(":o%1").arg(k - inicio);
            params.set(QStringLiteral("o%1").arg(k - inicio), OrdensUUID.at(k));
        }
        const TMemTable t =
            dm->conexao_Remota.query(QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE ordem_uuid IN (%1)")
                                         .arg(marcadores.join(QStringLiteral(", "))),
                                     params);
        // Only UUIDs the server returned are added; duplicates collapse in the set.
        for (int r = 0; r < t.rowCount(); ++r)
            existentes.insert(t.asString(r, QStringLiteral("ordem_uuid")));
    }
    return existentes;
}
