#include "HttpService.h"

#include "AgentStore.h"
#include "ClientAddress.h"
#include "ClientSettings.h"
#include "ConnectionHub.h"
#include "HttpEngine.h"
#include "ParameterLimits.h"
#include "ServiceLimits.h"
#include "SoapCodec.h"
#include "TokenStore.h"
#include "Wsdl.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRequests, "brisa.server")

namespace {

// Every X-Forwarded-For line of the request, in order, as one list.
QString forwardedFor(const httplib::Request &request)
{
    QStringList values;
    const auto range = request.headers.equal_range("X-Forwarded-For");
    for (auto it = range.first; it != range.second; ++it)
        values.append(QString::fromStdString(it->second));
    return values.join(u',');
}

QString clientOf(const httplib::Request &request, const QString &trustedProxy)
{
    return ClientAddress::of(
        QString::fromStdString(request.remote_addr), forwardedFor(request), trustedProxy);
}

} // namespace

// One line per request: the client's address, the operation and its outcome, never a value.
class RequestLog
{
public:
    RequestLog(const httplib::Request &request, const QString &client)
        : m_client(QString::fromStdString(Peer::text(request.remote_addr, request.remote_port)))
    {
        // Behind the trusted proxy, the client it names first.
        if (client != ClientAddress::of(QString::fromStdString(request.remote_addr), {}, {}))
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

// Client and server faults both travel with status 500, as SOAP 1.1 over HTTP requires. The
// message goes to the client and into the log, so it must not contain a parameter's value.
void sendFault(httplib::Response &response, RequestLog &log, const QString &code, const QString &message)
{
    response.status = 500;
    response.set_content(SoapCodec::fault(code, message).toStdString(), xmlContentType);
    log.outcome = QStringLiteral("fault: ") + message;
}

// A refusal after which the connection closes, so nothing more of this client's is read.
void refuse(httplib::Response &response, RequestLog &log, int status, const char *reason)
{
    response.status = status;
    response.set_content(std::string(reason) + "\n", "text/plain");
    // The header tells the client; the call below makes the engine report keepAlive as false,
    // which is what the hub acts on.
    response.set_header("Connection", "close");
    HttpEngine::closeAfterAnswer();
    log.outcome = QString::number(status) + u' ' + QLatin1String(reason);
}

// The body as unpacked, read no further than the limit.
bool readBody(
    const httplib::ContentReader &reader, std::string &body, httplib::Response &response, RequestLog &log)
{
    // The reader returns false both for a broken body and when the callback stops it, so this flag
    // tells 413 from the other failures.
    bool tooLarge = false;
    const bool whole = reader([&](const char *data, size_t size) {
        // Tested before appending, so the body never grows past the limit: with a limit of 100 and
        // 90 held, a piece of 20 is refused whole, while a piece of 10 still fits.
        if (body.size() + size > ServiceLimits::requestBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, size);
        return true;
    });
    if (tooLarge) {
        refuse(response, log, 413, "request body larger than the limit once unpacked");
        return false;
    }
    if (!whole) {
        // The library may have named the fault already, e.g. 415 for an unknown encoding.
        refuse(response, log, response.status >= 400 ? response.status : 400, "request body unreadable");
        return false;
    }
    return true;
}

} // namespace

namespace {

// Every login costs the largest work factor in use, so the budget is counted in such hashes.
double loginHashesPerSecond(const ServiceSettings &settings, ServiceStore &store)
{
    const ConnectionPool::Lease connection = store.borrow();
    return HashBudget::measuredRate(
        std::max(settings.pbkdf2Iterations, AgentStore(*connection).largestWorkFactor()));
}

} // namespace

HttpService::HttpService(const ServiceSettings &settings, ServiceStore &store)
    : m_operations(settings)
    , m_codec(settings.payloadKey, settings.payloadIV)
    , m_store(store)
    , m_logins(m_operations, store, loginHashesPerSecond(settings, store))
    , m_trustedProxy(settings.trustedProxy)
    , m_engine(std::make_unique<HttpEngine>())
    , m_hub(std::make_unique<ConnectionHub>([this](const std::string &request, const Peer &peer, bool last) {
        return m_engine->answer(request, peer, last);
    }))
{
    route();
    m_hub->every(tokenPurgeInterval, [this] { purgeExpiredTokens(); });
}

// Defined here because deleting the engine and the hub through their unique_ptrs needs the
// complete types.
HttpService::~HttpService() = default;

void HttpService::route()
{
    auto &server = *m_engine;
    // Measured on loopback: brotli at the library's fixed quality costs about 55 ms per catalogue
    // answer and saves a quarter (the payload is Base64 of ciphertext); gzip saves as much for about
    // 1 ms. So only gzip is offered. The request object is the library's own, not a const one.
    // Methods with a body that nothing here serves are turned away before the library reads it.
    server.set_pre_routing_handler([](const httplib::Request &q, httplib::Response &r) {
        if (q.method != "GET" && q.method != "HEAD" && q.method != "POST") {
            r.status = 405;
            r.set_header("Allow", "GET, POST");
            return httplib::Server::HandlerResponse::Handled;
        }
        auto range = const_cast<httplib::Request &>(q).headers.equal_range("Accept-Encoding");
        for (auto it = range.first; it != range.second; ++it)
            it->second = it->second.find("gzip") != std::string::npos ? "gzip" : "identity";
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // Bodies are read through content readers only, which stop at the limit however the body is
    // packed; the library's own reading would unpack without one.
    const std::string path = ClientSettings::servicePath;
    server.Post(
        path, [this](const httplib::Request &q, httplib::Response &r, const httplib::ContentReader &read) {
            RequestLog log(q, clientOf(q, m_trustedProxy));
            std::string body;
            if (readBody(read, body, r, log))
                answerSoap(q, body, r, log);
        });
    server.Post(
        ".*", [this](const httplib::Request &q, httplib::Response &r, const httplib::ContentReader &) {
            answerOther(q, r);
        });
    server.Get(path, [this](const httplib::Request &q, httplib::Response &r) { answerDescription(q, r); });
    server.Get(".*", [this](const httplib::Request &q, httplib::Response &r) { answerOther(q, r); });
}

bool HttpService::bind(const QString &host, int port)
{
    m_host = host;
    return m_hub->bind(host.toStdString(), port);
}

QString HttpService::endpointUrl() const
{
    // An IPv6 address needs brackets to keep its colons apart from the port: "::1" becomes
    // "[::1]". The port is the one the hub holds, so with port 0 the URL is meaningful only after
    // bind().
    const QString host = m_host.contains(u':') ? u'[' + m_host + u']' : m_host;
    return QStringLiteral("http://%1:%2%3")
        .arg(host)
        .arg(m_hub->port())
        .arg(QLatin1StringView(ClientSettings::servicePath));
}

bool HttpService::run()
{
    return m_hub->run();
}

void HttpService::stop()
{
    m_hub->stop();
}

bool HttpService::isRunning() const
{
    return m_hub->isRunning();
}

void HttpService::answerSoap(
    const httplib::Request &request, const std::string &body, httplib::Response &response, RequestLog &log)
{
    QString problem;
    const auto call = SoapCodec::read(QByteArray::fromRawData(body.data(), qsizetype(body.size())), &problem);
    if (!call)
        return sendFault(response, log, QStringLiteral("Client"), problem);
    const Operations::Definition *definition = Operations::find(call->operation);
    if (!definition)
        return sendFault(response, log, QStringLiteral("Client"), QStringLiteral("unknown operation"));
    log.operation = definition->name;

    Operations::Parameters parameters;
    for (const QString &name : definition->parameters) {
        const auto encrypted = call->parameters.constFind(name);
        if (encrypted == call->parameters.cend())
            return sendFault(
                response, log, QStringLiteral("Client"), QStringLiteral("parameter %1 missing").arg(name));
        // Not even decrypted when no value within the limit could be this long.
        const bool fits = encrypted->size() <= ParameterLimits::longestEncrypted(name);
        const std::optional<QString> plain = fits ? m_codec.decryptParameter(*encrypted) : std::nullopt;
        if (!fits || (plain && plain->size() > ParameterLimits::longest(name))) {
            return sendFault(
                response, log, QStringLiteral("Client"), QStringLiteral("parameter %1 too long").arg(name));
        }
        if (!plain) {
            return sendFault(response, log, QStringLiteral("Client"),
                QStringLiteral("parameter %1 does not decrypt").arg(name));
        }
        parameters.insert(name, *plain);
    }
    if (const QString tooLong = ParameterLimits::firstTooLong(parameters); !tooLong.isEmpty())
        return sendFault(response, log, QStringLiteral("Client"), QStringLiteral("%1 too long").arg(tooLong));

    try {
        const Operations::Result result = perform(*definition, parameters, clientOf(request, m_trustedProxy));
        response.set_content(
            SoapCodec::answer(definition->name, m_codec.encryptAnswer(result.answer)).toStdString(),
            xmlContentType);
        log.outcome = result.outcome;
    } catch (const std::exception &error) {
        qCWarning(lcRequests, "%s failed: %s", qUtf8Printable(definition->name), error.what());
        sendFault(response, log, QStringLiteral("Server"),
            QStringLiteral("the service could not complete the call"));
    }
}

Operations::Result HttpService::perform(
    const Operations::Definition &definition, const Operations::Parameters &parameters, const QString &client)
{
    if (definition.name == u"login")
        return m_logins.run(definition, parameters, client);
    const ConnectionPool::Lease connection = m_store.borrow();
    return m_operations.run(definition, *connection, parameters);
}

void HttpService::answerDescription(const httplib::Request &request, httplib::Response &response)
{
    RequestLog log(request, clientOf(request, m_trustedProxy));
    log.operation = QStringLiteral("GET");
    if (!request.has_param("wsdl")) {
        response.status = 405;
        response.set_header("Allow", "GET, POST");
        response.set_content(
            "POST SOAP 1.1 requests here; the service description is at ?wsdl\n", "text/plain");
        log.outcome = QStringLiteral("405");
        return;
    }
    response.set_content(Wsdl::document(endpointUrl()).toStdString(), xmlContentType);
    log.outcome = QStringLiteral("service description");
}

void HttpService::answerOther(const httplib::Request &request, httplib::Response &response)
{
    RequestLog log(request, clientOf(request, m_trustedProxy));
    log.operation = QString::fromStdString(request.method);
    response.status = 404;
    response.set_content("not found\n", "text/plain");
    log.outcome = QStringLiteral("404");
}

void HttpService::purgeExpiredTokens()
{
    try {
        const ConnectionPool::Lease connection = m_store.borrow();
        const std::int64_t purged = TokenStore::purgeExpired(*connection);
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
