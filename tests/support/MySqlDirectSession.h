#pragma once

#include "db/MySqlConnection.h"

#include <QString>
#include <QStringList>

// A session of the test's own that sends SQL text as it is, as the mariadb client does: for what the
// program never runs and the server does not prepare (scripts with triggers and functions, KILL, user
// variables a later script reads, a transaction held open by "the back office").
class MySqlDirectSession {
public:
    explicit MySqlDirectSession(const MySqlSettings& settings);
    ~MySqlDirectSession();
    MySqlDirectSession(const MySqlDirectSession&) = delete;
    MySqlDirectSession& operator=(const MySqlDirectSession&) = delete;

    // Runs the text and drops any results; throws std::runtime_error with the server's message.
    void Exec(const QString& sql);
    // Runs the text and returns the first row of its first result (empty when none), as text.
    QStringList FirstRow(const QString& sql);

private:
    MYSQL* m_mysql = nullptr;
};
