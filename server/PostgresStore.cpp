#include "PostgresStore.h"

#include "LoginFailureStore.h"
#include "PostgresConnection.h"

namespace {

// Compared for equality at every start, with no upgrade path: raising it makes existing databases
// refused, and changing schemaSql without raising it goes unnoticed by them.
constexpr int schemaVersion = 1;

// Held for the transaction that looks at the schema, so that instances starting together make
// it once: the others wait, then find it in place. Any number the database's other users leave
// alone will do.
const char *const schemaLock = "SELECT pg_advisory_xact_lock(7295034127761)";

// The tables of the SQLite store with PostgreSQL's types. The tokens' rowid stands for the row
// number SQLite keeps by itself, so that the statements read the same on both.
const char *const schemaSql = R"sql(
CREATE TABLE agents (
    phone TEXT PRIMARY KEY NOT NULL,
    pwd_salt BYTEA NOT NULL,
    pwd_hash BYTEA NOT NULL,
    pwd_iterations INTEGER NOT NULL,
    op_name TEXT,
    op_status TEXT,
    op_type TEXT,
    city_name TEXT,
    county_name TEXT,
    channel_name TEXT,
    reg_time TEXT
);
CREATE TABLE login_tokens (
    digest BYTEA PRIMARY KEY NOT NULL,
    phone TEXT NOT NULL REFERENCES agents(phone) ON DELETE CASCADE,
    expires_at BIGINT NOT NULL,
    rowid BIGINT GENERATED ALWAYS AS IDENTITY
);
CREATE INDEX login_tokens_by_phone ON login_tokens(phone);
CREATE INDEX login_tokens_by_expiry ON login_tokens(expires_at);
CREATE TABLE bank_accounts (
    phone TEXT PRIMARY KEY NOT NULL REFERENCES agents(phone) ON DELETE CASCADE,
    user_name TEXT NOT NULL,
    bank_name TEXT NOT NULL,
    bank_account TEXT NOT NULL,
    reg_time TEXT NOT NULL
);
CREATE TABLE recommendations (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    phone TEXT NOT NULL,
    month TEXT NOT NULL,
    customer_number TEXT NOT NULL,
    sub_number TEXT,
    busi_code TEXT,
    family_kind INTEGER,
    succeeded INTEGER NOT NULL,
    received_at TEXT NOT NULL
);
CREATE INDEX recommendations_by_phone_month ON recommendations(phone, month);
CREATE TABLE suggestions (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    op_phone TEXT NOT NULL,
    suggest_type TEXT NOT NULL,
    suggest_content TEXT NOT NULL,
    received_at TEXT NOT NULL
);
CREATE TABLE busi_info (
    position BIGINT PRIMARY KEY,
    busi_code TEXT NOT NULL,
    is_leaf INTEGER NOT NULL,
    entry_json TEXT NOT NULL
);
CREATE INDEX busi_info_by_code ON busi_info(busi_code);
CREATE TABLE busi_hot (
    position BIGINT PRIMARY KEY,
    entry_json TEXT NOT NULL
);
CREATE TABLE publications (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('client', 'catalogue', 'hotlist')),
    version TEXT NOT NULL,
    update_content TEXT NOT NULL,
    release_date TEXT NOT NULL
);
)sql";

} // namespace

// The base is built before the members, and the lambda reads m_connectionString when it is called,
// so the factory may run only once the member initialisers are done.
PostgresStore::PostgresStore(const QString &connectionString, int connections, const Filler &fillNew)
    : ServiceStore([this] { return std::make_unique<PostgresConnection>(m_connectionString); }, connections)
    , m_connectionString(connectionString)
    , m_description(PostgresConnection::describe(connectionString))
{
    // Needs both strings set, the description for its error text.
    createSchema(fillNew);
}

void PostgresStore::createSchema(const Filler &fillNew)
{
    PostgresConnection connection(m_connectionString);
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
    connection.exec(schemaSql);
    connection.prepare("INSERT INTO schema_version (version) VALUES (?1)")
        ->bind(1, std::int64_t(schemaVersion))
        .run();
    if (fillNew)
        fillNew(connection);
    transaction.commit();
    setNew(true);
}
