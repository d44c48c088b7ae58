#include "AnswerBytes.h"
#include "EdgeContext.h"
#include "RequestReader.h"
#include "ServiceLimits.h"

#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <chrono>
#include <cstring>
#include <string>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t writeSlice = std::size_t { 64 } * 1024;
constexpr std::size_t floorPerWindow
    = ServiceLimits::transferBytesPerSecond * std::size_t(ServiceLimits::transferWindow.count());

// One connection, plain or TLS: reads its requests, hands each to a worker once it is whole,
// writes the answer, and keeps the client to its deadlines with one Asio timer.
template<class Stream>
class Session final : public ClientSession, public std::enable_shared_from_this<Session<Stream>>
{
public:
    Session(EdgeContext &edge, Stream stream, std::uint64_t id, Peer peer)
        : m_edge(edge)
        , m_stream(std::move(stream))
        , m_timer(edge.io)
        , m_id(id)
        , m_peer(std::move(peer))
        , m_connectedAt(Clock::now())
    { }

    void start() override;
    void close() override;
    std::uint64_t progress() const override
    {
        return m_phase == Phase::Working || (m_phase == Phase::Sending && !m_refusing) ? ClientQuota::settled
                                                                                       : m_requestBytes;
    }

private:
    enum class Phase {
        Handshake, // TLS only
        Idle, // no byte of the next request yet
        Header, // a request's header lines are arriving
        Body, // its body is arriving
        Working, // a worker answers it
        Sending, // the answer is leaving
        Lingering, // a refusal has left; the client's bytes are dropped until it closes
    };

    auto &socket() { return m_stream.lowest_layer(); }
    void enter(Phase phase);
    void arm();
    void onTimer();
    void read();
    void onRead(std::size_t bytes);
    void process(RequestReader::Verdict verdict);
    bool holdRequestBytes();
    void dispatch();
    void send(std::string bytes, bool keepAlive);
    void writeMore();
    void answered();
    void refuse(int status, const std::string &reason);
    void closeWith(int status, const char *reason);

    EdgeContext &m_edge;
    Stream m_stream;
    asio::steady_timer m_timer;
    std::uint64_t m_id;
    Peer m_peer;
    RequestReader m_reader { ServiceLimits::requestHeaderBytes, ServiceLimits::requestBodyBytes };
    std::array<char, 16 * 1024> m_input {};
    std::string m_output;
    std::size_t m_sent = 0;
    Phase m_phase = Phase::Idle;
    Clock::time_point m_connectedAt;
    Clock::time_point m_phaseSince;
    Clock::time_point m_requestSince;
    Clock::time_point m_transferSince;
    Clock::time_point m_windowStart;
    std::size_t m_windowBytes = 0;
    std::uint64_t m_requestBytes = 0;
    bool m_firstRequest = true;
    bool m_reading = false;
    bool m_writing = false;
    bool m_keepAlive = false;
    bool m_refusing = false;
    bool m_closed = false;
};

template<class Stream> void Session<Stream>::start()
{
    boost::system::error_code ignored;
    socket().set_option(tcp::no_delay(true), ignored);
    if constexpr (std::is_same_v<Stream, tcp::socket>) {
        enter(Phase::Idle);
        read();
    } else {
        enter(Phase::Handshake);
        m_stream.async_handshake(asio::ssl::stream_base::server,
            [self = this->shared_from_this()](const boost::system::error_code &error) {
                if (self->m_closed)
                    return;
                if (error)
                    return self->close();
                self->enter(Phase::Idle);
                self->read();
            });
    }
}

template<class Stream> void Session<Stream>::enter(Phase phase)
{
    m_phase = phase;
    m_phaseSince = Clock::now();
    if (phase == Phase::Body || phase == Phase::Sending) {
        m_transferSince = m_phaseSince;
        m_windowStart = m_phaseSince;
        m_windowBytes = 0;
    }
    arm();
}

