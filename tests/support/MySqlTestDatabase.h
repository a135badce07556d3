#pragma once

#include "db/MySqlConnection.h"
#include "support/MySqlDirectSession.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Splits a SQL file into statements, honouring "DELIMITER" lines as the mariadb client does.
QStringList SplitSqlScript(const QString& script);

// A database of its own on the MariaDB server the test script started, created from
// server/schema.sql and server/grants.sql, and dropped afterwards with its companies' schemas and
// device accounts. While it lives, TARVIK_DB_* point at a device account of company 1 (or the
// company chosen with UseDeviceOf), so the application's own remote connection reaches it as a
// device does.
class MySqlTestDatabase {
public:
    // Whether the test script gave us a server (TARVIK_TEST_MYSQL_HOST).
    static bool Available();
    // TARVIK_REQUIRE_MYSQL=1: a missing server fails instead of skipping.
    static bool Required();

    explicit MySqlTestDatabase(int empresaDoAparelho = 1);
    ~MySqlTestDatabase();

    const QString& name() const { return m_name; }
    // The device's view: its own account made by criar_conta_dispositivo, reaching its company's
    // views only, over verified TLS (TARVIK_TEST_MYSQL_CA, the test server's throw-away CA). The
    // same settings reach the application through TARVIK_DB_*.
    MySqlSettings settings() const;
    // The device becomes one of this company (an account made once per company and kept).
    void UseDeviceOf(int empresaId);
    // A further device account of a company, as an administrator makes it, TLS required.
    MySqlSettings NewDeviceAccount(int empresaId, const QString& nomeAparelho = QStringLiteral("Outro aparelho"));
    // The administrator's view, as the back office has it.
    MySqlSettings adminSettings() const;
    // A connection of the test's own to the database, as administrator, for arranging and checking rows.
    TMySqlConnection& admin() { return *m_admin; }
    // SQL text sent as it is, as administrator, in one session kept for the database's life.
    void ExecDirect(const QString& sql) { m_direct->Exec(sql); }
    void LoadFile(const QString& relativePath);
    // Gives the device's account exactly its grants again, TLS required.
    void ApplyDeviceGrants();

private:
    void PointEnvironmentAtDevice();

    QString m_name;
    QMap<int, MySqlSettings> m_accounts;
    int m_empresaId = 1;
    std::unique_ptr<MySqlDirectSession> m_server;
    std::unique_ptr<TMySqlConnection> m_admin;
    std::unique_ptr<MySqlDirectSession> m_direct;
    QList<QPair<QByteArray, QByteArray>> m_savedEnv;
};

// Skips (or, when the server is required, fails) a test that needs MariaDB.
#define REQUIRE_MYSQL()                                                                                                \
    do {                                                                                                               \
        if (!MySqlTestDatabase::Available()) {                                                                         \
            if (MySqlTestDatabase::Required())                                                                         \
                FAIL() << "TARVIK_REQUIRE_MYSQL=1 but no MariaDB server was given";                                    \
            GTEST_SKIP() << "no MariaDB server (set TARVIK_TEST_MYSQL_HOST)";                                          \
        }                                                                                                              \
    } while (0)
