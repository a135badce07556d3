#include "db/MySqlConnection.h"

#include "db/BlobEmBlocos.h"
#include "db/DateTimeUtil.h"
#include "db/Exception.h"
#include "db/MensagemServidor.h"
#include "db/MotivoRecusa.h"
#include "db/NamedParams.h"
#include "db/RegistroRecusado.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

void initLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

bool lostConnection(unsigned int err)
{
    return err == CR_SERVER_GONE_ERROR || err == CR_SERVER_LOST || err == CR_SERVER_LOST_EXTENDED ||
           err == CR_CONNECTION_ERROR || err == CR_CONN_HOST_ERROR || err == CR_COMMANDS_OUT_OF_SYNC ||
           // On an open TLS link, a connection cut by the server or the network.
           err == CR_SSL_CONNECTION_ERROR;
}

// A statement the server rolled back to break a deadlock, that a Galera cluster refused at
// certification (reported with the same code), or that waited for a lock past the server's time.
// Each statement commits on its own, so running it again is safe.
class EConflitoDeTransacao : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// An idle connection has nothing to read: anything waiting there is the server's farewell (its
// time-out error, or the end of the stream).
bool serverHungUp(MYSQL* m)
{
    pollfd p{};
    p.fd = int(mysql_get_socket(m));
    p.events = POLLIN;
    return p.fd < 0 || ::poll(&p, 1, 0) != 0;
}

// A ping bounded by its own time: past it, the socket is shut down under the waiting ping, which
// then fails at once.
bool pingWithin(MYSQL* m, int seconds)
{
    const int fd = int(mysql_get_socket(m));
    std::mutex guard;
    std::condition_variable answered;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(guard);
        if (!answered.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; }))
            ::shutdown(fd, SHUT_RDWR);
    });
    const bool alive = mysql_ping(m) == 0;
    {
        std::lock_guard lock(guard);
        done = true;
    }
    answered.notify_one();
    watchdog.join();
    return alive;
}

// Owns a prepared statement for the length of a call.
struct Statement {
    MYSQL_STMT* stmt = nullptr;
    MYSQL_RES* meta = nullptr;
    ~Statement()
    {
        if (meta)
            mysql_free_result(meta);
        if (stmt)
            mysql_stmt_close(stmt);
    }
};

// Storage behind one bound input value.
struct InputValue {
    QByteArray bytes;
    long long integer = 0;
    double real = 0;
    MYSQL_TIME time{};
    unsigned long length = 0;
    my_bool isNull = 0;
};

void bindInput(MYSQL_BIND& b, InputValue& in, const QVariant& v)
{
    std::memset(&b, 0, sizeof b);
    if (v.isNull()) {
        b.buffer_type = MYSQL_TYPE_NULL;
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
        in.integer = v.toLongLong();
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.buffer = &in.integer;
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        in.real = v.toDouble();
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        b.buffer = &in.real;
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0, 0), Qt::UTC)
                                                                   : AsWallClockUtc(v.toDateTime());
        in.time.year = unsigned(dt.date().year());
        in.time.month = unsigned(dt.date().month());
        in.time.day = unsigned(dt.date().day());
        in.time.hour = unsigned(dt.time().hour());
        in.time.minute = unsigned(dt.time().minute());
        in.time.second = unsigned(dt.time().second());
        in.time.time_type = MYSQL_TIMESTAMP_DATETIME;
        b.buffer_type = MYSQL_TYPE_DATETIME;
        b.buffer = &in.time;
        return;
    }
    case QMetaType::QByteArray:
        in.bytes = v.toByteArray();
        b.buffer_type = MYSQL_TYPE_LONG_BLOB;
        break;
    default:
        // Its bytes follow as long data once bound; bound here as an empty BLOB, which an empty
        // one stays.
        if (v.metaType() == QMetaType::fromType<TBlobEmBlocos>()) {
            b.buffer_type = MYSQL_TYPE_LONG_BLOB;
            break;
        }
        in.bytes = v.toString().toUtf8();
        b.buffer_type = MYSQL_TYPE_STRING;
        break;
    }
    in.length = static_cast<unsigned long>(in.bytes.size());
    b.buffer = const_cast<char*>(in.bytes.constData());
    b.buffer_length = in.length;
    b.length = &in.length;
}

