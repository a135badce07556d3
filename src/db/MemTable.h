#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A copy of a query result held in memory: column names and rows of values,
// read by column name without regard to case.
class TMemTable {
public:
    using Row = QVector<QVariant>;

    TMemTable() = default;
    TMemTable(QStringList columns, QVector<Row> rows);

    const QStringList& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Index of a column, or -1.
    int columnIndex(const QString& name) const;
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }

    // Raw value; a missing column raises EDatabaseError naming it.
    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int column) const;
    bool isNull(int row, const QString& column) const;

    QString asString(int row, const QString& column) const;
    int asInteger(int row, const QString& column) const;
    qint64 asLargeInt(int row, const QString& column) const;
    double asFloat(int row, const QString& column) const;
    bool asBoolean(int row, const QString& column) const;
    QDateTime asDateTime(int row, const QString& column) const;
    QByteArray asBytes(int row, const QString& column) const;

    const Row& row(int index) const { return m_rows.at(index); }

    // Replaces the content by another table's columns and rows.
    void assign(const TMemTable& other);
    // Adds another table's rows; an empty table takes its columns, any other must have the same.
    void append(const TMemTable& other);
    void clear();

private:
    QStringList m_columns;
    QVector<Row> m_rows;
};
