#include "HttpService.h"

#include "ClientSettings.h"
#include "HttpEdge.h"
#include "ParameterLimits.h"
#include "SoapCodec.h"
#include "TokenRepository.h"
#include "Wsdl.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcRequests, "brisa.server")

// One line per request: the client's address, the operation and its outcome, never a value.
class RequestLog
{
public:
    explicit RequestLog(const HttpRequest &request)
        : m_client(QString::fromStdString(request.peer.text()))
    {
        m_timer.start();
    }
    ~RequestLog()
    {
        qCInfo(lcRequests, "%s %s %s %.1f ms", qUtf8Printable(m_client), qUtf8Printable(operation),
            qUtf8Printable(outcome), double(m_timer.nsecsElapsed()) / 1e6);
    }
    QString operation = QStringLiteral("-");
    QString outcome;

private:
    QString m_client;
    QElapsedTimer m_timer;
};

namespace {

const char *const xmlContentType = "text/xml; charset=utf-8";
constexpr std::chrono::minutes tokenPurgeInterval { 10 };

HttpAnswer fault(RequestLog &log, const QString &code, const QString &message)
{
    log.outcome = QStringLiteral("fault: ") + message;
    return { 500, xmlContentType, SoapCodec::fault(code, message).toStdString(), {}, false };
}

HttpAnswer plain(int status, const std::string &text)
{
    return { status, "text/plain", text, {}, false };
}

} // namespace

HttpService::HttpService(const ServiceSettings &settings, StoreBackend &store)
    : m_operations(settings)
    , m_codec(settings.payloadKey, settings.payloadIV)
    , m_store(store)
    , m_edge(std::make_unique<HttpEdge>([this](const HttpRequest &request) { return answer(request); }))
{
    m_edge->every(tokenPurgeInterval, [this] { purgeExpiredTokens(); });
}

HttpService::~HttpService() = default;

bool HttpService::useTls(const QString &certificateFile, const QString &keyFile, QString *error)
{
    std::string why;
    const bool usable = m_edge->useTls(certificateFile.toStdString(), keyFile.toStdString(), &why);
    *error = QString::fromStdString(why);
    return usable;
}

HttpAnswer HttpService::answer(const HttpRequest &request)
{
    RequestLog log(request);
    log.operation = QString::fromStdString(request.method);
    if (request.path() != ClientSettings::servicePath) {
        log.outcome = QStringLiteral("404");
        return plain(404, "not found\n");
    }
    if (request.method == "POST")
        return answerSoap(request, log);
    return answerDescription(request, log);
}

bool HttpService::bind(const QString &host, int port)
{
    m_host = host;
    return m_edge->bind(host.toStdString(), port);
}

QString HttpService::endpointUrl() const
{
    const QString host = m_host.contains(u':') ? u'[' + m_host + u']' : m_host;
    return QStringLiteral("%1://%2:%3%4")
        .arg(m_edge->usesTls() ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(m_edge->port())
        .arg(QLatin1StringView(ClientSettings::servicePath));
}

bool HttpService::run()
{
    return m_edge->run();
}

void HttpService::stop()
{
    m_edge->stop();
}

bool HttpService::isRunning() const
{
    return m_edge->isRunning();
}

HttpAnswer HttpService::answerSoap(const HttpRequest &request, RequestLog &log)
{
    const std::string &body = request.body;
    QString problem;
    const auto call = SoapCodec::read(QByteArray::fromRawData(body.data(), qsizetype(body.size())), &problem);
    if (!call)
        return fault(log, QStringLiteral("Client"), problem);
    const Operations::Definition *definition = Operations::find(call->operation);
    if (!definition)
        return fault(log, QStringLiteral("Client"), QStringLiteral("unknown operation"));
    log.operation = definition->name;

    Operations::Parameters parameters;
    for (const QString &name : definition->parameters) {
        const auto encrypted = call->parameters.constFind(name);
        if (encrypted == call->parameters.cend())
            return fault(log, QStringLiteral("Client"), QStringLiteral("parameter %1 missing").arg(name));
        // Not even decrypted when no value within the limit could be this long.
        const bool fits = encrypted->size() <= ParameterLimits::longestEncrypted(name);
        const std::optional<QString> plain = fits ? m_codec.decryptParameter(*encrypted) : std::nullopt;
        if (!fits || (plain && plain->size() > ParameterLimits::longest(name))) {
            return fault(log, QStringLiteral("Client"), QStringLiteral("parameter %1 too long").arg(name));
        }
        if (!plain) {
            return fault(
                log, QStringLiteral("Client"), QStringLiteral("parameter %1 does not decrypt").arg(name));
        }
        parameters.insert(name, *plain);
    }
    if (const QString tooLong = ParameterLimits::firstTooLong(parameters); !tooLong.isEmpty())
        return fault(log, QStringLiteral("Client"), QStringLiteral("%1 too long").arg(tooLong));

    try {
        const Operations::Result result = perform(*definition, parameters, clientOf(request));
        log.outcome = result.outcome;
        return { 200, xmlContentType,
            SoapCodec::answer(definition->name, m_codec.encryptAnswer(result.answer)).toStdString(), {},
            false };
    } catch (const std::exception &error) {
        qCWarning(lcRequests, "%s failed: %s", qUtf8Printable(definition->name), error.what());
        return fault(
            log, QStringLiteral("Server"), QStringLiteral("the service could not complete the call"));
    }
}

// A throttled login is answered at once, like a wrong password, and costs no work.
Operations::Result HttpService::perform(
    const Operations::Definition &definition, const Operations::Parameters &parameters, const QString &client)
{
    const bool login = definition.name == u"login";
    const QString phone = parameters.value(QStringLiteral("opPhone"));
    if (login && !m_throttle.begin(phone, client))
        return Operations::refusedLogin(QStringLiteral("refused (throttled)"));
    Operations::Result result;
    try {
        const SessionPool::Lease connection = m_store.borrow();
        result = m_operations.run(definition, *connection, parameters);
    } catch (...) {
        if (login)
            m_throttle.end(phone, client, LoginThrottle::Outcome::Abandoned);
        throw;
    }
    if (login) {
        m_throttle.end(phone, client,
            result.credentialsRefused ? LoginThrottle::Outcome::Refused : LoginThrottle::Outcome::Accepted);
    }
    return result;
}

HttpAnswer HttpService::answerDescription(const HttpRequest &request, RequestLog &log)
{
    if (!QUrlQuery(QString::fromStdString(request.query())).hasQueryItem(QStringLiteral("wsdl"))) {
        log.outcome = QStringLiteral("405");
        HttpAnswer answer = plain(405, "POST SOAP 1.1 requests here; the service description is at ?wsdl\n");
        answer.headers.emplace_back("Allow", "GET, POST");
        return answer;
    }
    log.outcome = QStringLiteral("service description");
    return { 200, xmlContentType, Wsdl::document(endpointUrl()).toStdString(), {}, false };
}

// The one place that names the client a request comes from: the connection's peer. A proxy's
// X-Forwarded-For (request.forwardedFor, as sent) is not believed here.
QString HttpService::clientOf(const HttpRequest &request)
{
    return QString::fromStdString(request.peer.address);
}

void HttpService::purgeExpiredTokens()
{
    try {
        const SessionPool::Lease connection = m_store.borrow();
        const std::int64_t purged = TokenRepository::purgeExpired(*connection);
        if (purged > 0)
            qCInfo(lcRequests, "purged %lld expired tokens", static_cast<long long>(purged));
    } catch (const std::exception &error) {
        qCWarning(lcRequests, "expired tokens not purged: %s", error.what());
    }
    m_throttle.forgetOld();
}
