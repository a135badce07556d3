/*
 * Turns a requested pause into a sleep scaled by the factor in TARVIK_PAUSE_SCALE. The factor is
 * read again on each call, so a run can shorten or skip the status pauses without rebuilding.
 */
#include "common/Pausa.h"

#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>

double ScaleFromEnvironment(const char* variable)
{
    bool ok = false;
    const double scale = qEnvironmentVariable(variable).trimmed().toDouble(&ok);
    // A negative, infinite or unparsable value falls back to 1. Only a real 0 removes the pauses.
    return ok && std::isfinite(scale) && scale >= 0 ? scale : 1.0;
}

int ScaledPauseMs(int ms)
{
    if (ms <= 0)
        return 0;
    const double scaled = ms * ScaleFromEnvironment("TARVIK_PAUSE_SCALE");
    // Clamped before rounding so a large factor cannot overflow int.
    return int(std::lround(std::min(scaled, double(std::numeric_limits<int>::max()))));
}

void Pausa(int ms)
{
    const int scaled = ScaledPauseMs(ms);
    if (scaled > 0)
        QThread::msleep(ulong(scaled));
}
