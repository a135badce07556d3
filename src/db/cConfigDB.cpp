#include "db/cConfigDB.h"

#include "db/AppPaths.h"
#include "db/ArquivoPrivado.h"
#include "db/CamposSincronizados.h"
#include "db/ConversaoSenhas.h"
#include "db/Exception.h"
#include "db/ModeloConfiguracao.h"
#include "db/MySqlConnection.h"
#include "db/RemoteConfig.h"
#include "db/SqliteConnection.h"
#include "db/TransacaoLocal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Columns that joined tables an older file may already hold with rows, each added in place and then
// given, on those rows, the value they would have had (no statement when the default is right).
struct TColunaNova {
    const char* tabela;
    const char* coluna;
    const char* declaracao;
    const char* valorNasLinhasAntigas;
};

// What a device held when its last completed run started (a minute after that run's mark, the
// safety margin the run keeps) had been received from the server, or sent to it, by that run: only
// what changed after it still has to go, so the first run after the upgrade neither sends every
// file again nor writes older copies over edits made on the server. Clients are never changed on
// the device, so of them only the rows the old rule still had to send (new since the mark) stay
// pending.
const TColunaNova kColunasNovas[] = {
    {"clientes", "Indic_Sync", "INTEGER (1) DEFAULT (0)",
     "UPDATE clientes SET Indic_Sync = 1 WHERE NOT (created_on = updated_on AND "
     "created_on > (SELECT lastMod_Clientes FROM config_local LIMIT 1))"},
    {"ordem_servico_itens", "Indic_Sync", "INTEGER (1) DEFAULT (0)",
     "UPDATE ordem_servico_itens SET Indic_Sync = 1 WHERE updated_on <= "
     "(SELECT datetime(lastMod_ordem_servico, '+60 seconds') FROM config_local LIMIT 1)"},
    {"ordem_servico_anexos", "Indic_Sync", "INTEGER (1) DEFAULT (0)",
     "UPDATE ordem_servico_anexos SET Indic_Sync = 1 WHERE updated_on <= "
     "(SELECT datetime(lastMod_ordem_servico, '+60 seconds') FROM config_local LIMIT 1)"},
    // Empty until the technician takes the device's older, shared mark.
    {"funcionario", "lastMod_ordem_servico", "DATETIME", nullptr},
    // The server's version a record was last received or sent in. An older file knows none: a record
    // in step is compared with the server's at its next download; a change waiting to be sent counts
    // as the device's own, column by column (-1, kVersaoIncerta); a new order stays new.
    {"ordem_servico", "versao_servidor", "INTEGER",
     "UPDATE ordem_servico SET versao_servidor = -1 WHERE Indic_Sync = 0 AND id > 0"},
    {"ordem_servico_itens", "versao_servidor", "INTEGER",
     "UPDATE ordem_servico_itens SET versao_servidor = -1 WHERE Indic_Sync = 0"},
    {"ordem_servico_anexos", "versao_servidor", "INTEGER",
     "UPDATE ordem_servico_anexos SET versao_servidor = -1 WHERE Indic_Sync = 0"},
    // An older file remembered the password itself; its e-mail stays, the password is asked once more.
    {"config_local", "Token_Lembrete", "TEXT", nullptr},
    {"config_local", "Selo_Lembrete", "TEXT", nullptr},
    // Templates and custom fields are fetched from the start, whatever the file's catalogue mark.
    {"config_local", "LastMod_Checklists", "DATETIME",
     "UPDATE config_local SET LastMod_Checklists = '1899-12-30 00:00:00'"},
    {"ordem_servico", "checklist_modelo_id", "INTEGER", nullptr},
};

// Tables that joined the schema after files were already in use.
const char* const kTabelasNovas[] = {"sinc_pendencias", "ultima_sincronizacao", "sinc_alteracoes", "sinc_exclusoes"};

bool ColunaExiste(const QString& path, const QString& table, const QString& column)
{
    TSqliteConnection conn(path, TSqliteConnection::OpenMode::ReadWrite);
    const TMemTable t =
        conn.query(QStringLiteral("SELECT name FROM pragma_table_info(:tabela) WHERE name = :coluna COLLATE NOCASE"),
                   {{QStringLiteral("tabela"), table}, {QStringLiteral("coluna"), column}});
    return !t.isEmpty();
}

