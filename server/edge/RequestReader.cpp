#include "RequestReader.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <optional>

namespace http = boost::beast::http;

struct RequestReader::Parser
{
    std::optional<http::request_parser<http::string_body>> beast;
};

namespace {

// A header's lines, joined as one list.
std::string joined(const http::fields &fields, boost::beast::string_view name)
{
    std::string all;
    for (auto [it, end] = fields.equal_range(name); it != end; ++it)
        all += (all.empty() ? "" : ", ") + std::string(it->value());
    return all;
}

} // namespace

RequestReader::RequestReader(std::size_t headerLimit, std::size_t bodyLimit)
    : m_headerLimit(headerLimit)
    , m_bodyLimit(bodyLimit)
    , m_parser(std::make_unique<Parser>())
{
    startOver();
}

RequestReader::~RequestReader() = default;

void RequestReader::startOver()
{
    auto &parser = m_parser->beast.emplace();
    parser.header_limit(std::uint32_t(m_headerLimit));
    parser.body_limit(m_bodyLimit);
    parser.eager(true);
    m_verdict = Verdict::Incomplete;
    m_started = !m_pending.empty();
    m_scanned = 0;
    m_lastFour = 0;
    m_headerEnded = false;
    m_headerChecked = false;
    m_continueSent = false;
    m_status = 0;
    m_reason.clear();
}

RequestReader::Verdict RequestReader::feed(std::string_view bytes)
{
    m_pending.append(bytes);
    m_started = m_started || !bytes.empty();
    if (m_verdict != Verdict::Incomplete)
        return m_verdict;
    if (!headerLinesWellEnded()) {
        refuse(400, "malformed request");
        return m_verdict;
    }
    auto &parser = *m_parser->beast;
    std::size_t consumed = 0;
    while (consumed < m_pending.size() && m_verdict == Verdict::Incomplete) {
        boost::beast::error_code error;
        const std::size_t used = parser.put(
            boost::asio::const_buffer(m_pending.data() + consumed, m_pending.size() - consumed), error);
        consumed += used;
        if (error == http::error::need_more)
            break;
        if (error) {
            refuseMalformed(error);
            break;
        }
        if (parser.is_header_done() && !m_headerChecked && refuseByHeader())
            break;
        if (parser.is_done())
            m_verdict = Verdict::Complete;
        else if (used == 0)
            break;
    }
    m_pending.erase(0, consumed);
    m_scanned = m_scanned > consumed ? m_scanned - consumed : 0;
    return m_verdict;
}

// Every line of the header block ends in CR LF, up to the blank line that ends it.
bool RequestReader::headerLinesWellEnded()
{
    for (; !m_headerEnded && m_scanned < m_pending.size(); ++m_scanned) {
        const auto byte = static_cast<unsigned char>(m_pending[m_scanned]);
        const auto previous = static_cast<unsigned char>(m_lastFour & 0xff);
        if ((byte == '\n' && previous != '\r') || (previous == '\r' && byte != '\n'))
            return false;
        m_lastFour = (m_lastFour << 8) | byte;
        m_headerEnded = m_lastFour == 0x0d0a0d0a;
    }
    return true;
}

void RequestReader::refuseMalformed(const boost::system::error_code &error)
{
    if (error == http::error::header_limit)
        refuse(431, "request header lines larger than the limit");
    else if (error == http::error::body_limit)
        refuse(413, "request body larger than the limit");
    else
        refuse(400, "malformed request");
}

// What the service never serves is turned away before the body is read.
bool RequestReader::refuseByHeader()
{
    m_headerChecked = true;
    const auto &header = m_parser->beast->get();
    const auto method = header.method();
    // Beast itself refuses versions other than 1.x, obsolete line folding it joins (as RFC 9112
    // allows), and a bare LF ends no line, so such a request never completes.
    if (method != http::verb::get && method != http::verb::head && method != http::verb::post)
        refuse(405, "method not allowed");
    else if (const std::string coding = joined(header, "Content-Encoding");
             !coding.empty() && !boost::beast::iequals(coding, "identity"))
        // No client of ours packs a request, and unpacking is where bombs go off.
        refuse(415, "request content coding not accepted");
    else if (const std::string transfer = joined(header, "Transfer-Encoding");
             !transfer.empty() && !boost::beast::iequals(transfer, "chunked"))
        refuse(400, "transfer coding other than chunked");
    return m_verdict == Verdict::Refused;
}

void RequestReader::refuse(int status, std::string reason)
{
    m_verdict = Verdict::Refused;
    m_status = status;
    m_reason = std::move(reason);
}

bool RequestReader::headersDone() const
{
    return m_parser->beast->is_header_done();
}

bool RequestReader::wantsContinue() const
{
    const auto &parser = *m_parser->beast;
    if (m_continueSent || !parser.is_header_done() || parser.is_done() || m_verdict != Verdict::Incomplete)
        return false;
    const auto expect = parser.get().find(http::field::expect);
    return expect != parser.get().end() && boost::beast::iequals(expect->value(), "100-continue");
}

std::size_t RequestReader::heldBytes() const
{
    return m_parser->beast->get().body().capacity() + m_pending.capacity();
}

HttpRequest RequestReader::take(bool *keepAlive)
{
    auto &parser = *m_parser->beast;
    auto &message = parser.get();
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    request.acceptsGzip = joined(message, "Accept-Encoding").find("gzip") != std::string::npos;
    request.forwardedFor = joined(message, "X-Forwarded-For");
    *keepAlive = parser.keep_alive();
    request.body = std::move(message.body());
    startOver();
    return request;
}
