#pragma once

#include "Operations.h"
#include "PayloadCodec.h"
#include "ServiceDatabase.h"

#include <QString>

#include <memory>

namespace httplib {
class Request;
class Response;
class Server;
} // namespace httplib

// The HTTP side: the SOAP endpoint, its description at ?wsdl, one log line per request.
class HttpService
{
public:
    HttpService(const ServiceSettings &settings, const ServiceDatabase &database);
    ~HttpService();

    // Port 0 picks a free port. False when the address cannot be bound.
    bool bind(const QString &host, int port);
    QString endpointUrl() const;
    // Serves until stop() is called from another thread.
    bool run();
    void stop();
    bool isRunning() const;

    static constexpr int workerThreads = 64;

private:
    void answerSoap(const httplib::Request &request, httplib::Response &response);
    void answerDescription(const httplib::Request &request, httplib::Response &response);
    void answerOther(const httplib::Request &request, httplib::Response &response);

    Operations m_operations;
    PayloadCodec m_codec;
    ConnectionPool m_pool;
    std::unique_ptr<httplib::Server> m_server;
    QString m_host;
    int m_port = 0;
};
