/*
 * Runs SQL on a local SQLite file and hands back rows and change counts. run walks a text one
 * statement at a time, binds each named parameter from SqlParams, steps all rows into a TMemTable
 * and reports errors through fail, which throws ERegistroRecusado when MotivoRecusaDispositivo
 * names a reason and EDatabaseError otherwise. A text that prepares as a single statement is kept
 * in a cache keyed by its UTF-8 bytes, evicted oldest first and finalized on close.
 */
#include "db/SqliteConnection.h"

#include "db/DateTimeUtil.h"
#include "db/Exception.h"
#include "db/MotivoRecusa.h"
#include "db/RegistroRecusado.h"

#include <QDate>
#include <sqlite3.h>

#include <algorithm>

namespace {

// Cap on kept statements: the 65th distinct text finalizes the oldest.
constexpr size_t kComandosGuardados = 64;

// One prepared statement for the length of a call: a kept one is reset for its next run, any other
// finalized.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    bool guardado = false;
    // A kept statement stays owned by the cache and is only reset; any other is finalized here,
    // also when a bind or a step throws.
    ~Statement()
    {
        if (!guardado) {
            sqlite3_finalize(stmt);
            return;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

bool SoEspacos(const char* Inicio, const char* Fim)
{
    // Semicolons count as space, so 'SELECT 1;' followed by a newline is still one statement and
    // can be kept.
    return std::all_of(Inicio, Fim, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == ';'; });
}

// Text and BLOB bytes are bound with SQLITE_STATIC, so the caller's keepAlive buffer must stay
// alive while the statement steps.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v, QByteArray& keepAlive)
{
    if (v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        // Every integer kind, bool included, binds as a 64-bit integer, true as 1.
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    case QMetaType::QDateTime:
        keepAlive = DateTimeToSql(v.toDateTime()).toUtf8();
        break;
    case QMetaType::QDate:
        // A QDate becomes zero-padded year-month-day text; a QDateTime takes DateTimeToSql's form.
        keepAlive = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        break;
    case QMetaType::QByteArray: {
        keepAlive = v.toByteArray();
        sqlite3_bind_blob64(stmt, index, keepAlive.constData(), sqlite3_uint64(keepAlive.size()), SQLITE_STATIC);
        return;
    }
    default:
        // Every other type, QString included, binds as its toString text in UTF-8.
        keepAlive = v.toString().toUtf8();
        break;
    }
    sqlite3_bind_text64(stmt, index, keepAlive.constData(), sqlite3_uint64(keepAlive.size()), SQLITE_STATIC,
                        SQLITE_UTF8);
}

QVariant columnValue(sqlite3_stmt* stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        // Integers come back as qlonglong whatever was bound, so a bool column reads as 0 or 1.
        return QVariant(qlonglong(sqlite3_column_int64(stmt, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, c));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                          sqlite3_column_bytes(stmt, c)));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt, c);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt, c)));
    }
    default:
        return QVariant();
    }
}

} // namespace

TSqliteConnection::TSqliteConnection(QString database, OpenMode mode) : m_database(std::move(database)), m_mode(mode)
{
}

TSqliteConnection::~TSqliteConnection()
{
    close();
}

void TSqliteConnection::fail(const QString& context)
{
    QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    if (!context.isEmpty())
        msg = context + msg;
    // A non-empty reason from the extended code selects ERegistroRecusado instead of
    // EDatabaseError.
    const QString motivo = m_db ? MotivoRecusaDispositivo(sqlite3_extended_errcode(m_db), msg) : QString();
    if (!motivo.isEmpty())
        throw ERegistroRecusado(msg, motivo);
    throw EDatabaseError(msg);
}

void TSqliteConnection::open()
{
    std::lock_guard lock(m_mutex);
    if (m_db)
        return;
    if (m_database.isEmpty())
        throw EDatabaseError(QStringLiteral("Caminho do banco de dados não informado"));
    // CREATE is added only in CreateUTF8 mode, so ReadWrite fails on a missing file.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (m_mode == OpenMode::CreateUTF8)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray path = m_database.toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QStringLiteral("unable to open database file %1: %2")
                                .arg(m_database, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)));
        // sqlite3_open_v2 can return a handle even on failure; it is closed so m_db stays null and
        // a later open tries again.
        sqlite3_close(m_db);
        m_db = nullptr;
        throw EDatabaseError(msg);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // A locked database is retried for up to ten seconds before the busy error is returned.
    sqlite3_busy_timeout(m_db, 10000);
    // A file that is not a database (or is corrupt) only shows itself on the first read.
    char* err = nullptr;
    const int prc = sqlite3_exec(m_db,
                                 "PRAGMA foreign_keys = ON;"
                                 "PRAGMA journal_mode = WAL;"
                                 "PRAGMA synchronous = NORMAL;"
                                 "PRAGMA cache_size = 10000;",
                                 nullptr, nullptr, &err);
    if (prc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(prc));
        sqlite3_free(err);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw EDatabaseError(msg);
    }
}

