#include "HttpEdge.h"

#include "AddressGroup.h"
#include "EdgeContext.h"
#include "ServiceLimits.h"
#include "Sockets.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <openssl/ssl.h>

#include <atomic>

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Descriptors for every connection, the listener, the store and some to spare.
constexpr std::size_t descriptorsWanted = std::size_t(ServiceLimits::connections) + 256;
// After accept fails (out of descriptors), the next try waits this long.
constexpr std::chrono::milliseconds acceptRetry { 50 };

std::string numeric(const asio::ip::address &address)
{
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

} // namespace

struct HttpEdge::Parts
{
    explicit Parts(HttpHandler handler)
        : edge(std::move(handler),
            { std::size_t(ServiceLimits::connections), std::size_t(ServiceLimits::connectionsPerAddress),
                ServiceLimits::bufferedRequestBytes, ServiceLimits::bufferedRequestBytesPerAddress },
            ServiceLimits::workerThreads)
        , acceptor(edge.io)
        , acceptPause(edge.io)
        , stopDeadline(edge.io)
    { }

    void accept();
    void admit(tcp::socket socket);
    void beginStop();
    void finish();

    struct Periodic
    {
        std::chrono::seconds interval;
        std::function<void()> task;
        std::unique_ptr<asio::steady_timer> timer;
    };
    void schedule(Periodic &periodic);

    EdgeContext edge;
    tcp::acceptor acceptor;
    asio::steady_timer acceptPause;
    asio::steady_timer stopDeadline;
    std::vector<Periodic> periodic;
    std::uint64_t nextId = 0;
    int port = 0;
    std::atomic<bool> running = false;
};

void HttpEdge::Parts::accept()
{
    acceptor.async_accept([this](const boost::system::error_code &error, tcp::socket socket) {
        if (edge.stopping)
            return;
        if (error) {
            acceptPause.expires_after(acceptRetry);
            acceptPause.async_wait([this](const boost::system::error_code &waited) {
                if (!waited && !edge.stopping)
                    accept();
            });
            return;
        }
        admit(std::move(socket));
        accept();
    });
}

// A newcomer whose address holds its share of the connections already is closed at once.
void HttpEdge::Parts::admit(tcp::socket socket)
{
    boost::system::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    if (error)
        return;
    const tcp::endpoint local = socket.local_endpoint(error);
    Peer peer { numeric(remote.address()), remote.port(), numeric(local.address()), local.port() };
    const std::uint64_t id = ++nextId;
    const ClientQuota::Decision decision
        = edge.quota.admit(id, AddressGroup::of(QString::fromStdString(peer.address)).toStdString());
    edge.drop(decision.dropped);
    if (!decision.granted)
        return;
    auto session = makeSession(edge, std::move(socket), id, std::move(peer));
    edge.sessions.emplace(id, session);
    session->start();
}

void HttpEdge::Parts::schedule(Periodic &job)
{
    edge.workers.enqueue(job.task);
    job.timer->expires_after(job.interval);
    job.timer->async_wait([this, &job](const boost::system::error_code &error) {
        if (!error && !edge.stopping)
            schedule(job);
    });
}

// Connections without a request being answered close now; the others get the stop grace.
void HttpEdge::Parts::beginStop()
{
    if (edge.stopping)
        return;
    edge.stopping = true;
    boost::system::error_code ignored;
    acceptor.close(ignored);
    acceptPause.cancel();
    for (Periodic &job : periodic)
        job.timer->cancel();
    std::vector<std::shared_ptr<ClientSession>> idle;
    for (const auto &[id, session] : edge.sessions) {
        if (session->progress() != ClientQuota::settled)
            idle.push_back(session);
    }
    for (const auto &session : idle)
        session->close();
    if (edge.sessions.empty())
        return finish();
    stopDeadline.expires_after(ServiceLimits::stopGrace);
    stopDeadline.async_wait([this](const boost::system::error_code &error) {
        if (error)
            return;
        std::vector<std::shared_ptr<ClientSession>> rest;
        for (const auto &[id, session] : edge.sessions)
            rest.push_back(session);
        for (const auto &session : rest)
            session->close();
    });
}

void HttpEdge::Parts::finish()
{
    stopDeadline.cancel();
    edge.io.stop();
}

HttpEdge::HttpEdge(HttpHandler handler)
    : m_parts(std::make_unique<Parts>(std::move(handler)))
{
    m_parts->edge.onAllClosed = [this] { m_parts->finish(); };
}

HttpEdge::~HttpEdge()
{
    m_parts->edge.workers.stop();
}

bool HttpEdge::useTls(const std::string &certificateFile, const std::string &keyFile, std::string *error)
{
    auto &tls = m_parts->edge.tls.emplace(asio::ssl::context::tls_server);
    try {
        tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2
            | asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        tls.use_certificate_chain_file(certificateFile);
        tls.use_private_key_file(keyFile, asio::ssl::context::pem);
        if (SSL_CTX_check_private_key(tls.native_handle()) != 1)
            throw std::runtime_error("the key does not belong to the certificate");
    } catch (const std::exception &failure) {
        *error = failure.what();
        m_parts->edge.tls.reset();
        return false;
    }
    return true;
}

bool HttpEdge::usesTls() const
{
    return m_parts->edge.tls.has_value();
}

bool HttpEdge::bind(const std::string &host, int port)
{
    Sockets::allowDescriptors(descriptorsWanted);
    try {
        const tcp::endpoint endpoint(asio::ip::make_address(host), std::uint16_t(port));
        auto &acceptor = m_parts->acceptor;
        acceptor.open(endpoint.protocol());
        acceptor.set_option(tcp::acceptor::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(ServiceLimits::connections);
        m_parts->port = acceptor.local_endpoint().port();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

int HttpEdge::port() const
{
    return m_parts->port;
}

void HttpEdge::every(std::chrono::seconds interval, std::function<void()> task)
{
    m_parts->periodic.push_back(
        { interval, std::move(task), std::make_unique<asio::steady_timer>(m_parts->edge.io) });
}

bool HttpEdge::run()
{
    if (!m_parts->acceptor.is_open())
        return false;
    for (Parts::Periodic &job : m_parts->periodic)
        m_parts->schedule(job);
    m_parts->accept();
    m_parts->running = true;
    m_parts->edge.io.run();
    m_parts->running = false;
    // Answers still being worked on are dropped with their connections; the workers finish them.
    m_parts->edge.workers.stop();
    return true;
}

void HttpEdge::stop()
{
    asio::post(m_parts->edge.io, [this] { m_parts->beginStop(); });
}

bool HttpEdge::isRunning() const
{
    return m_parts->running;
}
