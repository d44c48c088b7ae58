#include "ClientConnection.h"

#include "ServiceLimits.h"

namespace {

// At least transferBytesPerSecond after the grace period.
bool belowRateFloor(std::size_t bytes, ClientConnection::Clock::duration elapsed)
{
    const auto counted = elapsed - ServiceLimits::transferGrace;
    if (counted <= ClientConnection::Clock::duration::zero())
        return false;
    const double seconds = std::chrono::duration<double>(counted).count();
    return double(bytes) < seconds * double(ServiceLimits::transferBytesPerSecond);
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    default:
        return "Service Unavailable";
    }
}

} // namespace

std::string ClientConnection::refusal(int status, const char *reason)
{
    const std::string text = std::string(reason) + "\n";
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status)
        + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(text.size())
        + "\r\nConnection: close\r\n\r\n" + text;
}

ClientConnection::ClientConnection(int socket, std::uint64_t id, Peer peer, Clock::time_point now)
    : fd(socket)
    , id(id)
    , peer(std::move(peer))
    , since(now)
    , framing(ServiceLimits::requestHeaderBytes, ServiceLimits::requestBodyBytes)
{ }

void ClientConnection::enter(Phase next, Clock::time_point now)
{
    phase = next;
    since = now;
}

const char *ClientConnection::overdue(Clock::time_point now) const
{
    switch (phase) {
    case Phase::Waiting:
        return now - since > ServiceLimits::keepAliveIdle ? "idle" : nullptr;
    case Phase::Receiving:
        if (!framing.headersComplete())
            return now - since > ServiceLimits::headerDeadline ? "headers not complete in time" : nullptr;
        return belowRateFloor(framing.bodyBytes(input.size()), now - bodySince) ? "body arriving too slowly"
                                                                                : nullptr;
    case Phase::Working:
        return nullptr;
    case Phase::Sending:
        return belowRateFloor(sent, now - since) ? "answer taken too slowly" : nullptr;
    case Phase::Lingering:
        return now - since > ServiceLimits::lingerAfterRefusal ? "closed" : nullptr;
    }
    return nullptr;
}
