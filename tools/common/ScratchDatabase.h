#pragma once

#include <QString>

// A database of its own in a PostgreSQL cluster, made empty on construction and dropped with the
// object (with whatever connections are still open to it), so that runs at the same time never
// see each other's rows. The cluster's connection string names a user that may create databases.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(const QString &cluster);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    // Empty when the database could not be made; errorText() says why.
    QString connectionString() const { return m_connectionString; }
    QString errorText() const { return m_error; }

    // The connection string with another database in it.
    static QString withDatabase(const QString &connectionString, const QString &database);

private:
    QString m_cluster;
    QString m_name;
    QString m_connectionString;
    QString m_error;
};
