#include "HttpEngine.h"

#include "ServiceLimits.h"

#include <algorithm>
#include <cstring>

namespace {

thread_local bool closeRequested = false;

// The request as the library's reader sees it; what the library writes becomes the answer.
class MemoryStream final : public httplib::Stream
{
public:
    MemoryStream(const std::string &request, const Peer &peer)
        : m_request(request)
        , m_peer(peer)
    { }

    bool is_readable() const override { return m_read < m_request.size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char *ptr, size_t size) override
    {
        const size_t count = std::min(size, m_request.size() - m_read);
        std::memcpy(ptr, m_request.data() + m_read, count);
        m_read += count;
        return ssize_t(count);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        m_answer.append(ptr, size);
        return ssize_t(size);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        ip = m_peer.address;
        port = m_peer.port;
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip = m_peer.localAddress;
        port = m_peer.localPort;
    }

    socket_t socket() const override { return INVALID_SOCKET; }

    std::string takeAnswer() { return std::move(m_answer); }

private:
    const std::string &m_request;
    const Peer &m_peer;
    size_t m_read = 0;
    std::string m_answer;
};

} // namespace

HttpEngine::HttpEngine()
{
    set_keep_alive_timeout(ServiceLimits::keepAliveIdle.count());
    // Only announced: the hub keeps a connection for as many requests as its client sends.
    set_keep_alive_max_count(100000);
    set_payload_max_length(ServiceLimits::requestBodyBytes);
}

ConnectionHub::Answer HttpEngine::answer(const std::string &request, const Peer &peer, bool last)
{
    MemoryStream stream(request, peer);
    closeRequested = false;
    bool closedByClient = false;
    const bool answered = process_request(stream, last, closedByClient, nullptr);
    const bool keepAlive = answered && !closedByClient && !closeRequested && !last;
    closeRequested = false;
    return { stream.takeAnswer(), keepAlive };
}

void HttpEngine::closeAfterAnswer()
{
    closeRequested = true;
}
