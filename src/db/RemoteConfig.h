#pragma once

#include "db/MySqlConnection.h"

#include <QString>

// Central database settings. Each comes from its environment variable when set, else from the
// [servidor] section of tarvik.conf in the data folder, else from the build-time default:
//   endereco TARVIK_DB_HOST, porta TARVIK_DB_PORT, banco TARVIK_DB_NAME, usuario TARVIK_DB_USER,
//   senha TARVIK_DB_PASSWORD, ca TARVIK_DB_CA, exigir_tls TARVIK_DB_REQUIRE_TLS
// (TARVIK_DB_CONNECT_TIMEOUT, in seconds, has no file key). "exigir_tls" defaults to true: without
// "ca" the server's certificate is checked against the system's authorities. A setting that cannot
// be used, or a file that is not settings, leaves its message in configError instead of raising, so
// the device still starts and logs in offline.
MySqlSettings RemoteDatabaseSettings();
QString ProbeUrl();
