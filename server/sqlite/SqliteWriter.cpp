#include "SqliteWriter.h"

#include "SqliteCheckpointer.h"
#include "SqliteSession.h"

#include <sqlite3.h>

namespace {

// Writes committed together at most; enough for every request worker at once.
constexpr std::size_t batchLimit = 128;

} // namespace

SqliteWriter::SqliteWriter(const QString &path, SqliteCheckpointer &checkpointer)
    : m_path(path)
    , m_checkpointer(checkpointer)
    , m_thread([this] { loop(); })
{ }

SqliteWriter::~SqliteWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SqliteWriter::run(const StoreSession::Work &work)
{
    Job job(work);
    std::unique_lock lock(m_mutex);
    if (m_stopping)
        throw DatabaseError("the store is closing");
    m_queue.push_back(&job);
    m_wake.notify_one();
    job.finished.wait(lock, [&] { return job.done; });
    if (job.error)
        std::rethrow_exception(job.error);
}

void SqliteWriter::loop()
{
    std::unique_ptr<SqliteSession> connection;
    std::exception_ptr unopened;
    try {
        connection = std::make_unique<SqliteSession>(m_path, nullptr);
        m_checkpointer.watch(connection->handle());
    } catch (...) {
        unopened = std::current_exception();
    }
    std::vector<Job *> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            while (!m_queue.empty() && batch.size() < batchLimit) {
                batch.push_back(m_queue.front());
                m_queue.pop_front();
            }
        }
        if (connection) {
            runBatch(*connection, batch);
        } else {
            for (Job *job : batch)
                job->error = unopened;
        }
        std::lock_guard lock(m_mutex);
        for (Job *job : batch) {
            job->done = true;
            job->finished.notify_one();
        }
        batch.clear();
    }
}

// A write that fails is rolled back to its savepoint alone and its request told; the others of
// the batch are stored. Should the transaction itself be lost (a full disk, an I/O error), the
// writes after that point are not run, and every write of the batch fails, as none is stored.
void SqliteWriter::runBatch(SqliteSession &connection, const std::vector<Job *> &batch)
{
    try {
        StoreTransaction transaction(connection);
        for (Job *job : batch) {
            if (sqlite3_get_autocommit(connection.handle()))
                throw DatabaseError("the write transaction was lost");
            try {
                connection.write(*job->work);
            } catch (...) {
                job->error = std::current_exception();
            }
        }
        if (sqlite3_get_autocommit(connection.handle()))
            throw DatabaseError("the write transaction was lost");
        transaction.commit();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        for (Job *job : batch) {
            if (!job->error)
                job->error = failure;
        }
    }
}
