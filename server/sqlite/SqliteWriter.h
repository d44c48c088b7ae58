#pragma once

#include "StoreSession.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SqliteCheckpointer;
class SqliteSession;

// The one connection of the process that writes, and the one thread that writes on it. Every
// write of every request is queued here and run in the order it arrived; the writes that queued
// up while one batch ran are run as the next batch, each in a savepoint of its own, under one
// commit. So no writer ever waits for a lock, sleeps or hands a lock to a thread that is not
// running, and a write waits exactly as long as the writes before it take.
class SqliteWriter
{
public:
    SqliteWriter(const QString &path, SqliteCheckpointer &checkpointer);
    // Runs what is queued, then stops.
    ~SqliteWriter();
    SqliteWriter(const SqliteWriter &) = delete;
    SqliteWriter &operator=(const SqliteWriter &) = delete;

    // Returns once the work is committed; throws what the work threw, or why the commit failed.
    void run(const StoreSession::Work &work);

private:
    struct Job
    {
        explicit Job(const StoreSession::Work &what)
            : work(&what)
        { }
        const StoreSession::Work *work;
        std::exception_ptr error;
        bool done = false;
        std::condition_variable finished;
    };

    void loop();
    void runBatch(SqliteSession &connection, const std::vector<Job *> &batch);

    QString m_path;
    SqliteCheckpointer &m_checkpointer;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job *> m_queue;
    bool m_stopping = false;
    std::thread m_thread;
};
