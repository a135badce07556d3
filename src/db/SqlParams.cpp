#include "db/SqlParams.h"

#include "db/DateTimeUtil.h"

#include <QByteArray>
#include <QDateTime>

SqlParams& SqlParams::set(const QString& name, const QVariant& value)
{
    for (auto& p : m_params) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = value;
            return *this;
        }
    }
    m_params.push_back({name, value});
    return *this;
}

const QVariant* SqlParams::find(const QString& name) const
{
    for (const auto& p : m_params) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p.value;
    }
    return nullptr;
}

QVariant NullBlob()
{
    return QVariant(QMetaType::fromType<QByteArray>());
}

QVariant NullDateTime()
{
    return QVariant(QMetaType::fromType<QDateTime>());
}

QVariant NullText()
{
    return QVariant(QMetaType::fromType<QString>());
}

QVariant DateTimeOrNull(const QDateTime& dt)
{
    return IsDateTimeSet(dt) ? QVariant(dt) : NullDateTime();
}

QVariant BlobOrNull(const QByteArray& bytes)
{
    return bytes.isEmpty() ? NullBlob() : QVariant(bytes);
}
