#include "MemoryCredentials.h"

void MemoryCredentials::save(const QString &key, const std::optional<QString> &value)
{
    QMutexLocker lock(&m_mutex);
    if (value)
        m_values.insert(key, *value);
    else
        m_values.remove(key);
}

std::optional<QString> MemoryCredentials::load(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_values.constFind(key);
    if (found == m_values.cend())
        return std::nullopt;
    return *found;
}
