#include "SqliteSession.h"

#include "SqliteWriter.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    throw DatabaseError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Only another process (an administration command) can hold the file's write lock: this one
// writes on one connection only. SQLite cannot say when that lock goes, so it is looked for
// again every millisecond, evenly, for at most ten seconds.
constexpr int busyPollLimit = 10000;

int waitForOtherProcess(void *, int attempts)
{
    if (attempts >= busyPollLimit)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

} // namespace

SqliteStatement::SqliteStatement(SqliteSession &connection, std::string sql, sqlite3_stmt *statement)
    : m_connection(connection)
    , m_sql(std::move(sql))
    , m_stmt(statement)
    , m_writes(sqlite3_stmt_readonly(statement) == 0)
{ }

SqliteStatement::~SqliteStatement()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_connection.giveBack(std::move(m_sql), m_stmt);
}

StoreStatement &SqliteStatement::bind(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_connection.handle(), "bind");
    return *this;
}

StoreStatement &SqliteStatement::bind(int index, const QByteArray &blob)
{
    if (sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(m_connection.handle(), "bind");
    return *this;
}

StoreStatement &SqliteStatement::bind(int index, std::int64_t number)
{
    if (sqlite3_bind_int64(m_stmt, index, number) != SQLITE_OK)
        fail(m_connection.handle(), "bind");
    return *this;
}

StoreStatement &SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        fail(m_connection.handle(), "bind");
    return *this;
}

bool SqliteStatement::step()
{
    if (m_writes && m_connection.readsOnly())
        throw DatabaseError("a write outside StoreSession::write");
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        fail(m_connection.handle(), "step");
    }
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const
{
    if (isNull(column))
        return QString();
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, column));
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::int64_t SqliteStatement::changes() const
{
    return sqlite3_changes64(m_connection.handle());
}

SqliteSession::SqliteSession(const QString &path, SqliteWriter *writer)
    : m_writer(writer)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw DatabaseError("open " + path.toStdString() + ": " + message);
    }
    sqlite3_busy_handler(m_db, waitForOtherProcess, nullptr);
    exec("PRAGMA foreign_keys = ON");
    exec("PRAGMA synchronous = NORMAL");
}

SqliteSession::~SqliteSession()
{
    for (const auto &[sql, statement] : m_idle)
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

std::unique_ptr<StoreStatement> SqliteSession::prepare(const char *sql)
{
    std::string text(sql);
    sqlite3_stmt *statement = nullptr;
    if (const auto idle = m_idle.find(text); idle != m_idle.end()) {
        statement = idle->second;
        m_idle.erase(idle);
    } else if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
        != SQLITE_OK) {
        fail(m_db, "prepare");
    }
    return std::make_unique<SqliteStatement>(*this, std::move(text), statement);
}

void SqliteSession::giveBack(std::string sql, sqlite3_stmt *statement)
{
    m_idle.emplace(std::move(sql), statement);
}

void SqliteSession::control(const char *sql)
{
    prepare(sql)->run();
}

void SqliteSession::exec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(m_db);
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

void SqliteSession::write(const Work &work)
{
    if (readsOnly())
        m_writer->run(work);
    else
        StoreSession::write(work);
}

// BEGIN IMMEDIATE takes the file's write lock at once, so a transaction that reads first never
// has to give up half-way because another process wrote meanwhile.
void SqliteSession::beginWork()
{
    control("BEGIN IMMEDIATE");
}

void SqliteSession::commitWork()
{
    control("COMMIT");
}

void SqliteSession::rollbackWork()
{
    try {
        control("ROLLBACK");
    } catch (const DatabaseError &) {
        // Nothing more can be done; SQLite rolls back itself when the connection closes.
    }
}
