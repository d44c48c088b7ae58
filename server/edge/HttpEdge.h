#pragma once

#include "HttpExchange.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The network side of the service, on Asio: it accepts connections, reads their requests with
// RequestReader, holds each client to the limits of ServiceLimits (deadlines on Asio timers,
// its address's share by ClientQuota) and hands a request to a worker only once it has arrived
// whole, so slow, idle or silent clients hold a connection slot but never a worker. Plain HTTP,
// or HTTPS once given a certificate.
class HttpEdge
{
public:
    explicit HttpEdge(HttpHandler handler);
    ~HttpEdge();
    HttpEdge(const HttpEdge &) = delete;
    HttpEdge &operator=(const HttpEdge &) = delete;

    // Serves HTTPS with this certificate chain and private key (PEM files). False, with the
    // reason, when they cannot be used.
    bool useTls(const std::string &certificateFile, const std::string &keyFile, std::string *error);
    bool usesTls() const;

    // Port 0 picks a free port. False when the address cannot be bound.
    bool bind(const std::string &host, int port);
    int port() const;
    // Runs `task` on a worker every `interval`, the first time as soon as the edge runs.
    void every(std::chrono::seconds interval, std::function<void()> task);

    // Serves until stop(): then accepts nothing more, closes connections without a request being
    // answered, gives the others ServiceLimits::stopGrace, closes the rest and returns.
    bool run();
    // From any thread.
    void stop();
    bool isRunning() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
