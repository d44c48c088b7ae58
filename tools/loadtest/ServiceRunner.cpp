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

ServiceRunner::ServiceRunner(const QString &binary, int pbkdf2Iterations)
    : m_binary(binary)
    , m_pbkdf2Iterations(pbkdf2Iterations)
{
    // The service logs one line per request; a file keeps a full pipe from stalling it.
    m_process.setStandardErrorFile(m_scratch.filePath(QStringLiteral("service.log")));
}

ServiceRunner::~ServiceRunner()
{
    stop();
}

bool ServiceRunner::start()
{
    m_process.setProgram(m_binary);
    m_process.setArguments({ QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
        QStringLiteral("--data"), dataDir(), QStringLiteral("--demo"), QStringLiteral("--pbkdf2-iterations"),
        QString::number(m_pbkdf2Iterations) });
    m_process.start();
    const QDeadlineTimer deadline(startTimeoutMs);
    QByteArray out;
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
        const qsizetype at = out.indexOf(readyPrefix);
        const qsizetype end = at >= 0 ? out.indexOf('\n', at) : -1;
        if (end > at) {
            m_endpoint = QString::fromUtf8(out.mid(at + readyPrefix.size(), end - at - readyPrefix.size()));
            m_port = QUrl(m_endpoint).port();
            return m_port > 0;
        }
    }
    QFile log(m_scratch.filePath(QStringLiteral("service.log")));
    const QByteArray tail = log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : QByteArray();
    m_error = QStringLiteral("brisa-service did not come up: %1").arg(QString::fromUtf8(tail));
    stop();
    return false;
}

bool ServiceRunner::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    if (m_process.waitForFinished(stopTimeoutMs))
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    m_process.kill();
    m_process.waitForFinished(stopTimeoutMs);
    return false;
}

ServiceRunner::AdminResult ServiceRunner::admin(
    const QStringList &arguments, const QByteArray &standardInput) const
{
    QProcess process;
    process.setProgram(m_binary);
    process.setArguments(arguments + QStringList { QStringLiteral("--data"), dataDir() });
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