// Adds the newer columns in place, keeping the rows of an older file.
void AdicionarColunasNovas(const QString& path)
{
    for (const TColunaNova& nova : kColunasNovas) {
        const QString table = QString::fromLatin1(nova.tabela);
        const QString column = QString::fromLatin1(nova.coluna);
        if (!TabelaExiste(path, table) || ColunaExiste(path, table, column))
            continue;
        const QString alter =
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, QString::fromLatin1(nova.declaracao));
        if (ExecutarSQL(path, alter, true) && nova.valorNasLinhasAntigas)
            ExecutarSQL(path, QString::fromLatin1(nova.valorNasLinhasAntigas), true);
    }
}

QStringList ColunasDe(TSqliteConnection& conn, const QString& table)
{
    const TMemTable t = conn.query(QStringLiteral("SELECT name FROM pragma_table_info(:tabela) ORDER BY cid"),
                                   {{QStringLiteral("tabela"), table}});
    QStringList colunas;
    for (int i = 0; i < t.rowCount(); ++i)
        colunas << t.asString(i, QStringLiteral("name"));
    return colunas;
}

// Makes the table again from the schema with its rows kept (the columns both versions have); its
// indexes and triggers come back with the schema's own, made after this.
void RecriarComLinhas(TSqliteConnection& conn, const QString& tabela, const QStringList& antigas)
{
    TTransacaoLocal transacao(conn);
    conn.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_antiga").arg(tabela));
    conn.exec(ScriptCriarTabela(tabela));
    QStringList comuns;
    for (const QString& coluna : ColunasDe(conn, tabela))
        if (antigas.contains(coluna, Qt::CaseInsensitive))
            comuns << coluna;
    conn.exec(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1_antiga").arg(tabela, comuns.join(QStringLiteral(", "))));
    conn.exec(QStringLiteral("DROP TABLE %1_antiga").arg(tabela));
    transacao.Confirmar();
}

// Tables an older file holds in an older shape, each made again with its rows kept when it lacks the
// column that tells the newer one:
// - the attachments' file came before other columns, where a file received a block at a time would be
//   written whole in memory (each file is read whole once, as opening it does);
// - one list of waiting records served every technician of the device: its rows keep an empty
//   technician, which every technician's run reads and settles;
// - the checklist and custom field tables had no synchronisation columns (nothing wrote them yet).
struct TTabelaRefeita {
    const char* tabela;
    bool (*Antiga)(const QStringList& colunas);
};

bool SemColuna(const QStringList& Colunas, const char* Coluna)
{
    return !Colunas.contains(QString::fromLatin1(Coluna), Qt::CaseInsensitive);
}

const TTabelaRefeita kTabelasRefeitas[] = {
    {"ordem_servico_anexos",
     [](const QStringList& c) {
         return !SemColuna(c, "arquivo_anexo") && c.last().compare(QLatin1String("arquivo_anexo"), Qt::CaseInsensitive) != 0;
     }},
    {"sinc_pendencias", [](const QStringList& c) { return SemColuna(c, "tecnico_uuid"); }},
    {"campos_personalizados", [](const QStringList& c) { return SemColuna(c, "opcoes"); }},
    {"checklist_itens", [](const QStringList& c) { return SemColuna(c, "opcoes"); }},
    {"checklist_resposta", [](const QStringList& c) { return SemColuna(c, "resposta_uuid"); }},
    {"ordem_campos_valor", [](const QStringList& c) { return SemColuna(c, "valor_uuid"); }},
};

void RefazerTabelasAntigas(const QString& path)
{
    TSqliteConnection conn(path, TSqliteConnection::OpenMode::ReadWrite);
    for (const TTabelaRefeita& t : kTabelasRefeitas) {
        const QString tabela = QString::fromLatin1(t.tabela);
        const QStringList antigas = ColunasDe(conn, tabela);
        if (!antigas.isEmpty() && t.Antiga(antigas))
            RecriarComLinhas(conn, tabela, antigas);
    }
}

bool BancoIntegro(const QString& path)
{
    try {
        TSqliteConnection conn(path, TSqliteConnection::OpenMode::ReadWrite);
        const TMemTable t = conn.query(QStringLiteral("PRAGMA quick_check"));
        return t.rowCount() == 1 && t.value(0, 0).toString() == QLatin1String("ok");
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

QString TConfigDB::SepararBancoDanificado()
{
    const QString path = AppPaths::DatabasePath();
    if (!QFileInfo::exists(path) || BancoIntegro(path))
        return {};
    const QFileInfo original(path);
    const QString carimbo = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString guardado;
    for (int n = 0; guardado.isEmpty() || QFileInfo::exists(guardado); ++n)
        guardado = original.dir().filePath(original.completeBaseName() + QStringLiteral("-danificado-") + carimbo +
                                           (n > 0 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".") +
                                           original.suffix());
    // The journal belongs to that file: left behind it would be replayed into the new one.
    for (const QString& sufixo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + sufixo) && !QFile::rename(path + sufixo, guardado + sufixo))
            throw Exception(QStringLiteral("Erro ao separar o banco de dados danificado: ") +
                            QDir::toNativeSeparators(path + sufixo));
    }
    return guardado;
}

void TConfigDB::AtualizarBancoLocal()
{
    const QString path = AppPaths::DatabasePath();
    if (!QFileInfo::exists(path)) {
        if (!CriarBancoSQLite(path))
            return;
        ExecutarScriptBanco(path);
    }
    // A file made by an older version, or copied in, may be readable by anyone on the machine.
    ArquivoPrivado::RestringirBanco(path);
    if (!TabelaExiste(path, QStringLiteral("produto_servico")))
        ExecutarScriptBanco(path);
    AdicionarColunasNovas(path);
    for (const char* tabela : kTabelasNovas)
        ExecutarSQL(path, ScriptCriarTabela(QString::fromLatin1(tabela)), true);
    RefazerTabelasAntigas(path);
    if (TabelaExiste(path, QStringLiteral("funcionario")))
        ProtegerSenhasGuardadas(path);
    // A file made before an index or a trigger joined the schema gains it; one whose table or column
    // the file lacks is skipped.
    for (const QString& sql : ScriptIndices() + ScriptGatilhosAlteracoes())
        ExecutarSQL(path, sql, true);
}

bool TConfigDB::DeletarRecriarBanco()
{
    const QString path = AppPaths::DatabasePath();
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return false;
    // A stale journal beside a new file would be replayed into it.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix) && !QFile::remove(path + suffix))
            return false;
    }
    if (!CriarBancoSQLite(path))
        return false;
    ExecutarScriptBanco(path);
    return true;
}

