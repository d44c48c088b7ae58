#pragma once

#include "StoreBackend.h"

#include <QString>

// The service's tables in a PostgreSQL database, which several instances of the service may
// share: each keeps its own bounded pool of connections, and everything that must happen once
// (the schema, each stored row) is decided by the database, not inside one process.
class PostgresBackend : public StoreBackend
{
public:
    // Connections per instance: two instances and the administration commands stay well within
    // the server's usual limit of 100.
    static constexpr int defaultConnections = 10;

    PostgresBackend(const QString &connectionString, int connections, const Filler &fillNew);

    QString description() const override { return m_description; }

private:
    void createSchema(const Filler &fillNew);

    QString m_connectionString;
    QString m_description;
};
