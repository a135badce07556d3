#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

// One named statement parameter. The QVariant's type picks the binding:
// QString text, int/qlonglong/bool integer, double float, QDateTime date-time,
// QByteArray BLOB, a null QVariant NULL; on the server's connection also TBlobEmBlocos, a BLOB
// sent a block at a time.
struct SqlParam {
    QString name;
    QVariant value;
};

class SqlParams {
public:
    SqlParams() = default;
    SqlParams(std::initializer_list<SqlParam> params);

    // Sets (or replaces) the value of a parameter; names match without regard to case.
    SqlParams& set(const QString& name, const QVariant& value);
    // The value bound to NAME, or nullptr when the caller gave none.
    const QVariant* find(const QString& name) const;
    bool isEmpty() const { return m_params.empty(); }

private:
    std::vector<SqlParam> m_params;
    // Case-folded name -> position in m_params: a batch statement binds thousands of names.
    QHash<QString, size_t> m_porNome;
};

// A NULL that still says which kind of value the column holds.
QVariant NullBlob();
QVariant NullDateTime();
QVariant NullText();

// A date-time parameter: a date-time at or before the zero date-time is written as NULL.
QVariant DateTimeOrNull(const QDateTime& dt);
// A BLOB parameter: an empty byte array is written as NULL.
QVariant BlobOrNull(const QByteArray& bytes);
