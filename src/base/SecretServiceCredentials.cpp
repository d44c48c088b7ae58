#include "SecretServiceCredentials.h"

#include "MemoryCredentials.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>

#include <qt6keychain/keychain.h>

#include <atomic>
#include <functional>
#include <future>

Q_LOGGING_CATEGORY(lcKeychain, "brisa.keychain")

namespace {

struct JobOutcome
{
    enum class Status { Done, NotFound, Failed, Unreachable, Stopped };
    Status status = Status::Failed;
    QByteArray data;
    QString errorText;
};

// Bus names of the credential stores QtKeychain talks to on Linux.
constexpr const char *storeServiceNames[]
    = { "org.freedesktop.secrets", "org.kde.kwalletd6", "org.kde.kwalletd5", "org.kde.kwalletd" };

// True when the session bus carries a credential store, running or startable on demand.
bool storeOnSessionBus()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QStringList activatable = bus.interface()->activatableServiceNames().value();
    for (const char *name : storeServiceNames) {
        const QString service = QString::fromLatin1(name);
        if (activatable.contains(service) || bus.interface()->isServiceRegistered(service).value())
            return true;
    }
    return false;
}

JobOutcome outcomeOf(const QKeychain::Job &job)
{
    JobOutcome outcome;
    switch (job.error()) {
    case QKeychain::NoError:
        outcome.status = JobOutcome::Status::Done;
        if (const auto *read = qobject_cast<const QKeychain::ReadPasswordJob *>(&job))
            outcome.data = read->binaryData();
        return outcome;
    case QKeychain::EntryNotFound:
        outcome.status = JobOutcome::Status::NotFound;
        return outcome;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        outcome.status = JobOutcome::Status::Unreachable;
        break;
    default:
        // A missing bus or store shows only as a generic error; ask the bus to tell it from
        // a refusal by a store that is there (locked, denied).
        outcome.status = storeOnSessionBus() ? JobOutcome::Status::Failed : JobOutcome::Status::Unreachable;
        break;
    }
    outcome.errorText = job.errorString();
    return outcome;
}

void writeValue(const QString &key, const std::optional<QString> &value);

// Saves and deletes, run in the order made on a thread of their own, so that the caller never
// waits for the store (a write takes the Secret Service 10-20 ms, a login makes several). Until
// a key's writes are done, the value last written is what a load of that key returns; other
// keys are read from the store as before, so changes by other processes still show.
class PendingWrites
{
public:
    // Never destroyed: at the very end no destructor may wait for a write that cannot finish.
    static PendingWrites &instance()
    {
        static auto *writes = new PendingWrites;
        return *writes;
    }

    // Writes of one key not yet begun collapse into the last one, so a caller saving in a loop
    // queues no more than one write per key behind the one under way.
    void enqueue(const QString &key, const std::optional<QString> &value)
    {
        QMutexLocker lock(&m_mutex);
        Entry &entry = m_pending[key];
        entry.value = value;
        if (!m_waitsAtQuit) {
            // The store is still reachable when the main loop ends; it is not once the
            // application object is being destroyed.
            m_waitsAtQuit = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                [] { PendingWrites::instance().waitForAll(); });
        }
        if (entry.queued)
            return;
        entry.queued = true;
        ++entry.jobs;
        m_pool.start([this, key] { runWrite(key); });
    }

    // The application object is going: writes not yet started are dropped (the store cannot
    // be reached any more), the one under way is waited for.
    void abandon()
    {
        m_abandoned = true;
        m_pool.waitForDone(waitForWritesMs);
    }

    // The value being written for `key`; nothing when no write of it is pending.
    std::optional<std::optional<QString>> pendingValue(const QString &key)
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_pending.constFind(key);
        if (found == m_pending.cend())
            return std::nullopt;
        return found->value;
    }

    // Bounded: a store that stopped answering must not keep the process from ending.
    bool waitForAll() { return m_pool.waitForDone(waitForWritesMs); }

    static constexpr int waitForWritesMs = 10000;

private:
    // On the writer thread: the key's last value saved goes to the store.
    void runWrite(const QString &key)
    {
        std::optional<QString> latest;
        {
            QMutexLocker lock(&m_mutex);
            Entry &started = m_pending[key];
            started.queued = false;
            latest = started.value;
        }
        if (!m_abandoned)
            writeValue(key, latest);
        else if (!m_abandonWarned.exchange(true))
            qCWarning(lcKeychain, "Credential writes made after the main loop ended were dropped");
        QMutexLocker lock(&m_mutex);
        if (--m_pending[key].jobs == 0)
            m_pending.remove(key);
    }

    struct Entry
    {
        int jobs = 0; // queued or under way
        bool queued = false; // one of them not begun yet
        std::optional<QString> value; // the last value saved
    };

    PendingWrites()
    {
        m_pool.setMaxThreadCount(1);
        m_pool.setObjectName(QStringLiteral("brisa-keychain-writes"));
    }

    QMutex m_mutex;
    QHash<QString, Entry> m_pending;
    QMetaObject::Connection m_waitsAtQuit;
    std::atomic<bool> m_abandoned { false };
    std::atomic<bool> m_abandonWarned { false };
    QThreadPool m_pool;
};

// The one thread that runs every QtKeychain job, with its own event loop: the caller blocks
// until the job has finished, so none of the caller's events (input, timers) run meanwhile.
// It lives until the application object is destroyed; QtKeychain keeps its job queue on the
// thread of the first job, so the thread is never replaced.
class StoreThread
{
public:
    static StoreThread &instance()
    {
        static StoreThread thread;
        return thread;
    }

