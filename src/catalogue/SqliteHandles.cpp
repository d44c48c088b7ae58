#include "SqliteHandles.h"

#include <QFile>

#include <sqlite3.h>

CatalogueConnection::CatalogueConnection(const QString &dbFilePath)
{
    const QByteArray path = QFile::encodeName(dbFilePath);
    m_open = sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        == SQLITE_OK;
    // The last connection to close would copy the write-ahead log into the file and delete it
    // under an exclusive lock, in which a reader opening on the UI thread finds the file busy
    // and reads nothing. The replacement copies the log itself (checkpoint()).
    if (m_open)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Statements have to be finalized first, since sqlite3_close refuses to close a connection that
// still has some. Declaring them after the connection ensures that order.
CatalogueConnection::~CatalogueConnection()
{
    // Also required after a failed open: SQLite hands out a handle that must be released.
    sqlite3_close(m_db);
}

QString CatalogueConnection::errorMessage() const
{
    // The handle is null only when SQLite could not allocate it, so there is nothing to ask for a
    // message.
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
}

bool CatalogueConnection::exec(const char *sql, QString *error)
{
    char *message = nullptr;
    const bool ok = sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok && error)
        *error = message ? QString::fromUtf8(message) : errorMessage();
    // The message is SQLite's allocation; freeing null is harmless.
    sqlite3_free(message);
    return ok;
}

void CatalogueConnection::prepareForReplacement(int busyMs)
{
    if (!m_open)
        return;
    sqlite3_busy_timeout(m_db, busyMs);
    // A file system without shared memory keeps its journal; the replacement is atomic either way.
    exec("PRAGMA journal_mode=WAL");
}

void CatalogueConnection::checkpoint()
{
    if (m_open)
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

PreparedStatement::PreparedStatement(CatalogueConnection &connection, const char *sql)
{
    if (!connection.isOpen())
        return;
    if (sqlite3_prepare_v2(connection.handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(m_statement);
}

void PreparedStatement::bindInt(int index, std::int32_t value)
{
    if (!m_statement)
        return;
    sqlite3_bind_int(m_statement, index, value);
}

void PreparedStatement::bindText(int index, const QString &value)
{
    if (!m_statement)
        return;
    const QByteArray utf8 = value.toUtf8();
    // A null pointer would bind SQL NULL; text columns always get text, if only "".
    const char *bytes = utf8.isNull() ? "" : utf8.constData();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone before
    // the statement is stepped.
    sqlite3_bind_text(m_statement, index, bytes, int(utf8.size()), SQLITE_TRANSIENT);
}

int PreparedStatement::step()
{
    return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE;
}

bool PreparedStatement::stepDone()
{
    return step() == SQLITE_DONE;
}

void PreparedStatement::clear()
{
    if (!m_statement)
        return;
    // A stepped statement rejects new bindings until it is reset, and a reset alone keeps the old
    // values.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::int32_t PreparedStatement::intColumn(int column) const
{
    return sqlite3_column_int(m_statement, column);
}

QString PreparedStatement::textColumn(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // The byte count is asked for after the text, so it measures the UTF-8 form. A NULL column
    // gives a null pointer and an empty string.
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}
