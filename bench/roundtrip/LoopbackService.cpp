/*
 * Runs the service as a child process and learns its address from what it prints. start() launches
 * it, collects its standard output until the line with the address is complete, and keeps that
 * address for the caller; otherwise it keeps the end of the service's log as the error. The
 * destructor ends the process, and the demo login is read from the demo data file independently of
 * any running instance.
 */
#include "LoopbackService.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>

namespace {

constexpr int startTimeoutMs = 15000;
constexpr int stopTimeoutMs = 5000;
const QByteArray readyPrefix = "brisa-service listening on ";

// Gives an empty string when the file cannot be opened or the field is missing.
QString demoAgentField(const char *name)
{
    QFile file(QStringLiteral(BRISA_DEMO_DATA));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject agent = QJsonDocument::fromJson(file.readAll()).object().value("agent").toObject();
    return agent.value(QLatin1String(name)).toString();
}

} // namespace

LoopbackService::~LoopbackService()
{
    // Without a running process the id is 0, and kill with 0 would signal the benchmark's own
    // process group.
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGTERM);
    // SIGTERM lets the service shut down by itself; it is killed only if it is still there after
    // five seconds.
    if (!m_process.waitForFinished(stopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(stopTimeoutMs);
    }
}

bool LoopbackService::start()
{
    // The request log goes to a file: nobody reads it while the benchmark runs.
    m_process.setStandardErrorFile(m_scratch.filePath(QStringLiteral("service.log")));
    // Port 0 lets the system pick a free one, which is why the address has to be read from the
    // output.
    m_process.start(QStringLiteral(BRISA_SERVICE_BINARY),
        { QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"),
            m_scratch.filePath(QStringLiteral("data")), QStringLiteral("--demo"),
            QStringLiteral("--pbkdf2-iterations"), QStringLiteral("1") });
    const QDeadlineTimer deadline(startTimeoutMs);
    QByteArray out;
    // Output may arrive in pieces, so it is gathered and searched again each time. Requiring the
    // line break after the prefix keeps a half-received address from being taken. The loop also
    // ends early if the process exits.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
        const qsizetype at = out.indexOf(readyPrefix);
        const qsizetype end = at >= 0 ? out.indexOf('\n', at) : -1;
        if (end > at) {
            m_endpoint = QString::fromUtf8(out.mid(at + readyPrefix.size(), end - at - readyPrefix.size()));
            return true;
        }
    }
    QFile log(m_scratch.filePath(QStringLiteral("service.log")));
    m_error
        = QStringLiteral("brisa-service did not come up: %1")
              .arg(log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(2000)) : QString());
    return false;
}

QString LoopbackService::demoPhone()
{
    return demoAgentField("phone");
}

QString LoopbackService::demoPassword()
{
    return demoAgentField("password");
}
