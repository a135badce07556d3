#pragma once

#include "db/DbConnection.h"

#include <QByteArray>
#include <QHash>

#include <deque>

struct sqlite3;
struct sqlite3_stmt;

// Connection to a local SQLite file. Every open switches foreign keys on, uses WAL journaling
// with synchronous=NORMAL (safe against power loss, fast without explicit transactions) and a
// 10000-page cache. The statements of the texts run most recently stay prepared for their next
// run: a synchronisation runs the same few statements once per row.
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
    // The statement a text of one statement was prepared as before, or nullptr.
    sqlite3_stmt* guardado(const QByteArray& texto) const { return m_guardados.value(texto, nullptr); }
    void guardar(const QByteArray& texto, sqlite3_stmt* comando);
    void esquecerGuardados();

    QString m_database;
    OpenMode m_mode = OpenMode::ReadWrite;
    sqlite3* m_db = nullptr;
    QHash<QByteArray, sqlite3_stmt*> m_guardados;
    std::deque<QByteArray> m_ordemGuardados; // oldest first, the first to go when the cache is full
};
