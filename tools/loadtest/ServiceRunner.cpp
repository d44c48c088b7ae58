#include "ServiceRunner.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QUrl>

namespace {

constexpr int startTimeoutMs = 20000;
constexpr int stopTimeoutMs = 10000;
constexpr int adminTimeoutMs = 30000;
const QByteArray readyPrefix = "brisa-service listening on ";

} // namespace

ServiceRunner::ServiceRunner(
    const QString &binary, int pbkdf2Iterations, int instances, const QString &database)
    : m_binary(binary)
    , m_pbkdf2Iterations(pbkdf2Iterations)
    , m_database(database)
    , m_instances(std::size_t(instances))
{
    for (std::size_t i = 0; i < m_instances.size(); ++i) {
        m_instances[i].process = std::make_unique<QProcess>();
        // The service logs one line per request; a file keeps a full pipe from stalling it.
        m_instances[i].process->setStandardErrorFile(
            m_scratch.filePath(QStringLiteral("service-%1.log").arg(i + 1)));
    }
}

ServiceRunner::~ServiceRunner()
{
    stop();
}

QStringList ServiceRunner::storeArguments() const
{
    if (!m_database.isEmpty())
        return { QStringLiteral("--database"), m_database };
    return { QStringLiteral("--data"), dataDir() };
}

QString ServiceRunner::storeText() const
{
    return m_database.isEmpty() ? QStringLiteral("a fresh SQLite data folder")
                                : QStringLiteral("a fresh PostgreSQL database");
}

// One after the other: the first creates the store and seeds it, the others find it in place.
bool ServiceRunner::start()
{
    for (std::size_t i = 0; i < m_instances.size(); ++i) {
        if (!startInstance(i)) {
            stop();
            return false;
        }
    }
    return true;
}

bool ServiceRunner::startInstance(std::size_t index)
{
    Instance &instance = m_instances[index];
    QProcess &process = *instance.process;
    process.setProgram(m_binary);
    process.setArguments(QStringList { QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0") }
        + storeArguments()
        + QStringList { QStringLiteral("--demo"), QStringLiteral("--pbkdf2-iterations"),
            QString::number(m_pbkdf2Iterations),
            // The load is many agents' recommendations from one address, by design.
            QStringLiteral("--recommendations-per-minute"), QStringLiteral("1000000000") });
    process.start();
    const QDeadlineTimer deadline(startTimeoutMs);
    QByteArray out;
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
        const qsizetype at = out.indexOf(readyPrefix);
        const qsizetype end = at >= 0 ? out.indexOf('\n', at) : -1;
        if (end > at) {
            instance.endpoint
                = QString::fromUtf8(out.mid(at + readyPrefix.size(), end - at - readyPrefix.size()));
            instance.port = QUrl(instance.endpoint).port();
            return instance.port > 0;
        }
    }
    QFile log(m_scratch.filePath(QStringLiteral("service-%1.log").arg(index + 1)));
    const QByteArray tail = log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : QByteArray();
    m_error = QStringLiteral("brisa-service did not come up: %1").arg(QString::fromUtf8(tail));
    return false;
}

bool ServiceRunner::stop()
{
    bool clean = true;
    for (Instance &instance : m_instances) {
        if (instance.process->state() != QProcess::NotRunning)
            instance.process->terminate();
    }
    for (Instance &instance : m_instances) {
        QProcess &process = *instance.process;
        if (process.state() == QProcess::NotRunning)
            continue;
        if (process.waitForFinished(stopTimeoutMs)) {
            clean = clean && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
            continue;
        }
        process.kill();
        process.waitForFinished(stopTimeoutMs);
        clean = false;
    }
    return clean;
}

ServiceRunner::AdminResult ServiceRunner::admin(
    const QStringList &arguments, const QByteArray &standardInput) const
{
    QProcess process;
    process.setProgram(m_binary);
    process.setArguments(arguments + storeArguments());
    process.start();
    AdminResult result;
    if (!process.waitForStarted(adminTimeoutMs))
        return result;
    process.write(standardInput);
    process.closeWriteChannel();
    if (!process.waitForFinished(adminTimeoutMs)) {
        process.kill();
        process.waitForFinished(adminTimeoutMs);
        return result;
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}