void TSqliteConnection::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return;
    esquecerGuardados();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

TDbConnection::Result TSqliteConnection::run(const QString& sql, const SqlParams& params)
{
    Result result;
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    const char* end = tail + text.size();
    while (tail < end) {
        Statement st;
        // Only the text's start is looked up: a kept text is one whole statement, so a hit runs it
        // and ends the loop.
        st.stmt = tail == text.constData() ? guardado(text) : nullptr;
        if (st.stmt) {
            st.guardado = true;
            tail = end;
        } else {
            const char* next = nullptr;
            if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &st.stmt, &next) != SQLITE_OK)
                fail();
            // Kept only when the first statement is the whole text; with 'A; B' neither is cached.
            if (st.stmt && tail == text.constData() && SoEspacos(next, end)) {
                guardar(text, st.stmt);
                st.guardado = true;
            }
            tail = next;
        }
        if (!st.stmt)
            continue; // only whitespace or a comment was left

        const int count = sqlite3_bind_parameter_count(st.stmt);
        // Slot 0 stays unused because SQLite numbers parameters from 1.
        std::vector<QByteArray> keepAlive(size_t(count) + 1);
        for (int i = 1; i <= count; ++i) {
            const char* raw = sqlite3_bind_parameter_name(st.stmt, i);
            // The leading ':', '@' or '$' is dropped to match SqlParams names; a nameless '?'
            // looks up the empty name.
            const QString name = raw ? QString::fromUtf8(raw + 1) : QString();
            const QVariant* v = params.find(name);
            if (!v)
                throw EDatabaseError(QStringLiteral("Parâmetro '%1' não informado").arg(name));
            bindValue(st.stmt, i, *v, keepAlive[size_t(i)]);
        }

        // The columns are read after the first step: a statement kept from before a change of its
        // table is prepared again there, and "SELECT *" then has the table's columns of now.
        int rc = sqlite3_step(st.stmt);
        const int cols = sqlite3_column_count(st.stmt);
        QStringList names;
        for (int c = 0; c < cols; ++c)
            names << QString::fromUtf8(sqlite3_column_name(st.stmt, c));
        QVector<TMemTable::Row> rows;
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st.stmt)) {
            TMemTable::Row row(cols);
            for (int c = 0; c < cols; ++c)
                row[c] = columnValue(st.stmt, c);
            rows.push_back(std::move(row));
        }
        // Any result other than running out of rows, such as a constraint failure, goes through
        // fail.
        if (rc != SQLITE_DONE)
            fail();
        // A statement without columns leaves earlier rows in place, so result.rows holds the last
        // statement that returned columns.
        if (cols > 0)
            result.rows = TMemTable(names, std::move(rows));
        // Overwritten per statement; after a SELECT, sqlite3_changes64 repeats the last INSERT,
        // UPDATE or DELETE count.
        result.affected = sqlite3_changes64(m_db);
    }
    return result;
}

void TSqliteConnection::guardar(const QByteArray& texto, sqlite3_stmt* comando)
{
    // Evicts and finalizes the oldest text so the hash and the deque stay the same size.
    if (m_ordemGuardados.size() == kComandosGuardados) {
        sqlite3_finalize(m_guardados.take(m_ordemGuardados.front()));
        m_ordemGuardados.pop_front();
    }
    m_guardados.insert(texto, comando);
    m_ordemGuardados.push_back(texto);
}

void TSqliteConnection::esquecerGuardados()
{
    // Runs from close before the handle is closed, so no kept statement outlives its connection.
    for (sqlite3_stmt* comando : std::as_const(m_guardados))
        sqlite3_finalize(comando);
    m_guardados.clear();
    m_ordemGuardados.clear();
}
