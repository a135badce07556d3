#pragma once

#include <QString>
#include <QStringList>

// Rewrites ":name" parameters as positional "?" markers for servers that only know those.
// Quoted text, quoted identifiers and comments are left alone. A name may appear several
// times; each place gets its own marker and the same value.
struct PositionalSql {
    QString sql;
    QStringList names; // one entry per marker, in order
};

PositionalSql ToPositionalSql(const QString& sql);
