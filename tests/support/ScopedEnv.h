#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Sets or removes environment variables for the life of the object, restoring what was there before.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv();
    void Set(const char* name, const QByteArray& value);
    void Unset(const char* name);

private:
    void Save(const char* name);

    QList<QPair<QByteArray, QByteArray>> m_saved; // name, previous value
    QList<QByteArray> m_unset;                    // names that were not set before
};
