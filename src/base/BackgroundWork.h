#pragma once

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

// Work that would hold the UI thread past a frame (decoding a large answer, replacing the
// catalogue, a search over it) runs on a thread of its own, one job after the other in the order
// started; each result comes back on the owner's thread, and only while the owner lives.
// Destroying this waits for the job that runs, so a job is never cut off halfway: an install
// under way when the window closes finishes (or rolls back) before the process ends.
// A job must not touch its owner: it gets copies of what it needs and returns its result.
class BackgroundWork
{
public:
    explicit BackgroundWork(QObject *owner);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;

    // Runs `job` (no arguments, returns a value) off the UI thread, then `done(result)` on the
    // owner's thread, unless the owner is gone by then.
    template<typename Job, typename Done> void run(Job job, Done done)
    {
        QtConcurrent::run(&m_pool, std::move(job)).then(m_owner, std::move(done));
    }

    // Waits until every job started so far has finished (tests, shutting down).
    void waitForDone();

private:
    QObject *m_owner;
    QThreadPool m_pool;
};
