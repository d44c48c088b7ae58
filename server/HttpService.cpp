#include "HttpService.h"

#include "ClientSettings.h"
#include "SoapCodec.h"
#include "Wsdl.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <httplib.h>

Q_LOGGING_CATEGORY(lcRequests, "brisa.server")

namespace {

const char *const xmlContentType = "text/xml; charset=utf-8";

// Each keep-alive connection holds a worker until it closes or idles out, hence a pool well
// above the expected number of simultaneous clients and a short idle limit.
constexpr size_t keepAliveMaxRequests = 100000;
constexpr time_t keepAliveIdleSeconds = 5;
constexpr size_t largestRequestBytes = 4 * 1024 * 1024;

class RequestLog
{
public:
    RequestLog() { m_timer.start(); }
    ~RequestLog()
    {
        qCInfo(lcRequests, "%s %s %.1f ms", qUtf8Printable(operation), qUtf8Printable(outcome),
            double(m_timer.nsecsElapsed()) / 1e6);
    }
    QString operation = QStringLiteral("-");
    QString outcome;

private:
    QElapsedTimer m_timer;
};

void sendFault(httplib::Response &response, RequestLog &log, const QString &code, const QString &message)
{
    response.status = 500;
    response.set_content(SoapCodec::fault(code, message).toStdString(), xmlContentType);
    log.outcome = QStringLiteral("fault: ") + message;
}

} // namespace

HttpService::HttpService(const ServiceSettings &settings, const ServiceDatabase &database)
    : m_operations(settings)
    , m_codec(settings.payloadKey, settings.payloadIV)
    , m_pool(database)
    , m_server(std::make_unique<httplib::Server>())
{
    auto &server = *m_server;
    // Without it every keep-alive answer waits for the peer's delayed ACK.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(keepAliveMaxRequests);
    server.set_keep_alive_timeout(keepAliveIdleSeconds);
    server.set_payload_max_length(largestRequestBytes);
    server.new_task_queue = [] { return new httplib::ThreadPool(workerThreads); };
    // Measured on loopback: brotli at the library's fixed quality costs about 55 ms per catalogue
    // answer and saves a quarter (the payload is Base64 of ciphertext); gzip saves as much for about
    // 1 ms. So only gzip is offered. The request object is the library's own, not a const one.
    server.set_pre_routing_handler([](const httplib::Request &q, httplib::Response &) {
        auto range = const_cast<httplib::Request &>(q).headers.equal_range("Accept-Encoding");
        for (auto it = range.first; it != range.second; ++it)
            it->second = it->second.find("gzip") != std::string::npos ? "gzip" : "identity";
        return httplib::Server::HandlerResponse::Unhandled;
    });

    const std::string path = ClientSettings::servicePath;
    server.Post(path, [this](const httplib::Request &q, httplib::Response &r) { answerSoap(q, r); });
    server.Get(path, [this](const httplib::Request &q, httplib::Response &r) { answerDescription(q, r); });
    server.Get(".*", [this](const httplib::Request &q, httplib::Response &r) { answerOther(q, r); });
    server.Post(".*", [this](const httplib::Request &q, httplib::Response &r) { answerOther(q, r); });
}

HttpService::~HttpService() = default;

bool HttpService::bind(const QString &host, int port)
{
    m_host = host;
    const std::string address = host.toStdString();
    if (port == 0) {
        m_port = m_server->bind_to_any_port(address);
        return m_port > 0;
    }
    m_port = port;
    return m_server->bind_to_port(address, port);
}

QString HttpService::endpointUrl() const
{
    const QString host = m_host.contains(u':') ? u'[' + m_host + u']' : m_host;
    return QStringLiteral("http://%1:%2%3")
        .arg(host)
        .arg(m_port)
        .arg(QLatin1StringView(ClientSettings::servicePath));
}

bool HttpService::run()
{
    return m_server->listen_after_bind();
}

void HttpService::stop()
{
    m_server->stop();
}

bool HttpService::isRunning() const
{
    return m_server->is_running();
}

void HttpService::answerSoap(const httplib::Request &request, httplib::Response &response)
{
    RequestLog log;
    QString problem;
    const auto call = SoapCodec::read(
        QByteArray::fromRawData(request.body.data(), qsizetype(request.body.size())), &problem);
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
        const std::optional<QString> plain = m_codec.decryptParameter(*encrypted);
        if (!plain) {
            return sendFault(response, log, QStringLiteral("Client"),
                QStringLiteral("parameter %1 does not decrypt").arg(name));
        }
        parameters.insert(name, *plain);
    }

    try {
        const ConnectionPool::Lease connection = m_pool.borrow();
        const Operations::Result result = m_operations.run(*definition, *connection, parameters);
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

void HttpService::answerDescription(const httplib::Request &request, httplib::Response &response)
{
    RequestLog log;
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
    RequestLog log;
    log.operation = QString::fromStdString(request.method);
    response.status = 404;
    response.set_content("not found\n", "text/plain");
    log.outcome = QStringLiteral("404");
}