// A value streamed block by block into the server's copy of the parameter, so that only one block
// is held here; any other value went whole with the bindings. False when the server's link failed.
bool sendInBlocks(MYSQL_STMT* stmt, unsigned int index, const QVariant& v)
{
    if (v.metaType() != QMetaType::fromType<TBlobEmBlocos>())
        return true;
    const TBlobEmBlocos blob = v.value<TBlobEmBlocos>();
    for (qint64 desde = 0; desde < blob.Tamanho;) {
        const QByteArray bloco = blob.Ler(desde);
        if (mysql_stmt_send_long_data(stmt, index, bloco.constData(), static_cast<unsigned long>(bloco.size())) != 0)
            return false;
        desde += bloco.size();
    }
    return true;
}

enum class OutKind { Integer, Unsigned, Real, Time, Text, Bytes };

struct OutputValue {
    OutKind kind = OutKind::Text;
    long long integer = 0;
    double real = 0;
    MYSQL_TIME time{};
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool error = 0;
};

OutKind kindOf(const MYSQL_FIELD& f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
        return (f.flags & UNSIGNED_FLAG) ? OutKind::Unsigned : OutKind::Integer;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return OutKind::Real;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return OutKind::Time;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
        return f.charsetnr == 63 ? OutKind::Bytes : OutKind::Text; // 63 = binary
    default:
        return OutKind::Text; // DECIMAL, TIME, JSON... arrive as text
    }
}

void bindOutput(MYSQL_BIND& b, OutputValue& out)
{
    std::memset(&b, 0, sizeof b);
    b.is_null = &out.isNull;
    b.length = &out.length;
    b.error = &out.error;
    switch (out.kind) {
    case OutKind::Integer:
    case OutKind::Unsigned:
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.buffer = &out.integer;
        b.is_unsigned = out.kind == OutKind::Unsigned;
        break;
    case OutKind::Real:
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        b.buffer = &out.real;
        break;
    case OutKind::Time:
        b.buffer_type = MYSQL_TYPE_DATETIME;
        b.buffer = &out.time;
        break;
    case OutKind::Text:
    case OutKind::Bytes:
        // Variable length: fetched column by column once the length is known.
        b.buffer_type = out.kind == OutKind::Bytes ? MYSQL_TYPE_LONG_BLOB : MYSQL_TYPE_STRING;
        b.buffer = nullptr;
        b.buffer_length = 0;
        break;
    }
}

} // namespace

TMySqlConnection::TMySqlConnection()
{
    initLibraryOnce();
}

TMySqlConnection::~TMySqlConnection()
{
    close();
}

void TMySqlConnection::setSettings(const MySqlSettings& settings)
{
    std::lock_guard lock(m_mutex);
    m_settings = settings;
}

MySqlSettings TMySqlConnection::settings() const
{
    return m_settings;
}