    JobOutcome run(const std::function<QKeychain::Job *()> &makeJob)
    {
        QMutexLocker lock(&m_mutex);
        if (m_stopped)
            return { JobOutcome::Status::Stopped, {}, {} };
        if (!m_thread)
            startThread();
        std::promise<JobOutcome> promise;
        std::future<JobOutcome> result = promise.get_future();
        QMetaObject::invokeMethod(
            m_context,
            [&] {
                QKeychain::Job *job = makeJob();
                job->setAutoDelete(true);
                // Never let QtKeychain keep a secret in a plain settings file.
                job->setInsecureFallback(false);
                QObject::connect(
                    job, &QKeychain::Job::finished, m_context,
                    [&promise](QKeychain::Job *done) { promise.set_value(outcomeOf(*done)); },
                    Qt::SingleShotConnection);
                job->start();
            },
            Qt::QueuedConnection);
        return result.get();
    }

    void stop()
    {
        // Writes still queued were waited for when the main loop ended (aboutToQuit).
        PendingWrites::instance().abandon();
        QMutexLocker lock(&m_mutex);
        m_stopped = true;
        if (!m_thread)
            return;
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        m_context = nullptr;
    }

private:
    StoreThread() = default;
    ~StoreThread() { stop(); }

    void startThread()
    {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("brisa-keychain"));
        m_context = new QObject;
        m_context->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread->start();
        qAddPostRoutine([] { StoreThread::instance().stop(); });
    }

    QMutex m_mutex;
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;
    bool m_stopped = false;
};

// The item query: service = account = key text.
template<typename JobType> JobType *newJobFor(const QString &key)
{
    auto *job = new JobType(key);
    job->setKey(key);
    return job;
}

JobOutcome readItem(const QString &key)
{
    return StoreThread::instance().run([key] { return newJobFor<QKeychain::ReadPasswordJob>(key); });
}

JobOutcome writeItem(const QString &key, const QByteArray &data)
{
    return StoreThread::instance().run([key, data] {
        auto *job = newJobFor<QKeychain::WritePasswordJob>(key);
        job->setBinaryData(data);
        return job;
    });
}

JobOutcome deleteItem(const QString &key)
{
    return StoreThread::instance().run([key] { return newJobFor<QKeychain::DeletePasswordJob>(key); });
}

// Stand-in when no credential store can be reached: this run's memory only.
MemoryCredentials &memoryCredentials()
{
    static MemoryCredentials credentials;
    return credentials;
}

std::atomic<bool> storeUnreachable { false };
std::atomic<bool> stoppedWarned { false };

// Decides, from one job's outcome, whether the calls go to memory from now on.
bool useMemoryAfter(const JobOutcome &outcome, const char *action, const QString &key)
{
    switch (outcome.status) {
    case JobOutcome::Status::Unreachable:
        if (!storeUnreachable.exchange(true)) {
            qCWarning(lcKeychain,
                "No credential store reachable (%s); credentials are kept in memory for this run only",
                qUtf8Printable(outcome.errorText));
        }
        return true;
    case JobOutcome::Status::Failed:
        qCDebug(lcKeychain, "%s of %s failed: %s", action, qUtf8Printable(key),
            qUtf8Printable(outcome.errorText));
        return false;
    case JobOutcome::Status::Stopped:
        if (!stoppedWarned.exchange(true))
            qCWarning(lcKeychain, "Credential store used after the application ended; call ignored");
        return false;
    default:
        return false;
    }
}

// Values are kept as their UTF-8 text.
std::optional<QString> decodeValue(const QString &key, const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (utf8.hasError()) {
        qCWarning(lcKeychain, "Unarchive of %s failed: %s", qUtf8Printable(key),
            "the stored data is not UTF-8 text");
        return std::nullopt;
    }
    return text;
}

// An absent value deletes the key.
void writeValue(const QString &key, const std::optional<QString> &value)
{
    if (!storeUnreachable) {
        // Delete first, so a value is replaced and never duplicated.
        if (!useMemoryAfter(deleteItem(key), "Delete", key)) {
            if (!value || !useMemoryAfter(writeItem(key, value->toUtf8()), "Save", key))
                return;
        }
    }
    memoryCredentials().save(key, value);
}

} // namespace

void SecretServiceCredentials::save(const QString &key, const std::optional<QString> &value)
{
    PendingWrites::instance().enqueue(key, value);
}

std::optional<QString> SecretServiceCredentials::load(const QString &key)
{
    if (const std::optional<std::optional<QString>> pending = PendingWrites::instance().pendingValue(key))
        return *pending;
    if (!storeUnreachable) {
        const JobOutcome outcome = readItem(key);
        if (outcome.status == JobOutcome::Status::Done)
            return decodeValue(key, outcome.data);
        if (!useMemoryAfter(outcome, "Load", key))
            return std::nullopt;
    }
    return memoryCredentials().load(key);
}

bool SecretServiceCredentials::keepsValuesAcrossRuns() const
{
    // Saves no longer wait for the store, so the first ones may not have found out yet: ask the
    // bus once whether a store is there to reach at all.
    static const bool storeThere = storeOnSessionBus();
    return storeThere && !storeUnreachable;
}

void SecretServiceCredentials::waitForWrites()
{
    PendingWrites::instance().waitForAll();
}
