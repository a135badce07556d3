/*
 * Holds a query result as column names plus rows of QVariant. Every typed reader goes through
 * value, which finds the column by case-insensitive name and raises EDatabaseError on an unknown
 * column or an out-of-range row. The reader then converts the value and gives an empty, zero or
 * false value for NULL.
 */
#include "db/MemTable.h"

#include "db/DateTimeUtil.h"
#include "db/Exception.h"

TMemTable::TMemTable(QStringList columns, QVector<Row> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

// A linear scan: when two columns share a name, the first one wins.
int TMemTable::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant TMemTable::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(column));
    return value(row, c);
}

QVariant TMemTable::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        throw EDatabaseError(QStringLiteral("Registro %1 fora do conjunto de dados").arg(row));
    return m_rows.at(row).at(column);
}

bool TMemTable::isNull(int row, const QString& column) const
{
    return value(row, column).isNull();
}

QString TMemTable::asString(int row, const QString& column) const
{
    const QVariant v = value(row, column);
    if (v.isNull())
        return QString();
    // Date-times come back as the stored "YYYY-MM-DD HH:MM:SS" text rather than Qt's own format.
    if (v.metaType().id() == QMetaType::QDateTime)
        return DateTimeToSql(v.toDateTime());
    if (v.metaType().id() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

int TMemTable::asInteger(int row, const QString& column) const
{
    return int(asLargeInt(row, column));
}

qint64 TMemTable::asLargeInt(int row, const QString& column) const
{
    const QVariant v = value(row, column);
    if (v.isNull())
        return 0;
    // Doubles are truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (v.metaType().id() == QMetaType::Double)
        return qint64(v.toDouble());
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // Text such as "12.0" or "True" written by other tools.
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    return qint64(s.toDouble());
}

double TMemTable::asFloat(int row, const QString& column) const
{
    const QVariant v = value(row, column);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool TMemTable::asBoolean(int row, const QString& column) const
{
    const QVariant v = value(row, column);
    if (v.isNull())
        return false;
    // Text counts as true when it is "true" in any case or a nonzero integer: "1" and "TRUE" are
    // true, while "false" and "abc" are false.
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.toLongLong() != 0;
    }
    return v.toLongLong() != 0;
}

QDateTime TMemTable::asDateTime(int row, const QString& column) const
{
    return VariantToDateTime(value(row, column));
}

QByteArray TMemTable::asBytes(int row, const QString& column) const
{
    const QVariant v = value(row, column);
    return v.isNull() ? QByteArray() : v.toByteArray();
}

void TMemTable::assign(const TMemTable& other)
{
    m_columns = other.m_columns;
    m_rows = other.m_rows;
}

void TMemTable::append(const TMemTable& other)
{
    // A table with no rows and no columns takes the other's columns. An other table with no rows
    // appends nothing and skips the column check.
    if (m_rows.isEmpty() && m_columns.isEmpty())
        m_columns = other.m_columns;
    else if (!other.m_rows.isEmpty() && other.m_columns != m_columns)
        throw EDatabaseError(QStringLiteral("Colunas diferentes ao juntar resultados"));
    m_rows += other.m_rows;
}

void TMemTable::clear()
{
    m_columns.clear();
    m_rows.clear();
}
