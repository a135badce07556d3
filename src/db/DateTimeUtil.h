#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Every date-time in the system is a wall-clock value in UTC: the local file stamps rows with
// SQLite's CURRENT_TIMESTAMP (UTC) and the central server runs with time_zone '+00:00'.
QDateTime AsWallClockUtc(const QDateTime& dt);
QDateTime NowUtc(); // whole seconds, as stored

// The "zero" date-time (30 Dec 1899) marks "never": a download from it fetches every row.
QDateTime ZeroDateTime();
bool IsDateTimeSet(const QDateTime& dt);

// Local and server date-times travel as "YYYY-MM-DD HH:MM:SS" text.
QString DateTimeToSql(const QDateTime& dt);
QDateTime SqlToDateTime(const QString& text);

// Reads a stored value (text, date-time or NULL) as a date-time; empty or NULL gives the zero date-time.
QDateTime VariantToDateTime(const QVariant& value);