bool TConfigDB::SetConfigDBLocal(TSqliteConnection& Conexao)
{
    Conexao.close();
    QString path;
    try {
        path = AppPaths::DatabasePath();
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Erro ao configurar diretorios: ") + QString::fromUtf8(e.what()));
    }
    try {
        Conexao.setDatabase(path);
        // The file exists by now; opening without creating keeps a failed creation visible.
        Conexao.setOpenMode(TSqliteConnection::OpenMode::ReadWrite);
        Conexao.open();
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Erro de conexão com o banco de dados: ") + e.message());
    }
    return true;
}

bool TConfigDB::SetConfigDBRemoto(TMySqlConnection& Conexao)
{
    try {
        Conexao.close();
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Erro ao encerrar conexão com servidor: ") + e.message());
    }
    try {
        CriarModeloConfiguracao();
        Conexao.setSettings(RemoteDatabaseSettings());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool CriarBancoSQLite(const QString& path)
{
    if (path.isEmpty())
        return false;
    // SQLite would make the file with the process's umask; its journals take the file's permissions.
    if (!ArquivoPrivado::Criar(path))
        return false;
    try {
        TSqliteConnection conn(path, TSqliteConnection::OpenMode::CreateUTF8);
        conn.open();
        return conn.isConnected();
    } catch (const std::exception&) {
        return false;
    }
}

bool TabelaExiste(const QString& path, const QString& table)
{
    if (path.isEmpty() || table.isEmpty())
        return false;
    TSqliteConnection conn(path, TSqliteConnection::OpenMode::CreateUTF8);
    const TMemTable t =
        conn.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = :TableName"),
                   {{QStringLiteral("TableName"), table}});
    return !t.isEmpty();
}

bool ExecutarSQL(const QString& path, const QString& sql, bool readWrite)
{
    if (path.isEmpty() || sql.isEmpty())
        return false;
    try {
        TSqliteConnection conn(path, readWrite ? TSqliteConnection::OpenMode::ReadWrite
                                               : TSqliteConnection::OpenMode::CreateUTF8);
        conn.exec(sql);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ExecutarScriptBanco(const QString& path)
{
    QStringList script;
    MontarScriptBanco(script);
    QString buffer;
    for (const QString& raw : script) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        buffer += QStringLiteral("\r\n") + line;
        if (line.endsWith(QLatin1Char(';'))) {
            while (!buffer.isEmpty() && buffer.back().isSpace())
                buffer.chop(1);
            buffer.chop(1);
            // A failing statement is skipped; the rest of the script still runs.
            ExecutarSQL(path, buffer, true);
            buffer.clear();
        }
    }
}
