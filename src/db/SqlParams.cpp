/*
 * Keeps named statement parameters in insertion order with a case-folded index for lookup, and
 * builds typed NULLs and optional values for binding.
 */
#include "db/SqlParams.h"

#include "db/DateTimeUtil.h"

#include <QByteArray>
#include <QDateTime>

SqlParams::SqlParams(std::initializer_list<SqlParam> params)
{
    // As a lookup finds the first of two equal names, a repeated name keeps its first value.
    for (const auto& p : params)
        if (!find(p.name))
            set(p.name, p.value);
}

SqlParams& SqlParams::set(const QString& name, const QVariant& value)
{
    // Case folding makes 'Id' and 'ID' one key; the stored name keeps the spelling of the first
    // set.
    const QString chave = name.toCaseFolded();
    const auto posicao = m_porNome.constFind(chave);
    if (posicao != m_porNome.cend()) {
        m_params[*posicao].value = value;
        return *this;
    }
    // The position is taken before push_back, so it equals the new element's index.
    m_porNome.insert(chave, m_params.size());
    m_params.push_back({name, value});
    return *this;
}

const QVariant* SqlParams::find(const QString& name) const
{
    const auto posicao = m_porNome.constFind(name.toCaseFolded());
    return posicao == m_porNome.cend() ? nullptr : &m_params[*posicao].value;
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
    // An empty array and a null one both become a typed NULL.
    return bytes.isEmpty() ? NullBlob() : QVariant(bytes);
}
