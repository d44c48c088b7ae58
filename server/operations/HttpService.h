#pragma once

#include "Operations.h"
#include "PayloadCodec.h"
#include "StoreBackend.h"
#include "ThrottledLogin.h"
#include "WriteLimits.h"

#include <QString>

#include <memory>
#include <string>

class HttpEdge;
class RequestLog;
struct HttpAnswer;
struct HttpRequest;

// The HTTP side: the SOAP endpoint, its description at ?wsdl, one log line per request. Requests
// arrive whole through the HttpEdge and are answered here on its workers.
class HttpService
{
public:
    HttpService(const ServiceSettings &settings, StoreBackend &store);
    ~HttpService();

    // Serves HTTPS with this certificate chain and key (PEM); false with the reason when unusable.
    bool useTls(const QString &certificateFile, const QString &keyFile, QString *error);
    // Port 0 picks a free port. False when the address cannot be bound.
    bool bind(const QString &host, int port);
    QString endpointUrl() const;
    // Serves until stop() is called from another thread.
    bool run();
    void stop();
    bool isRunning() const;

private:
    HttpAnswer answer(const HttpRequest &request);
    HttpAnswer answerSoap(const HttpRequest &request, RequestLog &log);
    QString clientOf(const HttpRequest &request) const;
    Operations::Result perform(const Operations::Definition &definition,
        const Operations::Parameters &parameters, const QString &client);
    HttpAnswer answerDescription(const HttpRequest &request, RequestLog &log);
    void purgeExpiredTokens();

    Operations m_operations;
    PayloadCodec m_codec;
    StoreBackend &m_store;
    ThrottledLogin m_logins;
    WriteLimits m_writeLimits;
    QString m_trustedProxy;
    std::unique_ptr<HttpEdge> m_edge;
    QString m_host;
};