void TMySqlConnection::open()
{
    std::lock_guard lock(m_mutex);
    if (m_mysql)
        return;
    if (!m_settings.configError.isEmpty())
        throw EDatabaseError(m_settings.configError);
    MYSQL* m = mysql_init(nullptr);
    if (!m)
        throw EDatabaseError(QStringLiteral("MySQL: out of memory"));
    const unsigned int connectTimeout = unsigned(m_settings.connectTimeoutSec);
    const unsigned int readTimeout = unsigned(m_settings.readTimeoutSec);
    const unsigned int writeTimeout = unsigned(m_settings.writeTimeoutSec);
    const my_bool noReconnect = 0;
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_options(m, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    mysql_options(m, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
    mysql_options(m, MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // The device's own clock and the local file are UTC; the server session must agree.
    mysql_options(m, MYSQL_INIT_COMMAND, "SET time_zone = '+00:00'");
    // Many devices write the same tables at once: under REPEATABLE READ the gap locks of their
    // guarded inserts deadlock one another. Read-committed takes no gap locks, and the uploads
    // never rely on a snapshot held across statements.
    mysql_options(m, MYSQL_INIT_COMMAND, "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
    // Always the network, never a local socket, so TLS and its checks apply to every address.
    const unsigned int tcp = MYSQL_PROTOCOL_TCP;
    mysql_options(m, MYSQL_OPT_PROTOCOL, &tcp);
    const QByteArray ca = m_settings.caFile.toLocal8Bit();
    if (!ca.isEmpty())
        mysql_options(m, MYSQL_OPT_SSL_CA, ca.constData());
    if (m_settings.requireTls || !ca.isEmpty()) {
        // The certificate must chain to the CA (or the system's authorities) and name this host.
        const my_bool on = 1;
        mysql_options(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
    }
    if (m_settings.requireTls) {
        // Never falls back to an unencrypted link.
        const my_bool on = 1;
        mysql_options(m, MYSQL_OPT_SSL_ENFORCE, &on);
    }
    const QByteArray host = m_settings.host.toUtf8();
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray pass = m_settings.password.toUtf8();
    const QByteArray db = m_settings.database.toUtf8();
    if (!mysql_real_connect(m, host.constData(), user.constData(), pass.constData(),
                            db.isEmpty() ? nullptr : db.constData(), unsigned(m_settings.port), nullptr, 0)) {
        const QString msg = MensagemConexao(mysql_errno(m), QString::fromUtf8(mysql_error(m)), m_settings);
        mysql_close(m);
        throw EDatabaseError(msg);
    }
    m_mysql = m;
}

void TMySqlConnection::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_mysql)
        return;
    mysql_close(m_mysql);
    m_mysql = nullptr;
}

void TMySqlConnection::closeIfDropped(int pingTimeoutSec)
{
    std::lock_guard lock(m_mutex);
    if (m_mysql && (serverHungUp(m_mysql) || !pingWithin(m_mysql, pingTimeoutSec)))
        close();
}

TDbConnection::Result TMySqlConnection::run(const QString& sql, const SqlParams& params)
{
    // A company's devices all running at once meet on its counters; a few conflicts in a row are
    // still theirs to wait out. Past that the conflict is reported like any failure.
    constexpr int kTentativas = 5;
    for (int tentativa = 1;; ++tentativa) {
        try {
            return runOnce(sql, params);
        } catch (const EConflitoDeTransacao&) {
            if (tentativa == kTentativas)
                throw;
            // Two statements that met would meet again if both came back at once.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(QRandomGenerator::global()->bounded(10 << tentativa)));
        }
    }
}

TDbConnection::Result TMySqlConnection::runOnce(const QString& sql, const SqlParams& params)
{
    const PositionalSql positional = ToPositionalSql(sql);
    Statement st;

    auto fail = [&]() {
        unsigned int err = st.stmt ? mysql_stmt_errno(st.stmt) : 0;
        const char* texto = st.stmt ? mysql_stmt_error(st.stmt) : "";
        // An error while the rows of an INSERT … RETURNING stream in is the connection's, not the statement's.
        if (err == 0) {
            err = mysql_errno(m_mysql);
            texto = mysql_error(m_mysql);
        }
        const QString msg = MensagemComando(err, QString::fromUtf8(texto), m_settings);
        if (err == ER_LOCK_DEADLOCK || err == ER_LOCK_WAIT_TIMEOUT)
            throw EConflitoDeTransacao(msg);
        if (lostConnection(err)) {
            if (st.meta) {
                mysql_free_result(st.meta);
                st.meta = nullptr;
            }
            if (st.stmt) {
                mysql_stmt_close(st.stmt);
                st.stmt = nullptr;
            }
            close();
        }
        const QString motivo = MotivoRecusaServidor(err, msg);
        if (!motivo.isEmpty())
            throw ERegistroRecusado(msg, motivo);
        throw EDatabaseError(msg);
    };

    st.stmt = mysql_stmt_init(m_mysql);
    if (!st.stmt)
        fail();
    const QByteArray text = positional.sql.toUtf8();
    if (mysql_stmt_prepare(st.stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail();

    const size_t n = size_t(positional.names.size());
    std::vector<MYSQL_BIND> inBinds(n);
    std::vector<InputValue> inValues(n);
    for (size_t i = 0; i < n; ++i) {
        const QVariant* v = params.find(positional.names.at(qsizetype(i)));
        if (!v)
            throw EDatabaseError(QStringLiteral("Parâmetro '%1' não informado").arg(positional.names.at(qsizetype(i))));
        bindInput(inBinds[i], inValues[i], *v);
    }
    if (n > 0 && mysql_stmt_bind_param(st.stmt, inBinds.data()) != 0)
        fail();
    for (size_t i = 0; i < n; ++i)
        if (!sendInBlocks(st.stmt, unsigned(i), *params.find(positional.names.at(qsizetype(i)))))
            fail();
    if (mysql_stmt_execute(st.stmt) != 0)
        fail();

    Result result;
    st.meta = mysql_stmt_result_metadata(st.stmt);
    if (!st.meta) {
        if (mysql_stmt_errno(st.stmt) != 0)
            fail();
        result.affected = qint64(mysql_stmt_affected_rows(st.stmt));
        return result;
    }

    const unsigned int cols = mysql_num_fields(st.meta);
    const MYSQL_FIELD* fields = mysql_fetch_fields(st.meta);
    QStringList names;
    std::vector<MYSQL_BIND> outBinds(cols);
    std::vector<OutputValue> outValues(cols);
    for (unsigned int c = 0; c < cols; ++c) {
        names << QString::fromUtf8(fields[c].name);
        outValues[c].kind = kindOf(fields[c]);
        bindOutput(outBinds[c], outValues[c]);
    }
    if (mysql_stmt_bind_result(st.stmt, outBinds.data()) != 0)
        fail();

    QVector<TMemTable::Row> rows;
    for (;;) {
        const int rc = mysql_stmt_fetch(st.stmt);
        if (rc == MYSQL_NO_DATA)
            break;
        if (rc == 1)
            fail();
        TMemTable::Row row(static_cast<qsizetype>(cols));
        for (unsigned int c = 0; c < cols; ++c) {
            OutputValue& out = outValues[c];
            if (out.isNull)
                continue;
            switch (out.kind) {
            case OutKind::Integer:
                row[int(c)] = QVariant(qlonglong(out.integer));
                break;
            case OutKind::Unsigned:
                row[int(c)] = QVariant(qulonglong(out.integer));
                break;
            case OutKind::Real:
                row[int(c)] = QVariant(out.real);
                break;
            case OutKind::Time: {
                const QDate d(int(out.time.year), int(out.time.month), int(out.time.day));
                // MySQL's "0000-00-00" zero date has no calendar meaning: it reads as NULL.
                if (d.isValid())
                    row[int(c)] = QVariant(
                        QDateTime(d, QTime(int(out.time.hour), int(out.time.minute), int(out.time.second)), Qt::UTC));
                break;
            }
            case OutKind::Text:
            case OutKind::Bytes: {
                QByteArray bytes(qsizetype(out.length), Qt::Uninitialized);
                if (out.length > 0) {
                    MYSQL_BIND one;
                    std::memset(&one, 0, sizeof one);
                    one.buffer_type = outBinds[c].buffer_type;
                    one.buffer = bytes.data();
                    one.buffer_length = out.length;
                    if (mysql_stmt_fetch_column(st.stmt, &one, c, 0) != 0)
                        fail();
                }
                row[int(c)] = out.kind == OutKind::Bytes ? QVariant(bytes) : QVariant(QString::fromUtf8(bytes));
                break;
            }
            }
        }
        rows.push_back(std::move(row));
    }
    result.rows = TMemTable(names, std::move(rows));
    result.affected = qint64(mysql_stmt_affected_rows(st.stmt));
    return result;
}
