#pragma once

#include "db/MySqlConnection.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Splits a SQL file into statements, honouring "DELIMITER" lines as the mariadb client does.
QStringList SplitSqlScript(const QString& script);

// A database of its own on the MariaDB server the test script started, created from
// server/schema.sql and dropped afterwards. While it lives, TARVIK_DB_* point at it, so the
// application's own remote connection reaches it.
class MySqlTestDatabase {
public:
    // Whether the test script gave us a server (TARVIK_TEST_MYSQL_HOST).
    static bool Available();
    // TARVIK_REQUIRE_MYSQL=1: a missing server fails instead of skipping.
    static bool Required();

    MySqlTestDatabase();
    ~MySqlTestDatabase();

    const QString& name() const { return m_name; }
    MySqlSettings settings() const;
    // A connection of the test's own to the database, for arranging and checking rows.
    TMySqlConnection& admin() { return *m_admin; }
    void LoadFile(const QString& relativePath);

private:
    QString m_name;
    std::unique_ptr<TMySqlConnection> m_server;
    std::unique_ptr<TMySqlConnection> m_admin;
    QList<QPair<QByteArray, QByteArray>> m_savedEnv;
};

// Skips (or, when the server is required, fails) a test that needs MariaDB.
#define REQUIRE_MYSQL()                                                                   \
    do {                                                                                  \
        if (!MySqlTestDatabase::Available()) {                                           \
            if (MySqlTestDatabase::Required())                                           \
                FAIL() << "TARVIK_REQUIRE_MYSQL=1 but no MariaDB server was given";      \
            GTEST_SKIP() << "no MariaDB server (set TARVIK_TEST_MYSQL_HOST)";            \
        }                                                                                 \
    } while (0)
