/*
 * Sends one order edited on the device to the server under optimistic concurrency: every server
 * write names the updated_on it expects to find (versao). If another write lands first, the
 * statement matches no row. Each round reads the server's stamp and, when it differs from the
 * stamp the device last received, archives that version. It then takes the server's clock as the
 * new stamp and runs the conditional UPDATE. On success the local row records the stamp in
 * updated_on_servidor. After kTentativas lost rounds it throws; exceptions from either connection
 * are not caught here.
 */
#include "models/EnvioOrdemAlterada.h"

#include "db/Tdm.h"
#include "models/BaseModel.h"
#include "models/ColunasDaOrdem.h"
#include "models/ResumoSincronizacao.h"

namespace {

// A write that lands between reading the server's version and replacing it is found by the
// replacement itself (it names the version it replaces); after this many the run gives up.
constexpr int kTentativas = 3;

// The updated_on = :versao filter copies only the exact version about to be replaced; if the row
// has already moved on, nothing is copied. INSERT IGNORE makes MySQL skip a row that would break a
// unique key instead of raising.
const QString kCopiarParaHistorico = QStringLiteral(
    "INSERT IGNORE INTO ordem_servico_historico (empresa_id, id, ordem_uuid, cliente_uuid, tecnico_uuid, status, "
    "descricao, data_inicio, data_concluida, data_cancelada, assinatura_Tec, assinatura_Cli, excluida, created_on, "
    "created_by, updated_on, substituida_em, substituida_por_dispositivo, substituida_por_tecnico) "
    "SELECT empresa_id, id, ordem_uuid, cliente_uuid, tecnico_uuid, status, descricao, data_inicio, data_concluida, "
    "data_cancelada, assinatura_Tec, assinatura_Cli, excluida, created_on, created_by, updated_on, CURRENT_TIMESTAMP, "
    ":dispositivo, :tecnico FROM ordem_servico WHERE ordem_uuid = :ordem_uuid AND empresa_id = :empresa_id "
    "AND updated_on = :versao");

// The WHERE on updated_on is the compare-and-swap. tecnico_uuid, excluida, created_on and
// created_by are not in the SET list, so the device never overwrites them.
const QString kSubstituir = QStringLiteral(
    "UPDATE ordem_servico SET   cliente_uuid = :cliente_uuid, status = :status, descricao = :descricao,   "
    "data_inicio = :data_inicio, data_concluida = :data_concluida, data_cancelada = :data_cancelada,   "
    "assinatura_Tec = :assinatura_Tec, assinatura_Cli = :assinatura_Cli,   updated_on = :carimbo "
    "WHERE ordem_uuid = :ordem_uuid AND empresa_id = :empresa_id AND updated_on = :versao");

// The server's current stamp of the order; no row when it holds none.
TMemTable VersaoNoServidor(const QString& Uuid, int EmpresaID)
{
    // Scoped by empresa_id, so the same uuid under another company is never seen.
    return dm->conexao_Remota.query(
        QStringLiteral("SELECT updated_on FROM ordem_servico WHERE ordem_uuid = :ordem_uuid AND empresa_id = :empresa_id"),
        {{QStringLiteral("ordem_uuid"), Uuid}, {QStringLiteral("empresa_id"), EmpresaID}});
}

} // namespace

