/*
 * Holds time still for SQLite and for the program while a RelogioFixo lives. A copy of SQLite's
 * default file system, registered once as the new default, answers clock queries from a shared
 * atomic value, while SetFixedNowUtc fixes the program's own clock and TZ sets the time zone. The
 * constructor, Avancar and the destructor keep both clocks in step, and a value of 0 returns
 * SQLite to the real clock.
 */
#include "support/RelogioFixo.h"

#include "db/DateTimeUtil.h"

#include <sqlite3.h>

#include <atomic>
#include <ctime>
#include <mutex>

namespace {
// Julian day number of the Unix epoch, in milliseconds, as SQLite counts time.
constexpr sqlite3_int64 kEpocaJulianaMs = 210866760000000LL;

sqlite3_vfs g_vfsComRelogio;
sqlite3_vfs* g_vfsReal = nullptr;
std::atomic<sqlite3_int64> g_agoraJulianoMs{0}; // 0: the real clock

// A non-zero fixed value is returned as it is; otherwise the real file system answers.
int AgoraInt64(sqlite3_vfs*, sqlite3_int64* agora)
{
    const sqlite3_int64 fixo = g_agoraJulianoMs;
    if (fixo != 0) {
        *agora = fixo;
        return SQLITE_OK;
    }
    return g_vfsReal->xCurrentTimeInt64(g_vfsReal, agora);
}

int AgoraDouble(sqlite3_vfs* vfs, double* agora)
{
    sqlite3_int64 ms = 0;
    const int rc = AgoraInt64(vfs, &ms);
    *agora = double(ms) / 86400000.0;
    return rc;
}

// The default file system with a clock the tests can hold; every connection opened afterwards uses it.
void InstalarVfs()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        // Copied from the current default and then changed; pNext is cleared before registration,
        // and the flag 1 makes this the default.
        g_vfsReal = sqlite3_vfs_find(nullptr);
        g_vfsComRelogio = *g_vfsReal;
        g_vfsComRelogio.zName = "tarvik-relogio-fixo";
        g_vfsComRelogio.pNext = nullptr;
        g_vfsComRelogio.xCurrentTime = &AgoraDouble;
        g_vfsComRelogio.xCurrentTimeInt64 = &AgoraInt64;
        // SQLite calls xCurrentTimeInt64 only from version 2 of the structure.
        if (g_vfsComRelogio.iVersion < 2)
            g_vfsComRelogio.iVersion = 2;
        sqlite3_vfs_register(&g_vfsComRelogio, 1);
    });
}
} // namespace

RelogioFixo::RelogioFixo(const QByteArray& Tz, const QDateTime& AgoraUtc)
    : m_tzAnterior(qgetenv("TZ")), m_tinhaTz(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", Tz);
    // tzset makes the C library read the new TZ now, not at some later call.
    tzset();
    InstalarVfs();
    // For AgoraUtc at the Unix epoch this stores exactly kEpocaJulianaMs.
    g_agoraJulianoMs = kEpocaJulianaMs + AgoraUtc.toMSecsSinceEpoch();
    SetFixedNowUtc(AgoraUtc);
}

void RelogioFixo::Avancar(qint64 Segundos)
{
    // Counted from the program's fixed time, then written to both clocks.
    const QDateTime agora = FixedNowUtc().addSecs(Segundos);
    g_agoraJulianoMs = kEpocaJulianaMs + agora.toMSecsSinceEpoch();
    SetFixedNowUtc(agora);
}

RelogioFixo::~RelogioFixo()
{
    // Both clocks are released before TZ is put back.
    SetFixedNowUtc({});
    g_agoraJulianoMs = 0;
    if (m_tinhaTz)
        qputenv("TZ", m_tzAnterior);
    else
        qunsetenv("TZ");
    tzset();
}
