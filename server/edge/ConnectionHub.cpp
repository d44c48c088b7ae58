#include "ConnectionHub.h"

#include "ServiceLimits.h"
#include "Sockets.h"

#include <QLoggingCategory>

#include <algorithm>

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcConnections, "brisa.server")

namespace {

constexpr std::uint64_t listenerId = 0;
constexpr std::uint64_t wakeupId = 1;
constexpr int eventsPerWait = 256;
constexpr std::chrono::milliseconds sweepInterval { 100 };
constexpr std::size_t readChunk = std::size_t { 64 } * 1024;

// Descriptors beyond the connections: listener, epoll, wake-up, the database, the log.
constexpr std::size_t otherDescriptors = 64;

std::size_t connectionLimit()
{
    const std::size_t allowed
        = Sockets::allowDescriptors(std::size_t(ServiceLimits::connections) + otherDescriptors);
    return std::clamp<std::size_t>(
        allowed - std::min(allowed, otherDescriptors), 16, ServiceLimits::connections);
}

} // namespace

ConnectionHub::ConnectionHub(Handler handler)
    : m_handler(std::move(handler))
    , m_workers(ServiceLimits::workerThreads)
    , m_connectionLimit(connectionLimit())
{
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    m_wakeup = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

ConnectionHub::~ConnectionHub()
{
    m_workers.stop();
    for (auto &entry : m_connections)
        ::close(entry.second->fd);
    for (int fd : { m_listener, m_epoll, m_wakeup }) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool ConnectionHub::bind(const std::string &host, int port)
{
    m_listener = Sockets::listenOn(host, port, &m_port);
    return m_listener >= 0;
}

void ConnectionHub::every(std::chrono::seconds interval, std::function<void()> task)
{
    m_periodic.push_back({ interval, std::move(task), Clock::time_point() });
}

bool ConnectionHub::run()
{
    if (m_listener < 0 || m_epoll < 0 || m_wakeup < 0)
        return false;
    epoll_event event { EPOLLIN, { .u64 = listenerId } };
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listener, &event);
    event.data.u64 = wakeupId;
    epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wakeup, &event);
    m_running = true;
    Clock::time_point lastSweep;
    epoll_event events[eventsPerWait];
    for (;;) {
        Clock::time_point now = Clock::now();
        if (m_stopRequested && !m_stopping)
            beginStop(now);
        if (m_stopping && (m_connections.empty() || now >= m_stopDeadline))
            break;
        const int count = epoll_wait(m_epoll, events, eventsPerWait, int(sweepInterval.count()));
        now = Clock::now();
        for (int i = 0; i < count; ++i) {
            if (events[i].data.u64 == listenerId) {
                acceptAll(now);
            } else if (events[i].data.u64 == wakeupId) {
                eventfd_t ignored = 0;
                eventfd_read(m_wakeup, &ignored);
                takeFinished(now);
            } else {
                onEvent(events[i].data.u64, events[i].events, now);
            }
        }
        if (now - lastSweep >= sweepInterval) {
            lastSweep = now;
            sweep(now);
        }
    }
    std::vector<std::uint64_t> left;
    for (const auto &entry : m_connections)
        left.push_back(entry.first);
    for (std::uint64_t id : left)
        close(id);
    m_workers.stop();
    m_running = false;
    return true;
}

void ConnectionHub::stop()
{
    m_stopRequested = true;
    eventfd_write(m_wakeup, 1);
}

void ConnectionHub::beginStop(Clock::time_point now)
{
    m_stopping = true;
    m_stopDeadline = now + ServiceLimits::stopGrace;
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, m_listener, nullptr);
    ::close(m_listener);
    m_listener = -1;
    std::vector<std::uint64_t> idle;
    for (const auto &[id, connection] : m_connections) {
        if (connection->phase == ClientConnection::Phase::Waiting
            || connection->phase == ClientConnection::Phase::Receiving)
            idle.push_back(id);
    }
    for (std::uint64_t id : idle)
        close(id);
}

