#include "ServiceInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr int startTimeoutMs = 20000;
constexpr int stopTimeoutMs = 5000;
constexpr int subcommandTimeoutMs = 30000;
const QByteArray readyPrefix = "brisa-service listening on ";

QJsonObject demoAgent()
{
    QFile file(QStringLiteral(BRISA_DEMO_DATA));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("agent")).toObject();
}

} // namespace

ServiceInstance::ServiceInstance()
    : ServiceInstance(Options {})
{ }

ServiceInstance::ServiceInstance(const Options &options)
    : m_options(options)
{
    m_process.setProgram(program());
    // Should the caller die first, the service goes with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // A file, not a pipe: nobody drains the log while the service runs.
    m_process.setStandardErrorFile(m_scratch.filePath(QStringLiteral("service.log")), QIODevice::Append);
}

ServiceInstance::~ServiceInstance()
{
    stop();
}

bool ServiceInstance::start()
{
    if (isRunning())
        return true;
    m_error.clear();
    // Port 0 lets the system pick a free port the first time; later starts take it again.
    const QString listen = QStringLiteral("127.0.0.1:%1").arg(m_port);
    m_process.setArguments(QStringList { QStringLiteral("--listen"), listen } + startArguments());
    m_process.start();
    const QDeadlineTimer deadline(startTimeoutMs);
    QByteArray out;
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
        const qsizetype at = out.indexOf(readyPrefix);
        const qsizetype end = at >= 0 ? out.indexOf('\n', at) : -1;
        if (end > at) {
            m_startOutput = out.left(end + 1);
            m_endpoint = QString::fromUtf8(out.mid(at + readyPrefix.size(), end - at - readyPrefix.size()));
            m_port = QUrl(m_endpoint).port();
            return true;
        }
    }
    m_error = QStringLiteral("brisa-service did not come up: %1").arg(QString::fromUtf8(log().right(2000)));
    stop();
    return false;
}

QStringList ServiceInstance::storeArguments() const
{
    if (!m_options.database.isEmpty())
        return { QStringLiteral("--database"), m_options.database };
    return { QStringLiteral("--data"), dataDir() };
}

QStringList ServiceInstance::startArguments() const
{
    QStringList arguments = storeArguments();
    if (m_options.demo)
        arguments << QStringLiteral("--demo");
    if (m_options.pbkdf2Iterations > 0)
        arguments << QStringLiteral("--pbkdf2-iterations") << QString::number(m_options.pbkdf2Iterations);
    if (m_options.tokenDays >= 0)
        arguments << QStringLiteral("--token-days") << QString::number(m_options.tokenDays);
    return arguments + m_options.extraArguments;
}

void ServiceInstance::stop()
{
    if (!isRunning())
        return;
    ::kill(pid_t(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(stopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(stopTimeoutMs);
    }
}

int ServiceInstance::stopWith(int signal, int timeoutMs)
{
    if (!isRunning())
        return -1;
    ::kill(pid_t(m_process.processId()), signal);
    if (!m_process.waitForFinished(timeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(stopTimeoutMs);
        return -1;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QByteArray ServiceInstance::log() const
{
    QFile file(m_scratch.filePath(QStringLiteral("service.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ServiceInstance::runSubcommand(const QStringList &arguments, const QByteArray &standardInput) const
{
    AdminResult result = admin(arguments, standardInput);
    if (result.exitCode != 0)
        return {};
    if (result.standardOutput.isNull())
        result.standardOutput = QByteArray("");
    return result.standardOutput;
}

AdminResult ServiceInstance::admin(const QStringList &arguments, const QByteArray &standardInput) const
{
    QStringList all = arguments + storeArguments();
    // Agents a test registers get the service's light work factor unless the test names one:
    // every login costs the heaviest factor in use, which would otherwise be the default.
    if (arguments.value(0) == u"agent-set" && m_options.pbkdf2Iterations > 0
        && !arguments.contains(QStringLiteral("--pbkdf2-iterations")))
        all << QStringLiteral("--pbkdf2-iterations") << QString::number(m_options.pbkdf2Iterations);
    QProcess process;
    process.start(program(), all);
    process.write(standardInput);
    process.closeWriteChannel();
    AdminResult result;
    if (!process.waitForFinished(subcommandTimeoutMs)) {
        process.kill();
        process.waitForFinished(stopTimeoutMs);
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}

QStringList ServiceInstance::recommendations(const QString &phone) const
{
    const QByteArray output
        = runSubcommand({ QStringLiteral("recommendations"), QStringLiteral("--phone"), phone });
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

QString ServiceInstance::demoPhone()
{
    return demoAgent().value(QLatin1String("phone")).toString();
}

QString ServiceInstance::demoPassword()
{
    return demoAgent().value(QLatin1String("password")).toString();
}

QString ServiceInstance::binary()
{
    return QStringLiteral(BRISA_SERVICE_BINARY);
}

QString ServiceInstance::program() const
{
    return m_options.program.isEmpty() ? binary() : m_options.program;
}
