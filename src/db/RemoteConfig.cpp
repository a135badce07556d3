#include "db/RemoteConfig.h"

#include <QtGlobal>

namespace {

QString envOr(const char* name, const QString& fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : fallback;
}

int envIntOr(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

} // namespace

MySqlSettings RemoteDatabaseSettings()
{
    MySqlSettings s;
    s.host = envOr("TARVIK_DB_HOST", QStringLiteral(TARVIK_DEFAULT_DB_HOST));
    s.port = envIntOr("TARVIK_DB_PORT", TARVIK_DEFAULT_DB_PORT);
    s.database = envOr("TARVIK_DB_NAME", QStringLiteral(TARVIK_DEFAULT_DB_NAME));
    s.user = envOr("TARVIK_DB_USER", QStringLiteral(TARVIK_DEFAULT_DB_USER));
    s.password = envOr("TARVIK_DB_PASSWORD", QStringLiteral(TARVIK_DEFAULT_DB_PASSWORD));
    s.connectTimeoutSec = envIntOr("TARVIK_DB_CONNECT_TIMEOUT", s.connectTimeoutSec);
    return s;
}

QString ProbeUrl()
{
    return envOr("TARVIK_PROBE_URL", QStringLiteral(TARVIK_DEFAULT_PROBE_URL));
}
