#include "PostgresBackend.h"

#include "LoginFailureStore.h"

#include "PostgresSession.h"
#include "Schema.h"

namespace {

constexpr int schemaVersion = 1;

// Held for the transaction that looks at the schema, so that instances starting together make
// it once: the others wait, then find it in place. Any number the database's other users leave
// alone will do.
const char *const schemaLock = "SELECT pg_advisory_xact_lock(7295034127761)";

} // namespace

PostgresBackend::PostgresBackend(const QString &connectionString, int connections, const Filler &fillNew)
    : StoreBackend([this] { return std::make_unique<PostgresSession>(m_connectionString); }, connections)
    , m_connectionString(connectionString)
    , m_description(PostgresSession::describe(connectionString))
{
    createSchema(fillNew);
}

void PostgresBackend::createSchema(const Filler &fillNew)
{
    PostgresSession connection(m_connectionString);
    StoreTransaction transaction(connection);
    connection.exec(schemaLock);
    connection.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // Also in databases made before it.
    connection.exec(LoginFailureStore::tableSql);
    auto version = connection.prepare("SELECT version FROM schema_version");
    const bool made = version->step();
    const std::int64_t current = made ? version->integer(0) : 0;
    if (current == schemaVersion) {
        transaction.commit();
        return;
    }
    if (made)
        throw DatabaseError(
            "unknown schema version " + std::to_string(current) + " in " + m_description.toStdString());
    connection.exec(schemaSql(SchemaDialect::postgres).c_str());
    connection.prepare("INSERT INTO schema_version (version) VALUES (?1)")
        ->bind(1, std::int64_t(schemaVersion))
        .run();
    if (fillNew)
        fillNew(connection);
    transaction.commit();
    setNew(true);
}
