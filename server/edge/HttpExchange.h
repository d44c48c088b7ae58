#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Who is at the other end of a connection, and which of our addresses it reached.
struct Peer
{
    std::string address;
    int port = 0;
    std::string localAddress;
    int localPort = 0;

    // "address:port", an IPv6 address in brackets: how the log names a client.
    static std::string text(const std::string &address, int port)
    {
        const std::string host = address.find(':') == std::string::npos ? address : "[" + address + "]";
        return host + ":" + std::to_string(port);
    }
    std::string text() const { return text(address, port); }
};

// One complete request as the edge hands it on: framing, limits and codings are dealt with.
struct HttpRequest
{
    std::string method; // GET, HEAD or POST; the edge turns every other away
    std::string target; // as sent: the path and any query
    std::string body;
    bool acceptsGzip = false;
    // The connection's ends. Which client a proxy speaks for is the handler's to decide: the
    // edge passes the X-Forwarded-For lines as they came (joined by ", "), and trusts none.
    Peer peer;
    std::string forwardedFor;

    std::string path() const { return target.substr(0, target.find('?')); }
    // The query after '?', empty when there is none.
    std::string query() const
    {
        const auto mark = target.find('?');
        return mark == std::string::npos ? std::string() : target.substr(mark + 1);
    }
};

struct HttpAnswer
{
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool close = false; // the connection closes once this answer has left
};

// Answers one request, on a worker thread.
using HttpHandler = std::function<HttpAnswer(const HttpRequest &)>;