// The one deadline of the phase: its end, or the end of the rate window.
template<class Stream> void Session<Stream>::arm()
{
    Clock::time_point deadline;
    switch (m_phase) {
    case Phase::Handshake:
        deadline = m_connectedAt + ServiceLimits::headerDeadline;
        break;
    case Phase::Idle:
        deadline = m_firstRequest ? m_connectedAt + ServiceLimits::headerDeadline
                                  : m_phaseSince + ServiceLimits::keepAliveIdle;
        break;
    case Phase::Header:
        deadline = (m_firstRequest ? m_connectedAt : m_requestSince) + ServiceLimits::headerDeadline;
        break;
    case Phase::Body:
    case Phase::Sending:
        deadline = m_windowStart + ServiceLimits::transferWindow;
        break;
    case Phase::Lingering:
        deadline = m_phaseSince + ServiceLimits::lingerAfterRefusal;
        break;
    case Phase::Working:
        m_timer.cancel();
        return;
    }
    m_timer.expires_at(deadline);
    m_timer.async_wait([self = this->shared_from_this()](const boost::system::error_code &error) {
        if (!error && !self->m_closed)
            self->onTimer();
    });
}

template<class Stream> void Session<Stream>::onTimer()
{
    const Clock::time_point now = Clock::now();
    switch (m_phase) {
    case Phase::Body:
    case Phase::Sending:
        if (now - m_transferSince >= ServiceLimits::transferGrace && m_windowBytes < floorPerWindow) {
            if (m_phase == Phase::Body)
                return closeWith(408, "request body arriving too slowly");
            return close(); // the answer is not being taken
        }
        m_windowStart = now;
        m_windowBytes = 0;
        return arm();
    case Phase::Header:
        return closeWith(408, "request header lines took too long");
    case Phase::Handshake:
    case Phase::Idle:
    case Phase::Lingering:
    case Phase::Working:
        return close();
    }
}

template<class Stream> void Session<Stream>::read()
{
    if (m_reading || m_closed)
        return;
    m_reading = true;
    m_stream.async_read_some(asio::buffer(m_input),
        [self = this->shared_from_this()](const boost::system::error_code &error, std::size_t bytes) {
            self->m_reading = false;
            if (self->m_closed)
                return;
            if (error)
                return self->close();
            self->onRead(bytes);
        });
}

template<class Stream> void Session<Stream>::onRead(std::size_t bytes)
{
    m_windowBytes += bytes;
    if (m_refusing) {
        read(); // dropped: the refusal is leaving or has left
        return;
    }
    m_requestBytes += bytes;
    if (m_phase == Phase::Idle) {
        m_requestSince = Clock::now();
        enter(Phase::Header);
    }
    process(m_reader.feed(std::string_view(m_input.data(), bytes)));
}

template<class Stream> void Session<Stream>::process(RequestReader::Verdict verdict)
{
    if (verdict == RequestReader::Verdict::Refused)
        return refuse(m_reader.refusalStatus(), m_reader.refusalReason());
    if (!holdRequestBytes())
        return refuse(503, "too many request bytes arriving from this address");
    if (verdict == RequestReader::Verdict::Complete)
        return dispatch();
    if (m_phase == Phase::Header && m_reader.headersDone())
        enter(Phase::Body);
    if (m_reader.wantsContinue()) {
        m_reader.continueSent();
        m_writing = true;
        asio::async_write(m_stream,
            asio::buffer(AnswerBytes::interimContinue, std::strlen(AnswerBytes::interimContinue)),
            [self = this->shared_from_this()](const boost::system::error_code &error, std::size_t) {
                self->m_writing = false;
                if (self->m_closed)
                    return;
                if (error)
                    return self->close();
                self->read();
            });
        return;
    }
    read();
}

template<class Stream> bool Session<Stream>::holdRequestBytes()
{
    const ClientQuota::Decision decision = m_edge.quota.hold(m_id, m_reader.heldBytes());
    m_edge.drop(decision.dropped);
    return decision.granted;
}

template<class Stream> void Session<Stream>::dispatch()
{
    bool keepAlive = false;
    HttpRequest request = m_reader.take(&keepAlive);
    request.peer = m_peer;
    enter(Phase::Working);
    m_edge.workers.enqueue([self = this->shared_from_this(), request = std::move(request), keepAlive] {
        HttpAnswer answer;
        try {
            answer = self->m_edge.handler(request);
        } catch (...) {
            answer = AnswerBytes::refusal(500, "the service could not answer");
        }
        const bool keep = keepAlive && !answer.close;
        std::string bytes = AnswerBytes::of(answer, request.acceptsGzip, request.method == "HEAD", keep);
        asio::post(self->m_edge.io,
            [self, bytes = std::move(bytes), keep]() mutable { self->send(std::move(bytes), keep); });
    });
}

