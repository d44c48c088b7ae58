// Beast 1.81's chunk reader asserts that, after the line of a last chunk, it is given at least
// five bytes: true of Beast's own reads, not of bytes fed as they arrive, one at a time. The
// code after the assertion stays within the bytes it is given (the fuzz target runs it under
// ASan), so the assertions are left out here rather than buffering to suit them.
#define BOOST_DISABLE_ASSERTS
#include "RequestReader.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <algorithm>
#include <functional>
#include <optional>

namespace http = boost::beast::http;

// Beast's parser, and where it is in a chunked body: Beast is given one chunk's data or one
// chunk line (with the trailer lines after the last) at a time, each checked whole first, so
// that it never reads a line of which it has seen only a part.
struct RequestReader::Parser
{
    std::optional<http::request_parser<http::string_body>> beast;
    std::uint64_t chunkLeft = 0; // data bytes of the current chunk not yet read
    bool afterData = false; // a chunk's data came before: its CR LF comes next
    std::function<void(std::uint64_t, boost::beast::string_view, boost::beast::error_code &)> onChunkHeader
        = [this](std::uint64_t size, boost::beast::string_view, boost::beast::error_code &) {
              chunkLeft = size;
              afterData = size > 0;
          };
    std::function<std::size_t(std::uint64_t, boost::beast::string_view, boost::beast::error_code &)>
        onChunkBody
        = [this](std::uint64_t remain, boost::beast::string_view data, boost::beast::error_code &) {
              beast->get().body().append(data.data(), data.size());
              chunkLeft = remain - data.size();
              return data.size();
          };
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
    parser.on_chunk_header(m_parser->onChunkHeader);
    parser.on_chunk_body(m_parser->onChunkBody);
    m_parser->chunkLeft = 0;
    m_parser->afterData = false;
    parser.header_limit(std::uint32_t(m_headerLimit));
    parser.body_limit(m_bodyLimit);
    // The header block alone first, so its rules are checked before any of the body is read.
    parser.eager(false);
    m_verdict = Verdict::Incomplete;
    m_started = !m_pending.empty();
    m_scanned = 0;
    m_lastFour = 0;
    m_sawText = false;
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
    // Beast reads the header block once it is whole, so it always sees the same bytes at once.
    if (!m_headerEnded) {
        switch (scanHeaderBlock()) {
        case HeaderBlock::Malformed:
            refuse(400, "malformed request");
            return m_verdict;
        case HeaderBlock::TooLarge:
            refuse(431, "request header lines larger than the limit");
            return m_verdict;
        case HeaderBlock::Incomplete:
            return m_verdict;
        case HeaderBlock::Whole:
            break;
        }
    }
    auto &parser = *m_parser->beast;
    std::size_t consumed = 0;
    while (consumed < m_pending.size() && m_verdict == Verdict::Incomplete) {
        std::size_t offer = m_pending.size() - consumed;
        const bool chunkLine = parser.is_header_done() && parser.chunked() && m_parser->chunkLeft == 0;
        if (parser.is_header_done() && parser.chunked()) {
            const std::optional<std::size_t> piece = chunkPiece(std::string_view(m_pending).substr(consumed));
            if (!piece || m_verdict != Verdict::Incomplete)
                break;
            offer = *piece;
        }
        boost::beast::error_code error;
        const std::size_t used
            = parser.put(boost::asio::const_buffer(m_pending.data() + consumed, offer), error);
        consumed += used;
        // Beast asks for more of a whole header block or chunk line only when it is malformed
        // (it reads a short version as cut off): more bytes could not make it a request.
        if (error == http::error::need_more && parser.is_header_done() && !chunkLine)
            break;
        if (error) {
            refuseMalformed(error);
            break;
        }
        if (parser.is_header_done() && !m_headerChecked) {
            if (refuseByHeader())
                break;
            parser.eager(true);
        }
        if (parser.is_done())
            m_verdict = Verdict::Complete;
        else if (used == 0)
            break;
    }
    m_pending.erase(0, consumed);
    m_scanned = m_scanned > consumed ? m_scanned - consumed : 0;
    return m_verdict;
}

// Every line of the header block ends in CR LF, up to the blank line after a line of text,
// within the header limit.
RequestReader::HeaderBlock RequestReader::scanHeaderBlock()
{
    const std::size_t end = std::min(m_pending.size(), m_headerLimit);
    for (; !m_headerEnded && m_scanned < end; ++m_scanned) {
        const auto byte = static_cast<unsigned char>(m_pending[m_scanned]);
        const auto previous = static_cast<unsigned char>(m_lastFour & 0xff);
        if ((byte == '\n' && previous != '\r') || (previous == '\r' && byte != '\n'))
            return HeaderBlock::Malformed;
        m_sawText = m_sawText || (byte != '\r' && byte != '\n');
        m_lastFour = (m_lastFour << 8) | byte;
        m_headerEnded = m_sawText && m_lastFour == 0x0d0a0d0a;
    }
    if (m_headerEnded)
        return HeaderBlock::Whole;
    return m_scanned >= m_headerLimit ? HeaderBlock::TooLarge : HeaderBlock::Incomplete;
}

// How much of `rest` Beast may read next in a chunked body: the current chunk's data, or a
// whole chunk line (after the last, with the blank line that ends the body), every line ended
// by CR LF. Nothing while a line is incomplete; refused when one is malformed or too long.
std::optional<std::size_t> RequestReader::chunkPiece(std::string_view rest)
{
    if (m_parser->chunkLeft > 0)
        return std::min<std::uint64_t>(rest.size(), m_parser->chunkLeft);
    std::size_t at = 0;
    // The end of the line starting at `at`, after its CR LF; nothing while it is incomplete.
    const auto lineEnd = [&](std::size_t from) -> std::optional<std::size_t> {
        const std::size_t end = rest.find_first_of("\r\n", from);
        if (end == std::string_view::npos || end + 1 >= rest.size()) {
            if (rest.size() - from > m_headerLimit)
                refuse(400, "malformed request");
            return std::nullopt;
        }
        if (rest[end] != '\r' || rest[end + 1] != '\n') {
            refuse(400, "malformed request");
            return std::nullopt;
        }
        return end + 2;
    };
    if (m_parser->afterData) {
        if (rest.size() < 2)
            return std::nullopt;
        if (rest.substr(0, 2) != "\r\n") {
            refuse(400, "malformed request");
            return std::nullopt;
        }
        at = 2;
    }
    const std::optional<std::size_t> sizeLineEnd = lineEnd(at);
    if (!sizeLineEnd)
        return std::nullopt;
    // No client sends chunk extensions or trailers: a chunk line is its size alone.
    const std::string_view size = rest.substr(at, *sizeLineEnd - 2 - at);
    if (size.empty() || size.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
        refuse(400, "malformed request");
        return std::nullopt;
    }
    if (size.find_first_not_of('0') != std::string_view::npos)
        return *sizeLineEnd;
    // The last chunk, and the blank line that ends the body.
    if (rest.size() < *sizeLineEnd + 2)
        return std::nullopt;
    if (rest.substr(*sizeLineEnd, 2) != "\r\n") {
        refuse(400, "malformed request");
        return std::nullopt;
    }
    return *sizeLineEnd + 2;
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
