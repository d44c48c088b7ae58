#include "ServiceUnderTest.h"

#include "service/AnswerDecoder.h"
#include "service/ServiceAnswers.h"
#include "service/WebServiceUtil.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QUrl>

#include <httplib.h>

#include <csignal>
#include <sys/prctl.h>

namespace {

constexpr int startTimeoutMs = 15000;
constexpr int requestTimeoutSeconds = 10;
const QByteArray readyPrefix = "brisa-service listening on ";

HttpAnswer toAnswer(const httplib::Result &result)
{
    HttpAnswer answer;
    if (!result)
        return answer;
    answer.status = result->status;
    answer.body = QByteArray::fromStdString(result->body);
    answer.contentType = QByteArray::fromStdString(result->get_header_value("Content-Type"));
    return answer;
}

httplib::Client clientFor(int port)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(requestTimeoutSeconds);
    client.set_read_timeout(requestTimeoutSeconds);
    client.set_write_timeout(requestTimeoutSeconds);
    return client;
}

} // namespace

QString ServiceUnderTest::binary()
{
    return QStringLiteral(BRISA_SERVICE_BINARY);
}

ServiceUnderTest::ServiceUnderTest(const QStringList &extraArguments)
{
    // The client's envelope log would drown the test output.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.service.debug=false"));
    m_process.setProgram(binary());
    m_process.setArguments(QStringList { "--listen", "127.0.0.1:0", "--data", dataDir() } + extraArguments);
    // A file, not a pipe: a full pipe would stall the service's logging.
    m_process.setStandardErrorFile(m_scratch.filePath("service.log"));
    // Should the test die first, the service goes with it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start();
    const QDeadlineTimer deadline(startTimeoutMs);
    QByteArray out;
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
        const qsizetype at = out.indexOf(readyPrefix);
        const qsizetype end = out.indexOf('\n', at);
        if (at >= 0 && end > at) {
            m_endpoint = QString::fromUtf8(out.mid(at + readyPrefix.size(), end - at - readyPrefix.size()));
            m_port = QUrl(m_endpoint).port();
            return;
        }
    }
}

ServiceUnderTest::~ServiceUnderTest()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

int ServiceUnderTest::stop(int signal)
{
    ::kill(pid_t(m_process.processId()), signal);
    if (!m_process.waitForFinished(5000))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QByteArray ServiceUnderTest::log() const
{
    QFile file(m_scratch.filePath("service.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

HttpAnswer ServiceUnderTest::post(const QByteArray &body) const
{
    auto client = clientFor(m_port);
    const httplib::Headers headers { { "SOAPAction", "SOAPAction" } };
    return toAnswer(client.Post(
        QUrl(m_endpoint).path().toStdString(), headers, body.toStdString(), "text/xml; charset=utf-8"));
}

HttpAnswer ServiceUnderTest::get(const QString &pathAndQuery) const
{
    auto client = clientFor(m_port);
    return toAnswer(client.Get(pathAndQuery.toStdString()));
}

std::optional<QString> ServiceUnderTest::call(const ServiceCall &call) const
{
    const QString envelope = WebServiceUtil::getSoapMessage(m_endpoint, call.method, call.params);
    const HttpAnswer answer = post(envelope.toUtf8());
    if (answer.status == 0)
        return std::nullopt;
    return AnswerDecoder::decryptedReturn(answer.body).value_or(QString());
}

QString ServiceUnderTest::login(const QString &phone, const QString &password) const
{
    return ServiceOperations::loginResult(call(ServiceOperations::login(phone, password))).token;
}

AdminResult ServiceUnderTest::admin(const QStringList &arguments, const QByteArray &standardInput) const
{
    QProcess process;
    process.start(binary(), arguments + QStringList { "--data", dataDir() });
    process.write(standardInput);
    process.closeWriteChannel();
    AdminResult result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(2000);
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}
