// Service orders: the local store.
#include "models/OrdemServicoModel.h"

#include "db/Tdm.h"

#include <QStringList>

namespace {

// Joins the lines of statements built from string lists; they only need whitespace between
// fragments, so the same separator also joins notice texts.
const QString kQuebra = QStringLiteral("\r\n");

// The exception text read as UTF-8, for appending to a user notice.
QString Msg(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The date column stamped on entering a status, or nothing.
QString LinhaDaDataDoStatus(const QString& NovoStatus)
{
    // Trimmed and upper-cased only to choose the column: " em_andamento" still stamps data_inicio,
    // while "ABERTA" or an unknown status adds nothing and only the status itself changes.
    const QString status = NovoStatus.trimmed().toUpper();
    if (status == QLatin1String("EM_ANDAMENTO"))
        return QStringLiteral(", data_inicio = CURRENT_TIMESTAMP");
    if (status == QLatin1String("CONCLUIDA"))
        return QStringLiteral(", data_concluida = CURRENT_TIMESTAMP");
    if (status == QLatin1String("CANCELADA"))
        return QStringLiteral(", data_cancelada = CURRENT_TIMESTAMP");
    return QString();
}

// Status filter of the list: 1..4 pick one status; anything else means all.
QString StatusDoFiltro(int Status)
{
    // For example 2 gives EM_ANDAMENTO, while 0, 5 or -1 give an empty string, and the caller then
    // adds no status condition.
    switch (Status) {
    case 1:
        return QStringLiteral("ABERTA");
    case 2:
        return QStringLiteral("EM_ANDAMENTO");
    case 3:
        return QStringLiteral("CONCLUIDA");
    case 4:
        return QStringLiteral("CANCELADA");
    default:
        return QString();
    }
}

// The user's text as a literal LIKE pattern: % and _ typed by the user match themselves.
bool SalvarAssinatura(const QString& Coluna, const QString& OrdemUUID, const QByteArray& Stream)
{
    // Stores the signature bytes in the given column (always one of the two fixed signature column
    // names in this file), bumps updated_on and sets Indic_Sync to 0 so the next upload carries
    // it. The row count is not checked: true means the statement ran, even when no order has that
    // UUID.
    try {
        dm->conexao.exec(QStringLiteral(" UPDATE ordem_servico SET    %1 = :blob,    updated_on = CURRENT_TIMESTAMP,   "
                                        " Indic_Sync = 0 WHERE ordem_uuid = :uuid")
                             .arg(Coluna),
                         {{QStringLiteral("blob"), QVariant(Stream)}, {QStringLiteral("uuid"), OrdemUUID}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Stream is emptied first, so every false return leaves it empty, whatever it held before.
bool CarregarAssinatura(const QString& Coluna, const QString& OrdemUUID, QByteArray& Stream)
{
    Stream.clear();
    try {
        const TMemTable t =
            dm->conexao.query(QStringLiteral("SELECT %1 FROM ordem_servico WHERE ordem_uuid = :ordem_uuid").arg(Coluna),
                              {{QStringLiteral("ordem_uuid"), OrdemUUID.trimmed()}});
        // No such order and a stored NULL signature both count as nothing to load.
        if (t.isEmpty() || t.isNull(0, Coluna))
            return false;
        Stream = t.asBytes(0, Coluna);
        return true;
    } catch (const std::exception&) {
        Stream.clear();
        return false;
    }
}

} // namespace

// Maps one row of an ordem_servico selection to the struct by column name; the row's ordem_uuid
// column becomes os_uuid.
TOrdemServico TOrdemServicoModel::OrdemDaLinha(const TMemTable& Linhas, int Linha)
{
    TOrdemServico o;
    o.ID = Linhas.asInteger(Linha, QStringLiteral("id"));
    o.EmpresaID = Linhas.asInteger(Linha, QStringLiteral("empresa_id"));
    o.Tecnico_Uuid = Linhas.asString(Linha, QStringLiteral("tecnico_uuid"));
    o.Cliente_Uuid = Linhas.asString(Linha, QStringLiteral("cliente_uuid"));
    o.Descricao = Linhas.asString(Linha, QStringLiteral("descricao"));
    o.Status = Linhas.asString(Linha, QStringLiteral("status"));
    o.Created_by = Linhas.asString(Linha, QStringLiteral("created_by"));
    o.os_uuid = Linhas.asString(Linha, QStringLiteral("ordem_uuid"));
    o.created_on = Linhas.asDateTime(Linha, QStringLiteral("created_on"));
    o.updated_on = Linhas.asDateTime(Linha, QStringLiteral("updated_on"));
    return o;
}

// The three fields an edit may change are bound on both paths; the insert path binds the remaining
// columns further down.
bool TOrdemServicoModel::SalvarOuAtualizar(const TOrdemServico& AOrdem)
{
    SqlParams params{{QStringLiteral("descricao"), AOrdem.Descricao},
                     {QStringLiteral("cliente_uuid"), AOrdem.Cliente_Uuid},
                     {QStringLiteral("status"), AOrdem.Status}};
    QString sql;
    // A blank or whitespace-only os_uuid means a new order. The test trims it, but the update
    // binds os_uuid as given.
    if (!AOrdem.os_uuid.trimmed().isEmpty()) {
        sql = QStringLiteral(
            " UPDATE ordem_servico SET    descricao = :descricao,    cliente_uuid = :cliente_uuid,    status = "
            ":status, updated_on = CURRENT_TIMESTAMP,    Indic_Sync = 0  WHERE ordem_uuid = :os_uuid");
        params.set(QStringLiteral("os_uuid"), AOrdem.os_uuid);
    } else {
        // Created and last changed at one moment, the one the editor showed: a new order never sent.
        sql = QStringList{QStringLiteral("INSERT INTO ordem_servico ("),
                          QStringLiteral("updated_on,"),
                          QStringLiteral("created_on,"),
                          QStringLiteral("descricao,"),
                          QStringLiteral("created_by,"),
                          QStringLiteral("ordem_uuid,"),
                          QStringLiteral("status,"),
                          QStringLiteral("tecnico_uuid,"),
                          QStringLiteral("cliente_uuid,"),
                          QStringLiteral("empresa_id,"),
                          QStringLiteral("id"),
                          QStringLiteral(")"),
                          QStringLiteral("VALUES ("),
                          QStringLiteral("COALESCE(:created_on, CURRENT_TIMESTAMP),"),
                          QStringLiteral("COALESCE(:created_on, CURRENT_TIMESTAMP),"),
                          QStringLiteral(":descricao,"),
                          QStringLiteral(":created_by,"),
                          QStringLiteral(":os_uuid,"),
                          QStringLiteral(":status,"),
                          QStringLiteral(":tecnico_uuid,"),
                          QStringLiteral(":cliente_uuid,"),
                          QStringLiteral(":empresa_id,"),
                          QStringLiteral("0"),
                          QStringLiteral(");")}
                  .join(kQuebra);
        // A fresh UUID is bound here, so the caller's blank os_uuid is never stored. A created_on
        // that is not set binds NULL, and the COALESCE above then stamps both dates with the
        // database's current time. Id 0 marks the order as not yet numbered by the server, which
        // is the condition the new-order upload selects on.
        params.set(QStringLiteral("empresa_id"), AOrdem.EmpresaID)
            .set(QStringLiteral("tecnico_uuid"), AOrdem.Tecnico_Uuid)
            .set(QStringLiteral("created_by"), AOrdem.Created_by)
            .set(QStringLiteral("created_on"), DateTimeOrNull(AOrdem.created_on))
            .set(QStringLiteral("os_uuid"), NovoGUID());
    }
    try {
        // An update that found no row saved nothing: the order is gone.
        return dm->conexao.exec(sql, params) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool TOrdemServicoModel::GetOrdemFromUUID(const QString& OsUUID, TOrdemServico& AOrdem)
{
    // Cleared before the query, so on any false return the caller holds a default order rather
    // than stale data.
    AOrdem = TOrdemServico{};
    try {
        const TMemTable t =
            dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico WHERE ordem_uuid = :os_uuid "),
                              {{QStringLiteral("os_uuid"), OsUUID.trimmed()}});
        if (t.isEmpty())
            return false;
        AOrdem = OrdemDaLinha(t, 0);
        return true;
    } catch (const std::exception&) {
        AOrdem = TOrdemServico{};
        return false;
    }
}

bool TOrdemServicoModel::AtualizarStatus(const QString& OsUUID, const QString& NovoStatus,
                                         const TNotificaCallback& Notifica)
{
    // Indic_Sync = 0 queues the order for the changed-order upload; the status date line, when
    // there is one, goes between these assignments and the WHERE.
    QStringList sql{QStringLiteral("UPDATE ordem_servico SET"), QStringLiteral("status = :status, Indic_Sync = 0"),
                    QStringLiteral(", updated_on = CURRENT_TIMESTAMP")};
    const QString data = LinhaDaDataDoStatus(NovoStatus);
    if (!data.isEmpty())
        sql << data;
    sql << QStringLiteral("WHERE ordem_uuid = :uuid");
    try {
        // NovoStatus is stored exactly as passed; only the choice of the date column is case- and
        // space-insensitive. The call returns false when no row matched the UUID.
        return dm->conexao.exec(sql.join(kQuebra),
                                {{QStringLiteral("status"), NovoStatus}, {QStringLiteral("uuid"), OsUUID}}) > 0;
    } catch (const std::exception& e) {
        Notificar(Notifica, QStringLiteral("Erro ao atualizar status: ") + Msg(e), mtError);
        return false;
    }
}

bool TOrdemServicoModel::CancelarOrdem(const QString& OsUUID, const TNotificaCallback& Notifica)
{
    // Sets the status and its date directly rather than through AtualizarStatus, so no notice is
    // raised when this update fails.
    bool cancelada = false;
    try {
        cancelada =
            dm->conexao.exec(
                QStringLiteral("UPDATE ordem_servico SET status = :status, data_cancelada = CURRENT_TIMESTAMP, "
                               "updated_on = CURRENT_TIMESTAMP, Indic_Sync = 0 WHERE ordem_uuid = :uuid"),
                {{QStringLiteral("status"), QStringLiteral("CANCELADA")}, {QStringLiteral("uuid"), OsUUID}}) > 0;
    } catch (const std::exception&) {
        cancelada = false;
    }
    // Runs whether or not the update above succeeded or matched a row. Its result does not change
    // the value returned.
    AlterarStatusSinc(0, OsUUID, Notifica);
    return cancelada;
}

bool TOrdemServicoModel::AlterarStatusSinc(int NewStatus, const QString& OsUUID, const TNotificaCallback& Notifica)
{
    try {
        // Only 1 is stored as 1: NewStatus 2 or -1 marks the order changed, exactly as 0 does. A
        // UUID that matches no row still returns true.
        dm->conexao.exec(
            QStringLiteral(" UPDATE ordem_servico SET    Indic_Sync = :Indic_Sync  WHERE ordem_uuid = :ordem_uuid"),
            {{QStringLiteral("Indic_Sync"), NewStatus == 1 ? 1 : 0}, {QStringLiteral("ordem_uuid"), OsUUID}});
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica,
                  QStringLiteral("Erro ao alterar status de sincronização da OS UUID ") + OsUUID +
                      QStringLiteral(": ") + Msg(e),
                  mtError);
        return false;
    }
}

void TOrdemServicoModel::GetListar(int OffSet, int Limit, const QString& Filtro, int Status, const QDateTime& dtIni,
                                   const QDateTime& dtFim, const QString& FuncUUID, TMemTable& dsLista,
                                   const TNotificaCallback& Notifica)
{
    // Selects only the columns the list shows. The LEFT JOIN keeps an order whose client is not
    // stored locally, with a NULL Razao.
    QStringList sql{QStringLiteral("SELECT"),
                    QStringLiteral("os.id,"),
                    QStringLiteral("os.ordem_uuid,"),
                    QStringLiteral("os.descricao,"),
                    QStringLiteral("os.status,"),
                    QStringLiteral("os.data_inicio,"),
                    QStringLiteral("os.created_on,"),
                    QStringLiteral("os.updated_on,"),
                    QStringLiteral("os.Indic_Sync,"),
                    QStringLiteral("os.cliente_uuid,"),
                    QStringLiteral("cli.Razao"),
                    QStringLiteral("FROM"),
                    QStringLiteral("ordem_servico os"),
                    QStringLiteral("LEFT JOIN clientes cli ON cli.cliente_uuid = os.cliente_uuid"),
                    QStringLiteral("WHERE"),
                    QStringLiteral("os.empresa_id IS NOT NULL"),
                    QStringLiteral("AND os.tecnico_uuid = :tec"),
                    QStringLiteral("AND (excluida_local IS NULL OR excluida_local = 0)")};
    // Only orders of this technician are listed, and orders marked deleted locally are hidden.
    SqlParams params{{QStringLiteral("tec"), FuncUUID}};

    const QString status = StatusDoFiltro(Status);
    if (!status.isEmpty()) {
        sql << QStringLiteral("AND os.status = :status");
        params.set(QStringLiteral("status"), status);
    }
    // A blank filter after trimming adds no condition; otherwise the pattern is matched with
    // backslash as the LIKE escape character.
    const QString filtro = Filtro.trimmed();
    if (!filtro.isEmpty()) {
        sql << QStringLiteral("AND os.descricao LIKE :desc ESCAPE '\\'");
        params.set(QStringLiteral("desc"), PadraoBuscaLiteral(filtro));
    }
    // If either date is unset, no date condition is added at all. With first day D and last day E,
    // rows run from the UTC start of local day D up to, but not including, the UTC start of local
    // day E+1, so all of day E is included.
    if (IsDateTimeSet(dtIni) && IsDateTimeSet(dtFim)) {
        // The dates are days of the device's calendar; created_on is UTC text. Comparing the column
        // itself with the UTC bounds of those days keeps the range on the index.
        sql << QStringLiteral("AND os.created_on >= :data_ini") << QStringLiteral("AND os.created_on < :data_fim");
        params.set(QStringLiteral("data_ini"), DateTimeToSql(LocalDayStartUtc(dtIni.date())))
            .set(QStringLiteral("data_fim"), DateTimeToSql(LocalDayStartUtc(dtFim.date().addDays(1))));
    }
    // Newest first with LIMIT/OFFSET paging: OffSet 40 with Limit 20 gives rows 41 to 60 of that
    // order.
    sql << QStringLiteral("ORDER BY os.created_on DESC") << QStringLiteral("LIMIT :lim OFFSET :off");
    params.set(QStringLiteral("lim"), Limit).set(QStringLiteral("off"), OffSet);

    try {
        // The page is assigned only after the query returns, so a failure leaves dsLista with its
        // previous rows.
        dsLista.assign(dm->conexao.query(sql.join(kQuebra), params));
    } catch (const std::exception& e) {
        Notificar(Notifica, QStringLiteral("Falha ao localizar ordens de serviço: ") + kQuebra + Msg(e), mtError);
    }
}

int TOrdemServicoModel::GetCount()
{
    try {
        // Rows without an empresa_id are left out; the technician and the local deletion mark are
        // not filtered here.
        const QString sql = QStringList{QStringLiteral("SELECT"), QStringLiteral("COUNT(*)"),
                                        QStringLiteral("FROM"),   QStringLiteral("ordem_servico"),
                                        QStringLiteral("WHERE"),  QStringLiteral("empresa_id IS NOT NULL")}
                                .join(kQuebra);
        // Reaching the catch gives -1, so a caller can tell failure apart from an empty store (0).
        return dm->conexao.scalar(sql).toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

// Technician and client signatures differ only in the column they use.
bool TOrdemServicoModel::SalvarAssinaturaTecnico(const QString& OrdemUUID, const QByteArray& Stream)
{
    return SalvarAssinatura(QStringLiteral("assinatura_Tec"), OrdemUUID, Stream);
}

bool TOrdemServicoModel::SalvarAssinaturaCliente(const QString& OrdemUUID, const QByteArray& Stream)
{
    return SalvarAssinatura(QStringLiteral("assinatura_Cli"), OrdemUUID, Stream);
}

bool TOrdemServicoModel::CarregarAssinaturaTecnico(const QString& OrdemUUID, QByteArray& Stream)
{
    return CarregarAssinatura(QStringLiteral("assinatura_Tec"), OrdemUUID, Stream);
}

bool TOrdemServicoModel::CarregarAssinaturaCliente(const QString& OrdemUUID, QByteArray& Stream)
{
    return CarregarAssinatura(QStringLiteral("assinatura_Cli"), OrdemUUID, Stream);
}
