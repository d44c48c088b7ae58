#pragma once

#include "Operations.h"
#include "PayloadCodec.h"
#include "ServiceStore.h"
#include "ThrottledLogin.h"

#include <QString>

#include <memory>
#include <string>

class ConnectionHub;
class HttpEngine;
class RequestLog;
namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// The HTTP side: the SOAP endpoint, its description at ?wsdl, one log line per request. Requests
// arrive through a ConnectionHub and are answered by an HttpEngine on its workers.
class HttpService
{
public:
    HttpService(const ServiceSettings &settings, ServiceStore &store);
    ~HttpService();

    // Port 0 picks a free port. False when the address cannot be bound.
    bool bind(const QString &host, int port);
    QString endpointUrl() const;
    // Serves until stop() is called from another thread.
    bool run();
    void stop();
    bool isRunning() const;

private:
    void route();
    void answerSoap(const httplib::Request &request, const std::string &body, httplib::Response &response,
        RequestLog &log);
    Operations::Result perform(const Operations::Definition &definition,
        const Operations::Parameters &parameters, const QString &client);
    void answerDescription(const httplib::Request &request, httplib::Response &response);
    void answerOther(const httplib::Request &request, httplib::Response &response);
    void purgeExpiredTokens();

    Operations m_operations;
    PayloadCodec m_codec;
    ServiceStore &m_store;
    ThrottledLogin m_logins;
    QString m_trustedProxy;
    std::unique_ptr<HttpEngine> m_engine;
    std::unique_ptr<ConnectionHub> m_hub;
    QString m_host;
};
