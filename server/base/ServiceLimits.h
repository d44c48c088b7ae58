#pragma once

#include <chrono>
#include <cstddef>

// How much the service gives any one client: the numbers that keep slow, idle or oversized
// requests from starving everyone else. The README lists them.
namespace ServiceLimits {

using Seconds = std::chrono::seconds;

// Threads that run complete requests; none of them ever waits on a client's network.
constexpr int workerThreads = 64;
// Open connections at once; beyond it the one waiting longest for a request is closed.
constexpr int connections = 1024;

// A request body, as it arrives and once unpacked (gzip, deflate, brotli, chunked).
constexpr std::size_t requestBodyBytes = std::size_t { 4 } * 1024 * 1024;
// The request line and all header lines together.
constexpr std::size_t requestHeaderBytes = std::size_t { 16 } * 1024;
// Request bytes held for all connections together while they arrive.
constexpr std::size_t bufferedRequestBytes = std::size_t { 64 } * 1024 * 1024;

// A request's header lines must be complete this long after its first byte (or after the
// connection opened).
constexpr Seconds headerDeadline { 3 };
// A kept-alive connection with no new request for this long is closed.
constexpr Seconds keepAliveIdle { 5 };
// After a grace period, a body must arrive (and an answer be taken) at this rate at least.
constexpr Seconds transferGrace { 3 };
constexpr std::size_t transferBytesPerSecond = std::size_t { 4 } * 1024;
// On SIGTERM: how long requests already being answered may take before everything is closed.
constexpr Seconds stopGrace { 5 };
// After a refused request, how long its remaining bytes are read and dropped, so the client
// can read the refusal before the connection closes.
constexpr Seconds lingerAfterRefusal { 2 };

} // namespace ServiceLimits
