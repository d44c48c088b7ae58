#pragma once

#include "CredentialBackend.h"

#include <QHash>
#include <QMutex>

// Values kept in this process's memory only, never written to a file: the stand-in when no
// credential store can be reached, and the store of tests that are not about the real one.
class MemoryCredentials : public CredentialBackend
{
public:
    void save(const QString &key, const std::optional<QString> &value) override;
    std::optional<QString> load(const QString &key) override;

private:
    QMutex m_mutex;
    QHash<QString, QString> m_values;
};
