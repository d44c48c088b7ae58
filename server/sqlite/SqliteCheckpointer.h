#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

// Copies the write-ahead log back into the database file on a thread of its own. SQLite would
// otherwise do it inside the commit that fills the log past its limit, two disk syncs long,
// while every writer queued behind that commit waits. Readers and writers go on meanwhile.
class SqliteCheckpointer
{
public:
    // Log pages after which a commit asks for a checkpoint, as SQLite's own default.
    static constexpr int pagesBeforeCheckpoint = 1000;

    explicit SqliteCheckpointer(const QString &path);
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer &) = delete;
    SqliteCheckpointer &operator=(const SqliteCheckpointer &) = delete;

    // Makes the connection's commits ask this checkpointer instead of checkpointing themselves.
    void watch(sqlite3 *connection);

private:
    static int committed(void *checkpointer, sqlite3 *, const char *, int pages);
    void request();
    void run();

    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stopping = false;
    std::thread m_thread;
};
