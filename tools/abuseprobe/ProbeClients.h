#pragma once

#include "LoopbackClient.h"
#include "ServiceInstance.h"

#include "ServiceOperations.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// The clients of the abuse probe: timed calls as an ordinary client makes them, and attackers
// that run on a thread of their own until stopped. Every wait is bounded.
namespace ProbeClients {

struct Timed
{
    HttpAnswer answer;
    std::int64_t micros = 0;
};

// One call on a connection of its own from `source`, as the client builds it.
Timed call(const ServiceInstance &service, const ServiceCall &call, const QByteArray &source = "127.0.0.1");
// The raw bytes of a request, on a connection of its own.
Timed send(const ServiceInstance &service, const QByteArray &request, int timeoutMs = 60000);
bool accepted(const HttpAnswer &answer); // a login answer with status 0
QByteArray envelope(const ServiceInstance &service, const ServiceCall &call);

// Peak and current resident memory of a process, in KiB.
std::int64_t peakMemoryKiB(qint64 pid);
std::int64_t memoryKiB(qint64 pid);

// Keeps `sockets` connections open: each sends `opening`, then `drip` every `intervalMs`; a
// connection the service closes is opened again at once.
class Attack
{
public:
    Attack(int port, int sockets, QByteArray opening, QByteArray drip, int intervalMs);
    ~Attack();
    Attack(const Attack &) = delete;
    Attack &operator=(const Attack &) = delete;

    std::int64_t reopened() const { return m_reopened; }

private:
    void run(int port, int sockets, const QByteArray &opening, const QByteArray &drip, int intervalMs);

    std::atomic<bool> m_stop = false;
    std::atomic<std::int64_t> m_reopened = 0;
    std::thread m_thread;
};

// `threads` clients that each send `call` from `source` back to back until stopped.
class Flood
{
public:
    Flood(const ServiceInstance &service, int threads, const ServiceCall &call, const QByteArray &source);
    ~Flood();
    Flood(const Flood &) = delete;
    Flood &operator=(const Flood &) = delete;

    std::int64_t sent() const { return m_sent; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<std::int64_t> m_sent = 0;
    std::vector<std::thread> m_threads;
};

} // namespace ProbeClients
