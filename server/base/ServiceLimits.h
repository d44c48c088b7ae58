#pragma once

#include <chrono>
#include <cstddef>

// How much the service gives any one client: the numbers that keep slow, idle or oversized
// requests from starving everyone else. The README lists them.
namespace ServiceLimits {

using Seconds = std::chrono::seconds;

// Threads that run complete requests; none of them ever waits on a client's network.
constexpr int workerThreads = 64;
// Open connections at once, and those of one client address (IPv4 /32, IPv6 /64). A newcomer
// beyond the first is refused; beyond the second, the address holding most loses its connection
// making the least progress.
constexpr int connections = 1024;
constexpr int connectionsPerAddress = 256;

// A request body, as it arrives and once unpacked (gzip, deflate, brotli, chunked).
constexpr std::size_t requestBodyBytes = std::size_t { 4 } * 1024 * 1024;
// The request line and all header lines together.
constexpr std::size_t requestHeaderBytes = std::size_t { 16 } * 1024;
// Request bytes held while they arrive and until answered (a declared length counts whole at
// once), for all connections together and for those of one address. Beyond the first, the
// address holding most gives way; beyond the second, the request gets 503.
constexpr std::size_t bufferedRequestBytes = std::size_t { 64 } * 1024 * 1024;
constexpr std::size_t bufferedRequestBytesPerAddress = std::size_t { 16 } * 1024 * 1024;
// Nesting of elements in a request envelope; the client's envelopes nest four deep.
constexpr int elementDepth = 32;

// A request's header lines must be complete this long after its first byte (or after the
// connection opened).
constexpr Seconds headerDeadline { 3 };
// A kept-alive connection with no new request for this long is closed.
constexpr Seconds keepAliveIdle { 5 };
// After a grace period, a body must arrive (and an answer be taken) at this rate at least, in
// every window of its own: bytes sent early buy no time later.
constexpr Seconds transferGrace { 3 };
constexpr Seconds transferWindow { 1 };
constexpr std::size_t transferBytesPerSecond = std::size_t { 4 } * 1024;
// On SIGTERM: how long requests already being answered may take before everything is closed.
constexpr Seconds stopGrace { 5 };
// After a refused request, how long its remaining bytes are read and dropped, so the client
// can read the refusal before the connection closes.
constexpr Seconds lingerAfterRefusal { 2 };

} // namespace ServiceLimits
