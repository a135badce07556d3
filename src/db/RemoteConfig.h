#pragma once

#include "db/MySqlConnection.h"

#include <QString>

// Central database and probe settings: build-time defaults, each overridable at run time by
// TARVIK_DB_HOST, TARVIK_DB_PORT, TARVIK_DB_NAME, TARVIK_DB_USER, TARVIK_DB_PASSWORD,
// TARVIK_DB_CONNECT_TIMEOUT (seconds) and TARVIK_PROBE_URL.
MySqlSettings RemoteDatabaseSettings();
QString ProbeUrl();
