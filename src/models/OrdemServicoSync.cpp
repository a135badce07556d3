// Service orders: exchange with the central database.
#include "models/OrdemServicoModel.h"

#include "db/Tdm.h"
#include "models/ColunasDaOrdem.h"
#include "models/EnvioOrdemAlterada.h"
#include "models/IsolamentoSinc.h"
#include "models/PendenciasSincModel.h"
#include "models/RotulosSinc.h"

namespace {

const QString kQuebra = QStringLiteral("\r\n");

QString Msg(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The server's number and stamp of an order this device created for the company; no row when the
// server has none. Raises on failure.
TMemTable LinhaNoServidor(int EmpresaID, const QString& DispKey, const QString& OsUUID)
{
    return dm->conexao_Remota.query(QStringLiteral("SELECT id, updated_on FROM ordem_servico WHERE empresa_id = :emp "
                                                   "AND created_by = :DispKey AND ordem_uuid = :ordem_uuid"),
                                    {{QStringLiteral("emp"), EmpresaID},
                                     {QStringLiteral("DispKey"), DispKey},
                                     {QStringLiteral("ordem_uuid"), OsUUID}});
}

int IdNoServidor(int EmpresaID, const QString& DispKey, const QString& OsUUID)
{
    const TMemTable t = LinhaNoServidor(EmpresaID, DispKey, OsUUID);
    return t.isEmpty() ? 0 : t.asInteger(0, QStringLiteral("id"));
}

// Whether a failed insert had in fact reached the server: the server holds the UUID for the same
// company and this device (the answer was lost on the way back).
bool InsercaoJaFeita(int EmpresaID, const QString& DispKey, const QString& OsUUID)
{
    try {
        return IdNoServidor(EmpresaID, DispKey, OsUUID) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void InserirNoServidor(const TMemTable& t, int r, int EmpresaID, const QString& DispKey, const QString& FuncID,
                       const QString& OsUUID)
{
    dm->conexao_Remota.exec(
        QStringLiteral(
            "INSERT INTO ordem_servico (id, empresa_id, cliente_uuid, tecnico_uuid, status, descricao, data_inicio, "
            "data_concluida, data_cancelada, assinatura_Tec, assinatura_Cli, created_on, updated_on, ordem_uuid, "
            "created_by) VALUES (fn_proximo_sequencial(:empresa_id, 'ordem_servico'), :empresa_id, :cliente_uuid, "
            ":tecnico_uuid, :status, :descricao, :data_inicio, :data_concluida, :data_cancelada, :assin_tec, "
            ":assin_cli, :created_on, CURRENT_TIMESTAMP, :ordem_uuid, :created_by)"),
        {{QStringLiteral("empresa_id"), EmpresaID},
         {QStringLiteral("cliente_uuid"), t.value(r, QStringLiteral("cliente_uuid"))},
         {QStringLiteral("tecnico_uuid"), FuncID},
         {QStringLiteral("status"), t.value(r, QStringLiteral("status"))},
         {QStringLiteral("descricao"), t.value(r, QStringLiteral("descricao"))},
         {QStringLiteral("data_inicio"), DataHoraDaOrdem(t, r, QStringLiteral("data_inicio"))},
         {QStringLiteral("data_concluida"), DataHoraDaOrdem(t, r, QStringLiteral("data_concluida"))},
         {QStringLiteral("data_cancelada"), DataHoraDaOrdem(t, r, QStringLiteral("data_cancelada"))},
         {QStringLiteral("assin_tec"), AssinaturaDaOrdem(t, r, QStringLiteral("assinatura_Tec"))},
         {QStringLiteral("assin_cli"), AssinaturaDaOrdem(t, r, QStringLiteral("assinatura_Cli"))},
         {QStringLiteral("created_on"), DataHoraDaOrdem(t, r, QStringLiteral("created_on"))},
         {QStringLiteral("ordem_uuid"), OsUUID},
         {QStringLiteral("created_by"), DispKey}});
}

// One order on the server by its UUID, inserted or updated (without dates, signatures or number
// copy-back). Raises on failure.
void GravarOrdemNoServidor(const TOrdemServico& Ordem)
{
    dm->conexao_Remota.exec(
        QStringLiteral("INSERT INTO ordem_servico (  id, empresa_id, ordem_uuid, cliente_uuid, tecnico_uuid, "
                       "status, descricao,   created_on, created_by, updated_on) VALUES (  "
                       "fn_proximo_sequencial(:empresa_id, 'ordem_servico'), :empresa_id, :ordem_uuid, "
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

bool TOrdemServicoModel::UploadOrdensNaoEnviadas(int EmpresaID, const QString& DispKey, const QString& FuncID,
                                                 const TNotificaCallback& Notifica)
{
    // rowid finds a row whose UUID is still blank, to give it one.
    const TMemTable t =
        dm->conexao.query(QStringLiteral("SELECT rowid AS linha_local, * FROM ordem_servico WHERE (id = 0 or id IS "
                                         "NULL) AND empresa_id = :emp AND tecnico_uuid = :tec"),
                          {{QStringLiteral("emp"), EmpresaID}, {QStringLiteral("tec"), FuncID}});
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico_nova"), TPendenciasSincModel::Envio,
                               TTipoRegistroSinc::Ordem, Notifica);
    if (t.isEmpty()) {
        isolamento.Concluir();
        Notificar(Notifica, QStringLiteral("Nenhuma nova ordem local a ser enviada."), mtInformation);
        return true;
    }

    const int n = t.rowCount();
    for (int r = 0; r < n; ++r) {
        Notificar(Notifica, QStringLiteral("Enviando OS %1 de %2").arg(r + 1).arg(n), mtInformation);
        QString uuid = t.asString(r, QStringLiteral("ordem_uuid"));
        if (uuid.trimmed().isEmpty()) {
            uuid = NovoGUID();
            dm->conexao.exec(
                QStringLiteral("UPDATE ordem_servico SET ordem_uuid = :uuid WHERE rowid = :linha"),
                {{QStringLiteral("uuid"), uuid}, {QStringLiteral("linha"), t.value(r, QStringLiteral("linha_local"))}});
        }

        try {
            isolamento.Gravar(
                uuid, [&] { return RotuloOrdem(0, t.asString(r, QStringLiteral("descricao"))); },
                [&] {
                    bool respostaPerdida = false;
                    try {
                        InserirNoServidor(t, r, EmpresaID, DispKey, FuncID, uuid);
                    } catch (const std::exception&) {
                        if (!InsercaoJaFeita(EmpresaID, DispKey, uuid))
                            throw;
                        respostaPerdida = true;
                    }
                    const bool numerada = AtualizarIdLocalPorUiidServer(EmpresaID, DispKey, uuid, Notifica);
                    // The server row may be older than the local one (or came from the single-order
                    // send, without dates and signatures): keep the order marked changed, so the
                    // changed-order upload sends it whole.
                    if (respostaPerdida && numerada)
                        AlterarStatusSinc(0, uuid, Notifica);
                });
        } catch (const std::exception& e) {
            Notificar(Notifica, QStringLiteral("Erro ao enviar OS UUID ") + uuid + QStringLiteral(": ") + Msg(e),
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
    const TMemTable servidor = LinhaNoServidor(EmpresaID, DispKey, OsUUID);
    if (servidor.isEmpty() || servidor.asInteger(0, QStringLiteral("id")) <= 0)
        return true;
    try {
        // The server's stamp of what the device sent: a later back-office change shows as another.
        dm->conexao.exec(QStringLiteral(" UPDATE ordem_servico SET    id = :id,    updated_on = CURRENT_TIMESTAMP,    "
                                        "Indic_Sync = 1, updated_on_servidor = :servidor  WHERE ordem_uuid = :ordem_uuid"),
                         {{QStringLiteral("id"), servidor.value(0, QStringLiteral("id"))},
                          {QStringLiteral("servidor"), servidor.value(0, QStringLiteral("updated_on"))},
                          {QStringLiteral("ordem_uuid"), OsUUID}});
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, QStringLiteral("Erro ao enviar OS UUID ") + OsUUID + QStringLiteral(": ") + Msg(e),
                  mtError);
        return false;
    }
}

bool TOrdemServicoModel::SincronizarOrdensAtualizadas(int EmpresaID, const QString& TecnicoID,
                                                      const QString& DispKey, const QDateTime& /*DataUltimaSinc*/,
                                                      const TNotificaCallback& Notifica)
{
    // Chosen by the flag, not by time: the device and server clocks need not agree. An order the
    // server has not numbered yet is still a new one, sent by the step before.
    const TMemTable t =
        dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico WHERE ordem_uuid IS NOT NULL AND Indic_Sync = 0 "
                                         "AND id > 0 AND empresa_id = :emp AND tecnico_uuid = :tec"),
                          {{QStringLiteral("emp"), EmpresaID}, {QStringLiteral("tec"), TecnicoID}});
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico"), TPendenciasSincModel::Envio, TTipoRegistroSinc::Ordem,
                               Notifica);
    if (t.isEmpty()) {
        isolamento.Concluir();
        Notificar(Notifica, QStringLiteral("Nenhuma ordem atualizada para enviar."), mtInformation);
        return true;
    }

    const int n = t.rowCount();
    for (int r = 0; r < n; ++r) {
        Notificar(Notifica, QStringLiteral("Enviando ordem atualizada %1 de %2").arg(r + 1).arg(n), mtInformation);
        const QString uuid = t.asString(r, QStringLiteral("ordem_uuid"));
        try {
            isolamento.Gravar(
                uuid,
                [&] { return RotuloOrdem(t.asInteger(r, QStringLiteral("id")), t.asString(r, QStringLiteral("descricao"))); },
                [&] {
                    EnviarOrdemAlterada(t, r, EmpresaID, DispKey, TecnicoID);
                    AlterarStatusSinc(1, uuid);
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
    const QString selecao = QStringLiteral(
        "SELECT * FROM ordem_servico WHERE empresa_id = :empresa_id AND tecnico_uuid = :tecnico_uuid AND ");
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico"), TPendenciasSincModel::Recebimento,
                               TTipoRegistroSinc::Ordem, Notifica);
    TMemTable t;
    try {
        // Orders the device could not store before come again, however old.
        t = isolamento.BaixarComPendentes(selecao, QStringLiteral("updated_on > :last_mod"),
                                          QStringLiteral("ordem_uuid = :uuid AND updated_on <= :last_mod"),
                                          {{QStringLiteral("empresa_id"), EmpresaID},
                                           {QStringLiteral("tecnico_uuid"), Funcionario_uuid},
                                           {QStringLiteral("last_mod"), DateTimeToSql(UltimaModificacao)}});
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(Msg(e)), mtError);
        return false;
    }

    const int n = t.rowCount();
    for (int r = 0; r < n; ++r) {
        Notificar(Notifica, QStringLiteral("Sincronizando OS %1 de %2").arg(r + 1).arg(n), mtInformation);
        SqlParams params;
        for (const char* coluna :
             {"id", "empresa_id", "cliente_uuid", "tecnico_uuid", "status", "descricao", "data_inicio",
              "data_concluida", "data_cancelada", "created_on", "updated_on", "ordem_uuid", "created_by"})
            params.set(QString::fromLatin1(coluna), t.value(r, QString::fromLatin1(coluna)));
        params.set(QStringLiteral("assin_tecnico"), t.value(r, QStringLiteral("assinatura_Tec")))
            .set(QStringLiteral("assin_cliente"), t.value(r, QStringLiteral("assinatura_Cli")));
        try {
            // A change of the device's own that the server refused is not overwritten: it waits to
            // be sent, and the server's version goes to the history then.
            const QString uuid = t.asString(r, QStringLiteral("ordem_uuid"));
            const bool novidade = !TIsolamentoSinc::VersaoNoDispositivo(
                QStringLiteral("ordem_servico"), QStringLiteral("ordem_uuid"), uuid, t.value(r, QStringLiteral("updated_on")));
            isolamento.Gravar(
                uuid,
                [&] { return RotuloOrdem(t.asInteger(r, QStringLiteral("id")), t.asString(r, QStringLiteral("descricao"))); },
                [&] {
                    dm->conexao.exec(
                        QStringLiteral(
                            "INSERT INTO ordem_servico (id, empresa_id, cliente_uuid, tecnico_uuid, status, descricao, "
                            "data_inicio, data_concluida, data_cancelada, assinatura_Tec, assinatura_Cli, created_on, "
                            "updated_on, ordem_uuid, created_by, Indic_Sync, updated_on_servidor) VALUES (:id, "
                            ":empresa_id, :cliente_uuid, :tecnico_uuid, :status, :descricao, :data_inicio, "
                            ":data_concluida, :data_cancelada, :assin_tecnico, :assin_cliente, :created_on, "
                            ":updated_on, :ordem_uuid, :created_by, 1, :updated_on) ON CONFLICT(ordem_uuid) DO UPDATE "
                            "SET cliente_uuid = :cliente_uuid, tecnico_uuid = :tecnico_uuid, status = :status, "
                            "descricao = :descricao, data_inicio = :data_inicio, data_concluida = :data_concluida, "
                            "data_cancelada = :data_cancelada, assinatura_Tec = :assin_tecnico, assinatura_Cli = "
                            ":assin_cliente, updated_on = :updated_on, ordem_uuid = :ordem_uuid, created_by = "
                            ":created_by, Indic_Sync = 1, updated_on_servidor = :updated_on "
                            "WHERE IFNULL(ordem_servico.Indic_Sync, 1) <> 0"),
                        params);
                },
                novidade);
        } catch (const std::exception& e) {
            Notificar(Notifica,
                      QStringLiteral("Erro ao sincronizar OS ID ") + t.asString(r, QStringLiteral("id")) +
                          QStringLiteral(":") + kQuebra + Msg(e),
                      mtError);
            return false;
        }
    }
    isolamento.Concluir();
    return true;
}

bool TOrdemServicoModel::EnviarOrdemParaServidor(const QString& OrdemUUID, const TNotificaCallback& Notifica)
{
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
    if (t.isEmpty())
        throw Exception(QStringLiteral("Ordem não encontrada no dispositivo: ") + OrdemUUID);
    GravarOrdemNoServidor(OrdemDaLinha(t, 0));
}

bool TOrdemServicoModel::OrdemExisteNoServidor(const QString& OrdemUUID)
{
    try {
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
        const TMemTable t = dm->conexao_Remota.query(
            QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE ordem_uuid IN (%1)").arg(marcadores.join(QStringLiteral(", "))),
            params);
        for (int r = 0; r < t.rowCount(); ++r)
            existentes.insert(t.asString(r, QStringLiteral("ordem_uuid")));
    }
    return existentes;
}
