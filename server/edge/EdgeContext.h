#pragma once

#include "ClientQuota.h"
#include "HttpExchange.h"
#include "WorkerPool.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// One client connection as the edge keeps it (ClientSession.cpp).
class ClientSession
{
public:
    virtual ~ClientSession() = default;
    virtual void start() = 0;
    // At once; the session forgets itself from the edge.
    virtual void close() = 0;
    // Bytes of the current request that have arrived, or ClientQuota::settled while it is
    // being answered.
    virtual std::uint64_t progress() const = 0;
};

// What the edge's sessions share; everything here is used on the network thread only, but the
// handler and the workers.
struct EdgeContext
{
    EdgeContext(HttpHandler handler, ClientQuota::Limits limits, int workers);

    // Closes the connections `ids` at once (the quota has let them go already).
    void drop(const std::vector<std::uint64_t> &ids);
    // A session has closed.
    void forget(std::uint64_t id);

    boost::asio::io_context io;
    HttpHandler handler;
    WorkerPool workers;
    ClientQuota quota;
    std::unordered_map<std::uint64_t, std::shared_ptr<ClientSession>> sessions;
    std::optional<boost::asio::ssl::context> tls;
    bool stopping = false;
    std::function<void()> onAllClosed; // once stopping and the last session has closed
};

std::shared_ptr<ClientSession> makeSession(
    EdgeContext &edge, boost::asio::ip::tcp::socket socket, std::uint64_t id, Peer peer);
