#include "SqliteCheckpointer.h"

#include "SqliteSession.h"

#include <QLoggingCategory>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcCheckpoints, "brisa.server")

SqliteCheckpointer::SqliteCheckpointer(const QString &path)
    : m_path(path)
    , m_thread([this] { run(); })
{ }

SqliteCheckpointer::~SqliteCheckpointer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SqliteCheckpointer::watch(sqlite3 *connection)
{
    sqlite3_wal_hook(connection, committed, this);
}

int SqliteCheckpointer::committed(void *checkpointer, sqlite3 *, const char *, int pages)
{
    if (pages >= pagesBeforeCheckpoint)
        static_cast<SqliteCheckpointer *>(checkpointer)->request();
    return SQLITE_OK;
}

void SqliteCheckpointer::request()
{
    {
        std::lock_guard lock(m_mutex);
        m_requested = true;
    }
    m_wake.notify_one();
}

// A passive checkpoint takes no lock that writers or readers wait for; what it cannot copy yet
// (pages a reader still needs) waits for the next one.
void SqliteCheckpointer::run()
{
    std::unique_ptr<SqliteSession> connection;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_requested || m_stopping; });
            if (m_stopping)
                return;
            m_requested = false;
        }
        try {
            if (!connection)
                connection = std::make_unique<SqliteSession>(m_path, nullptr);
            sqlite3_wal_checkpoint_v2(
                connection->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } catch (const DatabaseError &error) {
            qCWarning(lcCheckpoints, "checkpoint not made: %s", error.what());
        }
    }
}
