#pragma once

#include "db/MemTable.h"
#include "db/SqlParams.h"

#include <QString>
#include <mutex>

// One connection to a database, shared by the UI thread and worker threads one at a time.
// Every statement runs under the connection's own mutex, so two threads never interleave on it.
// Failures raise EDatabaseError carrying the database's own message.
class TDbConnection {
public:
    TDbConnection() = default;
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;
    virtual ~TDbConnection() = default;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isConnected() const = 0;

    // Runs a statement that returns rows; a closed connection opens itself first.
    TMemTable query(const QString& sql, const SqlParams& params = {});
    // Runs a statement without rows and returns the number of rows it changed.
    qint64 exec(const QString& sql, const SqlParams& params = {});
    // First column of the first row, or a null value when there is no row.
    QVariant scalar(const QString& sql, const SqlParams& params = {});

    std::recursive_mutex& mutex() { return m_mutex; }

protected:
    struct Result {
        TMemTable rows;
        qint64 affected = 0;
    };
    virtual Result run(const QString& sql, const SqlParams& params) = 0;

    std::recursive_mutex m_mutex;

private:
    Result runOpen(const QString& sql, const SqlParams& params);
};
