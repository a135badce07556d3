/*
 * Opens one MariaDB client connection per object and sends SQL text through it unchanged. The
 * constructor sets the character set, the session time zone and TCP before connecting, and throws
 * with the server's message if connecting fails. FirstRow walks every result set the server
 * returns for the text, keeps only the first row of the first one, and frees the rest so the
 * connection is ready for the next query. Exec is FirstRow with the row thrown away.
 */
#include "support/MySqlDirectSession.h"

#include <mysql.h>

#include <stdexcept>

namespace {

// The server's last error text, prefixed with where it happened; for queries the prefix is the SQL
// text itself.
std::runtime_error Falha(MYSQL* m, const char* onde)
{
    return std::runtime_error(std::string(onde) + ": " + mysql_error(m));
}

} // namespace

MySqlDirectSession::MySqlDirectSession(const MySqlSettings& settings) : m_mysql(mysql_init(nullptr))
{
    if (!m_mysql)
        throw std::runtime_error("mysql_init: out of memory");
    mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Every session works in UTC, so timestamps read back do not depend on the server's own zone.
    mysql_options(m_mysql, MYSQL_INIT_COMMAND, "SET time_zone = '+00:00'");
    const unsigned int tcp = MYSQL_PROTOCOL_TCP;
    // Forcing TCP keeps a host of "localhost" from going through the local socket instead of the
    // configured port.
    mysql_options(m_mysql, MYSQL_OPT_PROTOCOL, &tcp);
    // Kept in locals so the constData pointers stay valid for the whole connect call.
    const QByteArray host = settings.host.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray pass = settings.password.toUtf8();
    const QByteArray db = settings.database.toUtf8();
    if (!mysql_real_connect(m_mysql, host.constData(), user.constData(), pass.constData(),
                            db.isEmpty() ? nullptr : db.constData(), unsigned(settings.port), nullptr, 0)) {
        // The message is read before mysql_close frees the handle; the destructor will not run
        // because the constructor throws.
        const std::runtime_error erro = Falha(m_mysql, "connect");
        mysql_close(m_mysql);
        throw erro;
    }
}

MySqlDirectSession::~MySqlDirectSession()
{
    mysql_close(m_mysql);
}

void MySqlDirectSession::Exec(const QString& sql)
{
    FirstRow(sql);
}

QStringList MySqlDirectSession::FirstRow(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(m_mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        throw Falha(m_mysql, text.constData());
    QStringList row;
    bool first = true;
    // mysql_next_result gives -1 when no result follows, 0 when another follows, and a positive
    // value on error.
    for (;;) {
        if (MYSQL_RES* res = mysql_store_result(m_mysql)) {
            if (first) {
                first = false;
                // An empty first result leaves the row empty; a SQL NULL column becomes an empty
                // QString.
                if (MYSQL_ROW values = mysql_fetch_row(res)) {
                    for (unsigned int k = 0; k < mysql_num_fields(res); ++k)
                        row << QString::fromUtf8(values[k]);
                }
            }
            // Each result is freed, read or not, so none is left pending on the connection.
            mysql_free_result(res);
        }
        const int next = mysql_next_result(m_mysql);
        if (next < 0)
            return row;
        if (next > 0)
            throw Falha(m_mysql, text.constData());
    }
}