void ConnectionHub::acceptAll(Clock::time_point now)
{
    for (;;) {
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors: make room and pause until the next sweep, so the listener,
            // still readable, does not spin the loop.
            if (errno == EMFILE || errno == ENFILE) {
                makeRoom();
                epoll_ctl(m_epoll, EPOLL_CTL_DEL, m_listener, nullptr);
                m_acceptPaused = true;
            }
            return;
        }
        const int yes = 1;
        // Without it every keep-alive answer waits for the peer's delayed ACK.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        if (m_connections.size() >= m_connectionLimit)
            makeRoom();
        if (m_connections.size() >= m_connectionLimit) {
            ::close(fd);
            continue;
        }
        const std::uint64_t id = m_nextId++;
        auto connection = std::make_unique<ClientConnection>(fd, id, Sockets::peerOf(fd), now);
        epoll_event event { EPOLLIN, { .u64 = id } };
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
        m_connections.emplace(id, std::move(connection));
    }
}

// Closes the connection that has waited longest without sending a whole header block.
void ConnectionHub::makeRoom()
{
    ClientConnection *oldest = nullptr;
    for (const auto &entry : m_connections) {
        ClientConnection &candidate = *entry.second;
        const bool waiting = candidate.phase == ClientConnection::Phase::Waiting
            || (candidate.phase == ClientConnection::Phase::Receiving
                && !candidate.framing.headersComplete());
        if (waiting && (!oldest || candidate.since < oldest->since))
            oldest = &candidate;
    }
    if (!oldest)
        return;
    qCInfo(lcConnections, "%s closed: connections full", oldest->peer.text().c_str());
    close(oldest->id);
}

void ConnectionHub::onEvent(std::uint64_t id, std::uint32_t events, Clock::time_point now)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    ClientConnection &connection = *found->second;
    switch (connection.phase) {
    case ClientConnection::Phase::Working:
        // Gone while being answered: stop watching, drop the answer when it comes.
        connection.broken = true;
        epoll_ctl(m_epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
        return;
    case ClientConnection::Phase::Sending:
        if (events & (EPOLLERR | EPOLLHUP))
            return close(id);
        return send(connection, now);
    default:
        return receive(connection, now);
    }
}

void ConnectionHub::receive(ClientConnection &connection, Clock::time_point now)
{
    char chunk[readChunk];
    const ssize_t count = recv(connection.fd, chunk, sizeof chunk, 0);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (count <= 0)
        return close(connection.id);
    if (connection.phase == ClientConnection::Phase::Lingering)
        return;
    if (m_bufferedBytes + std::size_t(count) > ServiceLimits::bufferedRequestBytes)
        return refuse(connection, 503, "the service is busy", now);
    connection.input.append(chunk, std::size_t(count));
    m_bufferedBytes += std::size_t(count);
    if (connection.phase == ClientConnection::Phase::Waiting)
        connection.enter(ClientConnection::Phase::Receiving, now);
    advance(connection, now);
}

void ConnectionHub::advance(ClientConnection &connection, Clock::time_point now)
{
    const bool hadHeaders = connection.framing.headersComplete();
    const RequestFraming::Verdict verdict = connection.framing.advance(connection.input);
    if (!hadHeaders && connection.framing.headersComplete())
        connection.bodySince = now;
    switch (verdict) {
    case RequestFraming::Verdict::Incomplete:
        if (connection.framing.wantsContinue()) {
            // Nothing else is in the send buffer at this point, so the short line goes out whole.
            static const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
            connection.framing.continueSent();
            if (::send(connection.fd, interim.data(), interim.size(), MSG_NOSIGNAL)
                != ssize_t(interim.size()))
                close(connection.id);
        }
        return;
    case RequestFraming::Verdict::Complete:
        return dispatch(connection, now);
    case RequestFraming::Verdict::Malformed:
        return refuse(connection, 400, "malformed request framing", now);
    case RequestFraming::Verdict::HeadersTooLarge:
        return refuse(connection, 431, "request header lines too long", now);
    case RequestFraming::Verdict::BodyTooLarge:
        return refuse(connection, 413, "request body larger than the limit", now);
    }
}

void ConnectionHub::dispatch(ClientConnection &connection, Clock::time_point now)
{
    const std::size_t before = connection.input.size();
    std::string request = connection.framing.take(connection.input);
    releaseInput(before - connection.input.size());
    connection.enter(ClientConnection::Phase::Working, now);
    watch(connection, 0);
    m_workers.enqueue(
        [this, id = connection.id, request = std::move(request), peer = connection.peer, last = m_stopping] {
            Finished finished { id, {} };
            try {
                finished.answer = m_handler(request, peer, last);
            } catch (const std::exception &) {
                finished.answer = { ClientConnection::refusal(500, "the service could not answer"), false };
            }
            {
                std::lock_guard lock(m_finishedMutex);
                m_finished.push_back(std::move(finished));
            }
            eventfd_write(m_wakeup, 1);
        });
}

