#pragma once

#include "db/DbConnection.h"

struct sqlite3;

// Connection to a local SQLite file. Every open switches foreign keys on, uses WAL journaling
// with synchronous=NORMAL (safe against power loss, fast without explicit transactions) and a
// 10000-page cache.
class TSqliteConnection : public TDbConnection {
public:
    enum class OpenMode { ReadWrite, CreateUTF8 };

    TSqliteConnection() = default;
    explicit TSqliteConnection(QString database, OpenMode mode = OpenMode::ReadWrite);
    ~TSqliteConnection() override;

    void setDatabase(const QString& path) { m_database = path; }
    const QString& database() const { return m_database; }
    void setOpenMode(OpenMode mode) { m_mode = mode; }

    void open() override;
    void close() override;
    bool isConnected() const override { return m_db != nullptr; }

protected:
    Result run(const QString& sql, const SqlParams& params) override;

private:
    friend class TBlobLocal;

    [[noreturn]] void fail(const QString& context = QString());

    QString m_database;
    OpenMode m_mode = OpenMode::ReadWrite;
    sqlite3* m_db = nullptr;
};
