#include "SecretServiceCredentials.h"

#include "MemoryCredentials.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringDecoder>
#include <QThread>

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

} // namespace

void SecretServiceCredentials::save(const QString &key, const std::optional<QString> &value)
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

std::optional<QString> SecretServiceCredentials::load(const QString &key)
{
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
    return !storeUnreachable;
}

void SecretServiceCredentials::deleteValue(const QString &key)
{
    if (!storeUnreachable && !useMemoryAfter(deleteItem(key), "Delete", key))
        return;
    memoryCredentials().save(key, std::nullopt);
}