void EnviarOrdemAlterada(const TMemTable& Local, int Linha, int EmpresaID, const QString& DispKey,
                         const QString& TecnicoID)
{
    // conhecida is the server stamp the device stored at its last download or send; it is zero in
    // an older file.
    const QString uuid = Local.asString(Linha, QStringLiteral("ordem_uuid"));
    const QDateTime conhecida = Local.asDateTime(Linha, QStringLiteral("updated_on_servidor"));
    // The order's values are bound once. Each round only adds carimbo and versao to the same
    // parameter set.
    SqlParams p{{QStringLiteral("cliente_uuid"), Local.value(Linha, QStringLiteral("cliente_uuid"))},
                {QStringLiteral("status"), Local.value(Linha, QStringLiteral("status"))},
                {QStringLiteral("descricao"), Local.value(Linha, QStringLiteral("descricao"))},
                {QStringLiteral("data_inicio"), DataHoraDaOrdem(Local, Linha, QStringLiteral("data_inicio"))},
                {QStringLiteral("data_concluida"), DataHoraDaOrdem(Local, Linha, QStringLiteral("data_concluida"))},
                {QStringLiteral("data_cancelada"), DataHoraDaOrdem(Local, Linha, QStringLiteral("data_cancelada"))},
                {QStringLiteral("assinatura_Tec"), AssinaturaDaOrdem(Local, Linha, QStringLiteral("assinatura_Tec"))},
                {QStringLiteral("assinatura_Cli"), AssinaturaDaOrdem(Local, Linha, QStringLiteral("assinatura_Cli"))},
                {QStringLiteral("ordem_uuid"), uuid},
                {QStringLiteral("empresa_id"), EmpresaID}};

    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        const TMemTable atual = VersaoNoServidor(uuid, EmpresaID);
        // No server row: the function returns without writing anything and leaves
        // updated_on_servidor unchanged.
        if (atual.isEmpty())
            return;
        const QDateTime versao = atual.asDateTime(0, QStringLiteral("updated_on"));
        // A file from before the device kept the server's version knows none: nothing to compare.
        const bool alteradaNoEscritorio = IsDateTimeSet(conhecida) && versao != conhecida;
        // Example: the device last saw 10:00 and the server now holds 10:05, so the 10:05 version
        // is archived with the sending device and technician before being replaced. With conhecida
        // zero, nothing is ever archived.
        if (alteradaNoEscritorio)
            dm->conexao_Remota.exec(kCopiarParaHistorico, {{QStringLiteral("dispositivo"), DispKey},
                                                          {QStringLiteral("tecnico"), TecnicoID},
                                                          {QStringLiteral("ordem_uuid"), uuid},
                                                          {QStringLiteral("empresa_id"), EmpresaID},
                                                          {QStringLiteral("versao"), versao}});

        // The server's clock stamps the change, and the device keeps that very stamp.
        QDateTime carimbo = dm->conexao_Remota.scalar(QStringLiteral("SELECT CURRENT_TIMESTAMP()")).toDateTime();
        // The stamp is normalised once, so the value written to the server and the one stored on
        // the device are the same.
        carimbo = AsWallClockUtc(carimbo);
        p.set(QStringLiteral("carimbo"), carimbo).set(QStringLiteral("versao"), versao);
        if (dm->conexao_Remota.exec(kSubstituir, p) == 0) {
            // Nothing changed: either the row already held these values under this very stamp, or
            // another write came in between and the next round compares again.
            const TMemTable depois = VersaoNoServidor(uuid, EmpresaID);
            // The stamp moved, so another write got in: the next round reads again and may archive
            // that newer version. If the row still holds versao, or has vanished, the send counts
            // as done.
            if (!depois.isEmpty() && depois.asDateTime(0, QStringLiteral("updated_on")) != versao)
                continue;
            // The row already held this version, so the device records versao as its known stamp.
            carimbo = versao;
        }
        // The conflict enters the run's summary only after the write has gone through, naming the
        // order by its local id.
        if (alteradaNoEscritorio)
            TResumoSincronizacao::Conflito(
                QStringLiteral("OS %1: alterada também no escritório; versão do dispositivo enviada")
                    .arg(Local.asInteger(Linha, QStringLiteral("id"))));
        // Storing the stamp locally makes the next send compare against this version.
        dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET updated_on_servidor = :carimbo WHERE ordem_uuid = :uuid"),
                         {{QStringLiteral("carimbo"), carimbo}, {QStringLiteral("uuid"), uuid}});
        return;
    }
    // Reached only when every round lost to another write on the server.
    throw EDatabaseError(QStringLiteral("A OS %1 mudou no servidor durante o envio; tente sincronizar de novo.")
                             .arg(Local.asInteger(Linha, QStringLiteral("id"))));
}
