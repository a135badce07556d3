#include "support/MySqlTestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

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

const char* const kRemoteEnv[] = {"TARVIK_DB_HOST", "TARVIK_DB_PORT",     "TARVIK_DB_NAME",
                                  "TARVIK_DB_USER", "TARVIK_DB_PASSWORD", "TARVIK_DB_CA"};

} // namespace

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
        if (current.trimmed().isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--"))))
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(delimiter)) {
            QString stmt = current.trimmed();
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

MySqlTestDatabase::MySqlTestDatabase()
{
    m_name = QStringLiteral("tvk_%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->generate() % 1000000000u);
    m_server = std::make_unique<MySqlDirectSession>(serverSettings());
    m_server->Exec(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(m_name));

    m_admin = std::make_unique<TMySqlConnection>();
    m_admin->setSettings(adminSettings());
    m_direct = std::make_unique<MySqlDirectSession>(adminSettings());
    LoadFile(QStringLiteral("server/schema.sql"));

    // The device's own user, as server/grants.sql makes it: one per test database, so it sees this
    // database only and goes with it.
    m_devicePassword = QStringLiteral("disp-%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
    ApplyDeviceGrants();

    for (const char* var : kRemoteEnv)
        m_savedEnv.append({QByteArray(var), qgetenv(var)});
    const MySqlSettings s = settings();
    qputenv("TARVIK_DB_HOST", s.host.toUtf8());
    qputenv("TARVIK_DB_PORT", QByteArray::number(s.port));
    qputenv("TARVIK_DB_NAME", s.database.toUtf8());
    qputenv("TARVIK_DB_USER", s.user.toUtf8());
    qputenv("TARVIK_DB_PASSWORD", s.password.toUtf8());
    qputenv("TARVIK_DB_CA", s.caFile.toUtf8());
}

MySqlTestDatabase::~MySqlTestDatabase()
{
    for (const auto& [var, value] : m_savedEnv) {
        if (value.isEmpty())
            qunsetenv(var.constData());
        else
            qputenv(var.constData(), value);
    }
    m_admin->close();
    m_direct.reset();
    try {
        m_server->Exec(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(m_name));
        m_server->Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
    } catch (const std::exception& e) {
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
    MySqlSettings s = adminSettings();
    s.user = m_name;
    s.password = m_devicePassword;
    s.caFile = qEnvironmentVariable("TARVIK_TEST_MYSQL_CA");
    s.requireTls = true;
    return s;
}

void MySqlTestDatabase::ApplyDeviceGrants(bool requireTls)
{
    m_direct->Exec(QStringLiteral("SET @usuario_dispositivo = '%1', @host_dispositivo = '%', "
                                       "@senha_dispositivo = '%2', @exigir_tls_dispositivo = %3")
                            .arg(m_name, m_devicePassword, requireTls ? QStringLiteral("1") : QStringLiteral("0")));
    LoadFile(QStringLiteral("server/grants.sql"));
}

void MySqlTestDatabase::LoadFile(const QString& relativePath)
{
    QFile file(QStringLiteral(TARVIK_SOURCE_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + relativePath.toStdString());
    for (const QString& stmt : SplitSqlScript(QString::fromUtf8(file.readAll())))
        m_direct->Exec(stmt);
}