void ConnectionHub::takeFinished(Clock::time_point now)
{
    std::vector<Finished> finished;
    {
        std::lock_guard lock(m_finishedMutex);
        finished.swap(m_finished);
    }
    for (Finished &each : finished) {
        const auto found = m_connections.find(each.id);
        if (found == m_connections.end())
            continue;
        ClientConnection &connection = *found->second;
        if (connection.broken) {
            close(each.id);
            continue;
        }
        connection.output = std::move(each.answer.bytes);
        connection.sent = 0;
        connection.keepAlive = each.answer.keepAlive && !m_stopping;
        connection.enter(ClientConnection::Phase::Sending, now);
        send(connection, now);
    }
}

void ConnectionHub::send(ClientConnection &connection, Clock::time_point now)
{
    while (connection.sent < connection.output.size()) {
        const ssize_t count = ::send(connection.fd, connection.output.data() + connection.sent,
            connection.output.size() - connection.sent, MSG_NOSIGNAL);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            watch(connection, EPOLLOUT);
            return;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return close(connection.id);
        connection.sent += std::size_t(count);
    }
    afterAnswer(connection, now);
}

void ConnectionHub::afterAnswer(ClientConnection &connection, Clock::time_point now)
{
    connection.output.clear();
    connection.sent = 0;
    if (!connection.keepAlive) {
        // The client reads the answer, then sees the end; its unread bytes are dropped meanwhile,
        // so closing does not reset the connection under the answer.
        shutdown(connection.fd, SHUT_WR);
        releaseInput(connection.input.size());
        connection.input.clear();
        connection.enter(ClientConnection::Phase::Lingering, now);
        watch(connection, EPOLLIN);
        return;
    }
    watch(connection, EPOLLIN);
    if (connection.input.empty()) {
        connection.enter(ClientConnection::Phase::Waiting, now);
        return;
    }
    connection.enter(ClientConnection::Phase::Receiving, now);
    advance(connection, now);
}

void ConnectionHub::refuse(
    ClientConnection &connection, int status, const char *reason, Clock::time_point now)
{
    qCInfo(lcConnections, "%s refused %d: %s", connection.peer.text().c_str(), status, reason);
    releaseInput(connection.input.size());
    connection.input.clear();
    connection.output = ClientConnection::refusal(status, reason);
    connection.sent = 0;
    connection.keepAlive = false;
    connection.enter(ClientConnection::Phase::Sending, now);
    send(connection, now);
}

void ConnectionHub::sweep(Clock::time_point now)
{
    for (Periodic &periodic : m_periodic) {
        if (!m_stopping && now >= periodic.next) {
            periodic.next = now + periodic.interval;
            m_workers.enqueue(periodic.task);
        }
    }
    if (m_stopping && now >= m_stopDeadline)
        return;
    if (m_acceptPaused && !m_stopping) {
        epoll_event event { EPOLLIN, { .u64 = listenerId } };
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_listener, &event);
        m_acceptPaused = false;
    }
    std::vector<std::pair<std::uint64_t, const char *>> overdue;
    for (const auto &[id, connection] : m_connections) {
        if (const char *reason = connection->overdue(now))
            overdue.emplace_back(id, reason);
    }
    for (const auto &[id, reason] : overdue) {
        ClientConnection &connection = *m_connections.at(id);
        if (connection.phase == ClientConnection::Phase::Receiving)
            refuse(connection, 408, reason, now);
        else
            close(id);
    }
}

void ConnectionHub::watch(const ClientConnection &connection, std::uint32_t events)
{
    epoll_event event { events, { .u64 = connection.id } };
    epoll_ctl(m_epoll, EPOLL_CTL_MOD, connection.fd, &event);
}

void ConnectionHub::close(std::uint64_t id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    ClientConnection &connection = *found->second;
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
    ::close(connection.fd);
    releaseInput(connection.input.size());
    m_connections.erase(found);
}

void ConnectionHub::releaseInput(std::size_t bytes)
{
    m_bufferedBytes -= std::min(bytes, m_bufferedBytes);
}
