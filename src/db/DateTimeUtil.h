#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Every date-time in the system is a wall-clock value in UTC: the local file stamps rows with
// SQLite's CURRENT_TIMESTAMP (UTC) and the central server runs with time_zone '+00:00'.
QDateTime AsWallClockUtc(const QDateTime& dt);
QDateTime NowUtc(); // whole seconds, as stored

// Tests that depend on the hour of the day fix the clock NowUtc reads; an invalid value frees it.
void SetFixedNowUtc(const QDateTime& utc);
QDateTime FixedNowUtc(); // invalid while the clock runs free

// What the user sees: the stored UTC value in the device's time zone, in the given format.
QString LocalText(const QDateTime& utc, const QString& format);
// Today on the device's calendar.
QDate LocalToday();
// The UTC instant at which that local calendar day begins; a day range runs from the start of its
// first day up to, not including, the start of the day after its last.
QDateTime LocalDayStartUtc(const QDate& day);

// The "zero" date-time (30 Dec 1899) marks "never": a download from it fetches every row.
QDateTime ZeroDateTime();
bool IsDateTimeSet(const QDateTime& dt);

// Local and server date-times travel as "YYYY-MM-DD HH:MM:SS" text.
QString DateTimeToSql(const QDateTime& dt);
QDateTime SqlToDateTime(const QString& text);

// Reads a stored value (text, date-time or NULL) as a date-time; empty or NULL gives the zero date-time.
QDateTime VariantToDateTime(const QVariant& value);
