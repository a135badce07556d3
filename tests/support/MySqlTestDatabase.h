#pragma once

#include "db/MySqlConnection.h"
#include "support/MySqlDirectSession.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Splits a SQL file into statements, honouring "DELIMITER" lines as the mariadb client does.
QStringList SplitSqlScript(const QString& script);

// A database of its own on the MariaDB server the test script started, created from
// server/schema.sql and server/grants.sql, and dropped afterwards with its device user. While it lives, TARVIK_DB_*
// point at it, so the application's own remote connection reaches it.
class MySqlTestDatabase {
public:
    // Whether the test script gave us a server (TARVIK_TEST_MYSQL_HOST).
    static bool Available();
    // TARVIK_REQUIRE_MYSQL=1: a missing server fails instead of skipping.
    static bool Required();

    MySqlTestDatabase();
    ~MySqlTestDatabase();

    const QString& name() const { return m_name; }
    // The device's view: the least-privileged user of server/grants.sql, over verified TLS
    // (TARVIK_TEST_MYSQL_CA, the test server's throw-away CA). The same settings reach the
    // application through TARVIK_DB_*.
    MySqlSettings settings() const;
    // The administrator's view, as the back office has it.
    MySqlSettings adminSettings() const;
    // A connection of the test's own to the database, as administrator, for arranging and checking rows.
    TMySqlConnection& admin() { return *m_admin; }
    // SQL text sent as it is, as administrator, in one session kept for the database's life.
    void ExecDirect(const QString& sql) { m_direct->Exec(sql); }
    void LoadFile(const QString& relativePath);
    // (Re)applies server/grants.sql for the device user: exactly its grants again, and TLS
    // required unless a test must read the plain protocol.
    void ApplyDeviceGrants(bool requireTls = true);

private:
    QString m_name;
    QString m_devicePassword;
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
