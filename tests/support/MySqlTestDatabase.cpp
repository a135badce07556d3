/*
 * Gives each test object a MariaDB database of its own and removes it afterwards. A server-level
 * session creates the database; an administrator connection and a direct session then open it, and
 * the direct session loads the schema and grants scripts statement by statement. A device account
 * per company is made through a stored procedure and published in TARVIK_DB_*, whose earlier
 * values are saved before the first account is published. The destructor restores those variables,
 * drops the device users and company schemas from inside the database, and then drops the database
 * through the server session.
 */
#include "support/MySqlTestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// Server-level settings: an unset or non-numeric port reads as 0 and falls back to 3306, the user
// defaults to root, and no database is named.
MySqlSettings serverSettings()
{
    MySqlSettings s;
    s.host = qEnvironmentVariable("TARVIK_TEST_MYSQL_HOST");
    s.port = qEnvironmentVariableIntValue("TARVIK_TEST_MYSQL_PORT");
    if (s.port == 0)
        s.port = 3306;
    s.user = qEnvironmentVariable("TARVIK_TEST_MYSQL_USER", QStringLiteral("root"));
    s.password = qEnvironmentVariable("TARVIK_TEST_MYSQL_PASSWORD");
    return s;
}

// Every variable PointEnvironmentAtDevice writes; the constructor saves them and the destructor
// restores them.
const char* const kRemoteEnv[] = {"TARVIK_DB_HOST", "TARVIK_DB_PORT",     "TARVIK_DB_NAME",
                                  "TARVIK_DB_USER", "TARVIK_DB_PASSWORD", "TARVIK_DB_CA"};

