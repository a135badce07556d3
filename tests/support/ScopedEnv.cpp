#include "support/ScopedEnv.h"

#include <QtGlobal>

ScopedEnv::~ScopedEnv()
{
    // Latest first, so a variable changed twice ends as it was before the first change.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
        qputenv(it->first.constData(), it->second);
    for (const QByteArray& name : std::as_const(m_unset))
        qunsetenv(name.constData());
}

void ScopedEnv::Save(const char* name)
{
    if (qEnvironmentVariableIsSet(name))
        m_saved.append({name, qgetenv(name)});
    else
        m_unset.append(name);
}

void ScopedEnv::Set(const char* name, const QByteArray& value)
{
    Save(name);
    qputenv(name, value);
}

void ScopedEnv::Unset(const char* name)
{
    Save(name);
    qunsetenv(name);
}
