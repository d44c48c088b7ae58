#include "SqliteStore.h"

#include "DataFolder.h"
#include "LoginFailureStore.h"
#include "ServiceLimits.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int schemaVersion = 1;

// Catalogue and hot-list entries keep the imported JSON object text, so answers come back in
// the import's exact shape and order; the columns beside it serve the service's own lookups.
const char *const schemaSql = R"sql(
CREATE TABLE agents (
    phone TEXT PRIMARY KEY NOT NULL,
    pwd_salt BLOB NOT NULL,
    pwd_hash BLOB NOT NULL,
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
    digest BLOB PRIMARY KEY NOT NULL,
    phone TEXT NOT NULL REFERENCES agents(phone) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL
);
CREATE INDEX login_tokens_by_phone ON login_tokens(phone);
CREATE TABLE bank_accounts (
    phone TEXT PRIMARY KEY NOT NULL REFERENCES agents(phone) ON DELETE CASCADE,
    user_name TEXT NOT NULL,
    bank_name TEXT NOT NULL,
    bank_account TEXT NOT NULL,
    reg_time TEXT NOT NULL
);
CREATE TABLE recommendations (
    id INTEGER PRIMARY KEY,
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
    id INTEGER PRIMARY KEY,
    op_phone TEXT NOT NULL,
    suggest_type TEXT NOT NULL,
    suggest_content TEXT NOT NULL,
    received_at TEXT NOT NULL
);
CREATE TABLE busi_info (
    position INTEGER PRIMARY KEY,
    busi_code TEXT NOT NULL,
    is_leaf INTEGER NOT NULL,
    entry_json TEXT NOT NULL
);
CREATE INDEX busi_info_by_code ON busi_info(busi_code);
CREATE TABLE busi_hot (
    position INTEGER PRIMARY KEY,
    entry_json TEXT NOT NULL
);
CREATE TABLE publications (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('client', 'catalogue', 'hotlist')),
    version TEXT NOT NULL,
    update_content TEXT NOT NULL,
    release_date TEXT NOT NULL
);
)sql";

// Every login drops the expired tokens; without this index that is a scan of every token
// still valid, so logins slowed down as the table grew. Also made in folders created before, as
// is the table of failed logins.
void addLaterIndexes(SqliteConnection &connection)
{
    connection.exec("CREATE INDEX IF NOT EXISTS login_tokens_by_expiry ON login_tokens(expires_at)");
    connection.exec(LoginFailureStore::tableSql);
}

} // namespace

// One connection per request worker at most; reads never wait for each other.
SqliteStore::SqliteStore(const QString &dataDir, const Filler &fillNew)
    : ServiceStore([this] { return connect(); }, ServiceLimits::workerThreads)
{
    m_path = QDir(dataDir).filePath(fileName());
    DataFolder::prepare(dataDir, m_path);
    keepPrivate();
    createSchema(fillNew);
    m_checkpointer = std::make_unique<SqliteCheckpointer>(m_path);
    m_writer = std::make_unique<SqliteWriter>(m_path, *m_checkpointer);
}

std::unique_ptr<StoreConnection> SqliteStore::connect()
{
    return std::make_unique<SqliteConnection>(m_path, m_writer.get());
}

// Password hashes, token digests and bank accounts are for the service's owner alone, whatever
// the umask. SQLite gives its -wal and -shm files the mode of the database file, so the file is
// made owner-only before SQLite first opens it; files of an earlier, looser run are tightened.
void SqliteStore::keepPrivate() const
{
    const QByteArray database = QFile::encodeName(m_path);
    const int fd = ::open(database.constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw DatabaseError("cannot open " + m_path.toStdString());
    const bool restricted = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    if (!restricted)
        throw DatabaseError("cannot make " + m_path.toStdString() + " private to its owner");
    for (const char *suffix : { "-wal", "-shm" })
        ::chmod((database + suffix).constData(), S_IRUSR | S_IWUSR);
}

void SqliteStore::createSchema(const Filler &fillNew)
{
    SqliteConnection connection(m_path, nullptr);
    connection.exec("PRAGMA journal_mode = WAL");
    // Inside one write transaction, so a second process starting at the same time waits and
    // then finds the schema in place.
    StoreTransaction transaction(connection);
    const auto current = [&] {
        auto version = connection.prepare("PRAGMA user_version");
        version->step();
        return version->integer(0);
    }();
    if (current == schemaVersion) {
        addLaterIndexes(connection);
        transaction.commit();
        return;
    }
    if (current != 0)
        throw DatabaseError(
            "unknown schema version " + std::to_string(current) + " in " + m_path.toStdString());
    connection.exec(schemaSql);
    addLaterIndexes(connection);
    connection.exec(("PRAGMA user_version = " + std::to_string(schemaVersion)).c_str());
    if (fillNew)
        fillNew(connection);
    transaction.commit();
    setNew(true);
}
