/*
 * Keeps times as UTC with whole seconds and converts to local time only for display and day
 * boundaries. A process-wide fixed clock, guarded by a mutex, replaces the system time in NowUtc
 * when set. Stored text uses 'yyyy-MM-dd HH:mm:ss', and a missing or unreadable value maps to
 * 1899-12-30 00:00, which IsDateTimeSet rejects.
 */
#include "db/DateTimeUtil.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
const QString kSqlFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QMutex& ClockMutex()
{
    static QMutex mutex;
    return mutex;
}

QDateTime& FixedClock()
{
    static QDateTime fixed;
    return fixed;
}
} // namespace

QDateTime AsWallClockUtc(const QDateTime& dt)
{
    // Relabels the wall-clock fields as UTC without shifting them, so 10:00 local stays 10:00 UTC.
    return dt.isValid() ? QDateTime(dt.date(), dt.time(), Qt::UTC) : dt;
}

void SetFixedNowUtc(const QDateTime& utc)
{
    QMutexLocker lock(&ClockMutex());
    FixedClock() = utc.isValid() ? utc.toUTC() : QDateTime();
}

QDateTime FixedNowUtc()
{
    QMutexLocker lock(&ClockMutex());
    return FixedClock();
}

QString LocalText(const QDateTime& utc, const QString& format)
{
    return utc.toLocalTime().toString(format);
}

QDate LocalToday()
{
    return NowUtc().toLocalTime().date();
}

QDateTime LocalDayStartUtc(const QDate& day)
{
    return day.startOfDay(Qt::LocalTime).toUTC();
}

QDateTime NowUtc()
{
    const QDateTime fixed = FixedNowUtc();
    const QDateTime now = fixed.isValid() ? fixed : QDateTime::currentDateTimeUtc();
    // Drops milliseconds to match the text format's precision: 12:00:05.987 becomes 12:00:05.
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);
}

QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0), Qt::UTC);
}

bool IsDateTimeSet(const QDateTime& dt)
{
    return dt.isValid() && dt > ZeroDateTime();
}

QString DateTimeToSql(const QDateTime& dt)
{
    return (dt.isValid() ? dt : ZeroDateTime()).toString(kSqlFormat);
}

QDateTime SqlToDateTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return ZeroDateTime();
    // Accept the ISO "T" separator and fractional seconds that other writers may leave.
    QString head = t.left(19);
    head.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime dt = QDateTime::fromString(head, kSqlFormat);
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0, 0));
    return dt.isValid() ? AsWallClockUtc(dt) : ZeroDateTime();
}

QDateTime VariantToDateTime(const QVariant& value)
{
    if (value.isNull())
        return ZeroDateTime();
    if (value.metaType().id() == QMetaType::QDateTime)
        return AsWallClockUtc(value.toDateTime());
    if (value.metaType().id() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0, 0), Qt::UTC);
    return SqlToDateTime(value.toString());
}