template<class Stream> void Session<Stream>::send(std::string bytes, bool keepAlive)
{
    if (m_closed)
        return;
    m_keepAlive = keepAlive;
    m_output = std::move(bytes);
    m_sent = 0;
    enter(Phase::Sending);
    writeMore();
}

template<class Stream> void Session<Stream>::writeMore()
{
    m_writing = true;
    const std::size_t size = std::min(writeSlice, m_output.size() - m_sent);
    m_stream.async_write_some(asio::buffer(m_output.data() + m_sent, size),
        [self = this->shared_from_this()](const boost::system::error_code &error, std::size_t bytes) {
            self->m_writing = false;
            if (self->m_closed)
                return;
            if (error)
                return self->close();
            self->m_sent += bytes;
            self->m_windowBytes += bytes;
            if (self->m_sent < self->m_output.size())
                return self->writeMore();
            self->answered();
        });
}

template<class Stream> void Session<Stream>::answered()
{
    m_output = std::string();
    if (m_refusing) {
        // The client may still be sending the rest of what was refused: dropping it for a while
        // lets the refusal be read before the connection closes.
        boost::system::error_code ignored;
        socket().shutdown(tcp::socket::shutdown_send, ignored);
        enter(Phase::Lingering);
        read();
        return;
    }
    // The memory of the request is given back only now that its answer has left.
    m_edge.quota.hold(m_id, 0);
    if (!m_keepAlive || m_edge.stopping)
        return close();
    m_firstRequest = false;
    m_requestBytes = 0;
    enter(Phase::Idle);
    if (m_reader.started()) {
        m_requestSince = Clock::now();
        enter(Phase::Header);
        process(m_reader.feed({})); // a pipelined request already here
    } else {
        read();
    }
}

// A refusal, after which nothing more of this client's is read.
template<class Stream> void Session<Stream>::refuse(int status, const std::string &reason)
{
    m_refusing = true;
    m_edge.quota.hold(m_id, 0);
    send(AnswerBytes::of(AnswerBytes::refusal(status, reason), false, false, false), false);
    read();
}

// A client past its deadline gets its refusal if the socket takes it at once, and is closed.
template<class Stream> void Session<Stream>::closeWith(int status, const char *reason)
{
    if constexpr (std::is_same_v<Stream, tcp::socket>) {
        if (!m_writing) {
            const std::string bytes
                = AnswerBytes::of(AnswerBytes::refusal(status, reason), false, false, false);
            boost::system::error_code ignored;
            m_stream.non_blocking(true, ignored);
            m_stream.write_some(asio::buffer(bytes), ignored);
        }
    }
    close();
}

template<class Stream> void Session<Stream>::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timer.cancel();
    boost::system::error_code ignored;
    socket().shutdown(tcp::socket::shutdown_both, ignored);
    socket().close(ignored);
    m_edge.forget(m_id);
}

} // namespace

EdgeContext::EdgeContext(HttpHandler handler, ClientQuota::Limits limits, int workerCount)
    : handler(std::move(handler))
    , workers(workerCount)
    , quota(limits, [this](std::uint64_t id) {
        const auto found = sessions.find(id);
        return found == sessions.end() ? 0 : found->second->progress();
    })
{ }

void EdgeContext::drop(const std::vector<std::uint64_t> &ids)
{
    for (const std::uint64_t id : ids) {
        const auto found = sessions.find(id);
        if (found != sessions.end())
            found->second->close();
    }
}

void EdgeContext::forget(std::uint64_t id)
{
    quota.leave(id);
    sessions.erase(id);
    if (stopping && sessions.empty() && onAllClosed)
        onAllClosed();
}

std::shared_ptr<ClientSession> makeSession(EdgeContext &edge, tcp::socket socket, std::uint64_t id, Peer peer)
{
    if (edge.tls) {
        using TlsStream = asio::ssl::stream<tcp::socket>;
        return std::make_shared<Session<TlsStream>>(
            edge, TlsStream(std::move(socket), *edge.tls), id, std::move(peer));
    }
    return std::make_shared<Session<tcp::socket>>(edge, std::move(socket), id, std::move(peer));
}
