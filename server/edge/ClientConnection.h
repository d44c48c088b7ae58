#pragma once

#include "RequestFraming.h"

#include <chrono>
#include <cstdint>
#include <string>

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

// One client connection as the connection hub keeps it: the bytes of the request arriving, the
// answer leaving, and the clock that decides when the client has taken too long.
struct ClientConnection
{
    using Clock = std::chrono::steady_clock;

    enum class Phase {
        Waiting, // kept alive, no byte of a next request yet
        Receiving, // a request is arriving (a new connection starts here)
        Working, // a worker answers the complete request
        Sending, // the answer is leaving
        Lingering, // the answer has left; the rest of the client's bytes are dropped until it closes
    };

    ClientConnection(int socket, std::uint64_t id, Peer peer, Clock::time_point now);

    // A whole answer that refuses the request and closes the connection.
    static std::string refusal(int status, const char *reason);
    // Why the connection has to be closed at `now`, or null while it keeps to the limits.
    const char *overdue(Clock::time_point now) const;
    void enter(Phase phase, Clock::time_point now);

    int fd;
    std::uint64_t id;
    Peer peer;
    Phase phase = Phase::Receiving;
    Clock::time_point since; // when the phase began
    Clock::time_point bodySince; // when the header block was complete
    std::string input;
    RequestFraming framing;
    std::string output;
    std::size_t sent = 0;
    bool keepAlive = false; // after the answer now leaving
    bool broken = false; // the client went away while its request was being answered
};
