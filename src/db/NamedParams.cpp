/*
 * Scans the SQL once, left to right, copying it into a PositionalSql and replacing each ":name"
 * with "?" while the name is appended to names in marker order. Quoted runs and comments are
 * handed to helpers that copy them whole and return the index just past what they consumed, so a
 * colon inside them is never taken as a parameter.
 */
#include "db/NamedParams.h"

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Copies a quoted run starting at i (the opening quote) and returns the index after it.
qsizetype copyQuoted(const QString& sql, qsizetype i, QString& out)
{
    const QChar quote = sql.at(i);
    out += quote;
    ++i;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        out += c;
        ++i;
        // Inside single or double quotes a backslash escapes the next character, which is copied
        // unexamined so that an escaped quote does not end the run; backticks have no escape. A
        // run with no closing quote is copied to the end of the text.
        if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && i < sql.size()) {
            out += sql.at(i);
            ++i;
        } else if (c == quote) {
            // For 'it''s' the second quote continues the run instead of closing it.
            if (i < sql.size() && sql.at(i) == quote) { // doubled quote inside the run
                out += sql.at(i);
                ++i;
            } else {
                break;
            }
        }
    }
    return i;
}

qsizetype copyUntil(const QString& sql, qsizetype i, const QString& terminator, QString& out)
{
    // The terminator is copied with the comment; when it is missing, everything to the end of the
    // text is copied.
    const qsizetype end = sql.indexOf(terminator, i);
    const qsizetype stop = end < 0 ? sql.size() : end + terminator.size();
    out += QStringView(sql).mid(i, stop - i);
    return stop;
}

} // namespace

PositionalSql ToPositionalSql(const QString& sql)
{
    PositionalSql result;
    result.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        // Past the end, next is a null QChar, so a trailing ":" is copied as a plain character.
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = copyQuoted(sql, i, result.sql);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            i = copyUntil(sql, i, QStringLiteral("\n"), result.sql);
        } else if (c == QLatin1Char('#')) {
            i = copyUntil(sql, i, QStringLiteral("\n"), result.sql);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            i = copyUntil(sql, i, QStringLiteral("*/"), result.sql);
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            result.sql += QStringLiteral("::");
            i += 2;
        } else if (c == QLatin1Char(':') && isNameStart(next)) {
            qsizetype j = i + 1;
            while (j < sql.size() && isNamePart(sql.at(j)))
                ++j;
            // For "a = :id OR b = :id" the text becomes "a = ? OR b = ?" and names gets "id"
            // twice.
            result.names << sql.mid(i + 1, j - i - 1);
            result.sql += QLatin1Char('?');
            i = j;
        } else {
            result.sql += c;
            ++i;
        }
    }
    return result;
}
