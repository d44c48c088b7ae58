#include "HttpService.h"

#include "AddressGroup.h"
#include "AgentRepository.h"
#include "ClientAddress.h"
#include "ClientSettings.h"
#include "HttpEdge.h"
#include "ParameterLimits.h"
#include "SoapCodec.h"
#include "TokenRepository.h"
#include "Wsdl.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QUrlQuery>

#include <optional>

Q_LOGGING_CATEGORY(lcRequests, "brisa.server")

// One line per request: the client's address, the operation and its outcome, never a value.
class RequestLog
{
public:
    RequestLog(const HttpRequest &request, const QString &client)
        : m_client(QString::fromStdString(request.peer.text()))
    {
        // Behind the trusted proxy, the client it names first.
        if (client != ClientAddress::of(QString::fromStdString(request.peer.address), {}, {}))
            m_client = client + QStringLiteral(" via ") + m_client;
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

// Every login costs the largest work factor in use, so the budget is counted in such hashes.
double loginHashesPerSecond(const ServiceSettings &settings, StoreBackend &store)
{
    const SessionPool::Lease connection = store.borrow();
    return HashBudget::measuredRate(
        std::max(settings.pbkdf2Iterations, AgentRepository(*connection).largestWorkFactor()));
}

// The operations that store what a client sends without logging in.
std::optional<WriteLimits::Kind> anonymousWriteOf(const QString &operation)
{
    if (operation == u"saveSuggestInfo")
        return WriteLimits::Kind::Feedback;
    if (operation == u"mockUpSMS")
        return WriteLimits::Kind::Recommendation;
    return std::nullopt;
}

} // namespace

HttpService::HttpService(const ServiceSettings &settings, StoreBackend &store)
    : m_operations(settings)
    , m_codec(settings.payloadKey, settings.payloadIV)
    , m_store(store)
    , m_logins(m_operations, store, loginHashesPerSecond(settings, store))
    , m_writeLimits(settings.anonymousWrites)
    , m_trustedProxy(settings.trustedProxy)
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
    RequestLog log(request, clientOf(request));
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

Operations::Result HttpService::perform(
    const Operations::Definition &definition, const Operations::Parameters &parameters, const QString &client)
{
    if (definition.name == u"login")
        return m_logins.run(definition, parameters, client);
    if (const auto kind = anonymousWriteOf(definition.name);
        kind && !m_writeLimits.admit(*kind, AddressGroup::of(client), std::chrono::steady_clock::now()))
        return Operations::overWriteLimit(definition.name);
    const SessionPool::Lease connection = m_store.borrow();
    return m_operations.run(definition, *connection, parameters);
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

// The one place that names the client a request comes from: the connection's peer, or behind the
// trusted proxy the client it names in X-Forwarded-For (ClientAddress).
QString HttpService::clientOf(const HttpRequest &request) const
{
    return ClientAddress::of(QString::fromStdString(request.peer.address),
        QString::fromStdString(request.forwardedFor), m_trustedProxy);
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
    try {
        m_logins.forgetOld();
    } catch (const std::exception &error) {
        qCWarning(lcRequests, "old login failures not dropped: %s", error.what());
    }
}
