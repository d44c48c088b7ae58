#include "SqliteBackend.h"

#include "DataFolder.h"
#include "LoginFailureStore.h"
#include "Schema.h"
#include "ServiceLimits.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int schemaVersion = 1;

// Every login drops the expired tokens; without this index that is a scan of every token
// still valid, so logins slowed down as the table grew. Also made in folders created before, as
// is the table of failed logins.
void addLaterIndexes(SqliteSession &connection)
{
    connection.exec("CREATE INDEX IF NOT EXISTS login_tokens_by_expiry ON login_tokens(expires_at)");
    connection.exec(LoginFailureStore::tableSql);
}

} // namespace

// One connection per request worker at most; reads never wait for each other.
SqliteBackend::SqliteBackend(const QString &dataDir, const Filler &fillNew)
    : StoreBackend([this] { return connect(); }, ServiceLimits::workerThreads)
{
    m_path = QDir(dataDir).filePath(fileName());
    DataFolder::prepare(dataDir, m_path);
    keepPrivate();
    createSchema(fillNew);
    m_checkpointer = std::make_unique<SqliteCheckpointer>(m_path);
    m_writer = std::make_unique<SqliteWriter>(m_path, *m_checkpointer);
}

std::unique_ptr<StoreSession> SqliteBackend::connect()
{
    return std::make_unique<SqliteSession>(m_path, m_writer.get());
}

// Password hashes, token digests and bank accounts are for the service's owner alone, whatever
// the umask. SQLite gives its -wal and -shm files the mode of the database file, so the file is
// made owner-only before SQLite first opens it; files of an earlier, looser run are tightened.
void SqliteBackend::keepPrivate() const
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

void SqliteBackend::createSchema(const Filler &fillNew)
{
    SqliteSession connection(m_path, nullptr);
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
    connection.exec(schemaSql(SchemaDialect::sqlite).c_str());
    addLaterIndexes(connection);
    connection.exec(("PRAGMA user_version = " + std::to_string(schemaVersion)).c_str());
    if (fillNew)
        fillNew(connection);
    transaction.commit();
    setNew(true);
}