// A text as a SQL string literal; for the fixture's own names, never for user input.
QString QuotedText(const QString& text)
{
    // Backslashes and single quotes are doubled, so O'Neil\x becomes 'O''Neil\\x'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

// Lines collect into a statement until a trimmed line ends with the current delimiter, which is
// then chopped off. After "DELIMITER $$", a procedure body with inner semicolons stays whole until
// a line ending in $$. A DELIMITER line never becomes part of a statement, and text left without a
// closing delimiter becomes the last statement.
QStringList SplitSqlScript(const QString& script)
{
    QStringList statements;
    QString delimiter = QStringLiteral(";");
    QString current;
    static const QRegularExpression delimiterLine(QStringLiteral("^\\s*DELIMITER\\s+(\\S+)\\s*$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = delimiterLine.match(line);
        if (m.hasMatch()) {
            delimiter = m.captured(1);
            continue;
        }
        const QString trimmed = line.trimmed();
        // Blank lines and "--" comments are skipped only before a statement starts; inside one
        // they are kept.
        if (current.trimmed().isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"))))
            continue;
        current += line + QLatin1Char('\n');
        // Only a delimiter at the end of a line splits: "SELECT 1; SELECT 2;" on one line stays
        // one statement, "SELECT 1; SELECT 2".
        if (trimmed.endsWith(delimiter)) {
            QString stmt = current.trimmed();
            // The trimmed text ends with the delimiter because its last line did, so chopping its
            // length removes exactly it.
            stmt.chop(delimiter.size());
            if (!stmt.trimmed().isEmpty())
                statements << stmt.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

bool MySqlTestDatabase::Available()
{
    return !qEnvironmentVariable("TARVIK_TEST_MYSQL_HOST").isEmpty();
}

bool MySqlTestDatabase::Required()
{
    return qEnvironmentVariable("TARVIK_REQUIRE_MYSQL") == QLatin1String("1");
}

MySqlTestDatabase::MySqlTestDatabase(int empresaDoAparelho)
{
    // For example tvk_4242_123456789: the process id and a random number below 10^9 keep parallel
    // test processes apart.
    m_name = QStringLiteral("tvk_%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->generate() % 1000000000u);
    // Connected with no database; it is kept so that the destructor can drop the database from
    // outside it.
    m_server = std::make_unique<MySqlDirectSession>(serverSettings());
    m_server->Exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(m_name));

    // Both administrator sessions are opened only after the database exists, since their settings
    // name it.
    m_admin = std::make_unique<TMySqlConnection>();
    m_admin->setSettings(adminSettings());
    m_direct = std::make_unique<MySqlDirectSession>(adminSettings());
    LoadFile(QStringLiteral("server/schema.sql"));
    LoadFile(QStringLiteral("server/grants.sql"));

    // Saved before UseDeviceOf overwrites them with the first device account.
    for (const char* var : kRemoteEnv)
        m_savedEnv.append({QByteArray(var), qgetenv(var)});
    UseDeviceOf(empresaDoAparelho);
}

MySqlTestDatabase::~MySqlTestDatabase()
{
    // Restored first, so later tests see the environment as it was before this object.
    for (const auto& [var, value] : m_savedEnv) {
        if (value.isEmpty())
            qunsetenv(var.constData());
        else
            qputenv(var.constData(), value);
    }
    m_admin->close();
    try {
        // Every account of this database, revoked or not, and every company schema go with it.
        m_direct->Exec(QStringLiteral(
            "BEGIN NOT ATOMIC "
            "FOR c IN (SELECT usuario, host FROM contas_dispositivo) DO "
            "EXECUTE IMMEDIATE CONCAT('DROP USER IF EXISTS ', QUOTE(c.usuario), '@', QUOTE(c.host)); END FOR; "
            "FOR e IN (SELECT SCHEMA_NAME AS nome FROM information_schema.SCHEMATA "
            "WHERE LEFT(SCHEMA_NAME, CHAR_LENGTH(DATABASE()) + 9) = CONCAT(DATABASE(), '_empresa_')) DO "
            "EXECUTE IMMEDIATE CONCAT('DROP DATABASE `', e.nome, '`'); END FOR; END"));
        m_direct.reset();
        m_server->Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    } catch (const std::exception& e) {
        // A failed cleanup is reported as a non-fatal test failure instead of throwing out of the
        // destructor.
        ADD_FAILURE() << "could not drop test database: " << e.what();
    }
}

MySqlSettings MySqlTestDatabase::adminSettings() const
{
    MySqlSettings s = serverSettings();
    s.database = m_name;
    return s;
}

MySqlSettings MySqlTestDatabase::settings() const
{
    // The current company always has an entry: UseDeviceOf inserts the account before changing
    // m_empresaId.
    return m_accounts.value(m_empresaId);
}

MySqlSettings MySqlTestDatabase::NewDeviceAccount(int empresaId, const QString& nomeAparelho)
{
    // Set in the same session as the CALL that follows, so the procedure can read the user
    // variable.
    m_direct->Exec(QStringLiteral("SET @exigir_tls_dispositivo = 1"));
    const QStringList conta = m_direct->FirstRow(
        QStringLiteral("CALL criar_conta_dispositivo_da_empresa(%1, %2)").arg(empresaId).arg(QuotedText(nomeAparelho)));
    // The procedure's first row must hold exactly three columns: user, password and database, in
    // that order.
    if (conta.size() != 3)
        throw std::runtime_error("criar_conta_dispositivo_da_empresa returned no account");
    // Host and port are kept from the administrator's settings; only the account, its schema and
    // TLS change.
    MySqlSettings s = adminSettings();
    s.user = conta.at(0);
    s.password = conta.at(1);
    s.database = conta.at(2);
    s.caFile = qEnvironmentVariable("TARVIK_TEST_MYSQL_CA");
    s.requireTls = true;
    return s;
}

void MySqlTestDatabase::UseDeviceOf(int empresaId)
{
    // One account per company, made at its first use and reused afterwards.
    if (!m_accounts.contains(empresaId))
        m_accounts.insert(empresaId, NewDeviceAccount(empresaId, QStringLiteral("Aparelho de teste")));
    m_empresaId = empresaId;
    PointEnvironmentAtDevice();
}

void MySqlTestDatabase::PointEnvironmentAtDevice()
{
    const MySqlSettings s = settings();
    qputenv("TARVIK_DB_HOST", s.host.toUtf8());
    qputenv("TARVIK_DB_PORT", QByteArray::number(s.port));
    qputenv("TARVIK_DB_NAME", s.database.toUtf8());
    qputenv("TARVIK_DB_USER", s.user.toUtf8());
    qputenv("TARVIK_DB_PASSWORD", s.password.toUtf8());
    qputenv("TARVIK_DB_CA", s.caFile.toUtf8());
}

void MySqlTestDatabase::ApplyDeviceGrants()
{
    // The quoted name serves both as the procedure's argument and as the account name in ALTER
    // USER, whose host is '%'.
    const QString usuario = QuotedText(settings().user);
    m_direct->Exec(QStringLiteral("CALL conceder_conta_dispositivo(%1)").arg(usuario));
    m_direct->Exec(QStringLiteral("ALTER USER %1@'%' REQUIRE SSL").arg(usuario));
}

void MySqlTestDatabase::LoadFile(const QString& relativePath)
{
    // Rooted at TARVIK_SOURCE_DIR, so the path does not depend on the working directory.
    QFile file(QStringLiteral(TARVIK_SOURCE_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + relativePath.toStdString());
    // The statements are sent one at a time; the first that fails throws, and the rest are not
    // run.
    for (const QString& stmt : SplitSqlScript(QString::fromUtf8(file.readAll())))
        m_direct->Exec(stmt);
}
