/*
 * Routes query, exec and scalar through runOpen, which locks the connection's mutex, opens the
 * connection when it is closed, then calls the subclass's run.
 */
#include "db/DbConnection.h"

TDbConnection::Result TDbConnection::runOpen(const QString& sql, const SqlParams& params)
{
    std::lock_guard lock(m_mutex);
    if (!isConnected())
        open();
    return run(sql, params);
}

TMemTable TDbConnection::query(const QString& sql, const SqlParams& params)
{
    return runOpen(sql, params).rows;
}

qint64 TDbConnection::exec(const QString& sql, const SqlParams& params)
{
    return runOpen(sql, params).affected;
}

QVariant TDbConnection::scalar(const QString& sql, const SqlParams& params)
{
    const TMemTable t = query(sql, params);
    // A result with rows but no columns also gives a null value.
    return t.isEmpty() || t.columnCount() == 0 ? QVariant() : t.value(0, 0);
}
