#pragma once

#include "db/DbConnection.h"

typedef struct st_mysql MYSQL;

struct MySqlSettings {
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
    int connectTimeoutSec = 10;
    int readTimeoutSec = 120;
    int writeTimeoutSec = 120;
    // Certificate authority (PEM file) that must have signed the server's certificate; empty: none.
    QString caFile;
    // Only a TLS connection whose certificate is verified, for this host name, is accepted.
    bool requireTls = false;
    // A setting that cannot be used: the connection refuses to open with this text.
    QString configError;
};

// Connection to the central MySQL/MariaDB database through server-side prepared statements.
// A closed connection opens itself on the next statement; a statement that finds the server
// gone closes the connection, so the statement after it connects again. A statement the server
// rolled back for a deadlock (or a cluster's certification conflict), or that waited for a lock
// too long, is run again, a few times at most, after a short random pause.
class TMySqlConnection : public TDbConnection {
public:
    TMySqlConnection();
    ~TMySqlConnection() override;

    void setSettings(const MySqlSettings& settings);
    MySqlSettings settings() const;

    void open() override;
    void close() override;
    bool isConnected() const override { return m_mysql != nullptr; }

    // Checks an open connection that sat idle: when the server closed it, or a ping gets no answer
    // within pingTimeoutSec, the connection is closed so that the next statement connects anew
    // instead of failing on, or waiting out the read time-out of, a dead socket.
    void closeIfDropped(int pingTimeoutSec = 5);

protected:
    Result run(const QString& sql, const SqlParams& params) override;

private:
    Result runOnce(const QString& sql, const SqlParams& params);

    MySqlSettings m_settings;
    MYSQL* m_mysql = nullptr;
};
