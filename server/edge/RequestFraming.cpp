#include "RequestFraming.h"

#include "HexDigit.h"

#include <algorithm>

namespace {

constexpr std::string_view crlf = "\r\n";
// A chunk-size line: up to 16 hex digits and a short extension.
constexpr std::size_t longestChunkLine = 256;

bool sameLetters(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Every CR is followed by LF and every LF follows a CR.
bool hasOnlyCrlfLineEnds(std::string_view block)
{
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] == '\r' && (i + 1 == block.size() || block[i + 1] != '\n'))
            return false;
        if (block[i] == '\n' && (i == 0 || block[i - 1] != '\r'))
            return false;
    }
    return true;
}

} // namespace

RequestFraming::Verdict RequestFraming::advance(std::string_view bytes)
{
    if (m_requestBytes > 0)
        return Verdict::Complete;
    if (!headersComplete()) {
        const std::size_t end = bytes.find("\r\n\r\n", m_scanned >= 3 ? m_scanned - 3 : 0);
        if (end == std::string_view::npos) {
            m_scanned = bytes.size();
            return bytes.size() > m_headerLimit ? Verdict::HeadersTooLarge : Verdict::Incomplete;
        }
        m_headerBytes = end + 4;
        if (m_headerBytes > m_headerLimit)
            return Verdict::HeadersTooLarge;
        const Verdict verdict = readHeaderLines(bytes.substr(0, m_headerBytes));
        if (verdict != Verdict::Incomplete)
            return verdict;
        m_position = m_headerBytes;
    }
    if (m_chunked)
        return advanceChunks(bytes);
    if (bytes.size() < m_headerBytes + m_contentLength)
        return Verdict::Incomplete;
    m_requestBytes = m_headerBytes + m_contentLength;
    return Verdict::Complete;
}

RequestFraming::Verdict RequestFraming::readHeaderLines(std::string_view block)
{
    if (!hasOnlyCrlfLineEnds(block))
        return Verdict::Malformed;
    std::size_t at = block.find(crlf) + crlf.size(); // past the request line
    bool hasEncoding = false;
    while (at + crlf.size() < block.size()) {
        const std::size_t end = block.find(crlf, at);
        const std::string_view line = block.substr(at, end - at);
        at = end + crlf.size();
        const std::size_t colon = line.find(':');
        // A line without a colon names no header for the HTTP library either.
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (sameLetters(name, "content-length")) {
            if (value.empty() || value.size() > 18
                || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return Verdict::Malformed;
            const std::size_t length = std::stoull(std::string(value));
            if (m_hasLength && length != m_contentLength)
                return Verdict::Malformed;
            m_hasLength = true;
            m_contentLength = length;
        } else if (sameLetters(name, "transfer-encoding")) {
            if (hasEncoding || !sameLetters(value, "chunked"))
                return Verdict::Malformed;
            hasEncoding = true;
        } else if (sameLetters(name, "expect")) {
            m_expectLines.emplace_back(end - line.size(), line.size() + crlf.size());
            m_expectsContinue = m_expectsContinue || sameLetters(value, "100-continue");
        }
    }
    m_chunked = hasEncoding;
    if (m_chunked && m_hasLength)
        return Verdict::Malformed;
    if (m_contentLength > m_bodyLimit)
        return Verdict::BodyTooLarge;
    return Verdict::Incomplete;
}

RequestFraming::Verdict RequestFraming::advanceChunks(std::string_view bytes)
{
    for (;;) {
        if (m_position - m_headerBytes > m_bodyLimit)
            return Verdict::BodyTooLarge;
        switch (m_chunk) {
        case Chunk::Size: {
            // Too long a line is malformed however the bytes were split up on arrival (the
            // last byte so far may be the CR of its end).
            const std::size_t end = bytes.find(crlf, m_position);
            if (end == std::string_view::npos)
                return bytes.size() - m_position > longestChunkLine + 1 ? Verdict::Malformed
                                                                        : Verdict::Incomplete;
            if (end - m_position > longestChunkLine)
                return Verdict::Malformed;
            const std::string_view line = bytes.substr(m_position, end - m_position);
            std::size_t digits = 0;
            std::size_t size = 0;
            while (digits < line.size() && hexDigitValue(line[digits]) >= 0) {
                if (digits == 16)
                    return Verdict::Malformed;
                size = size * 16 + std::size_t(hexDigitValue(line[digits]));
                ++digits;
            }
            if (digits == 0 || (digits < line.size() && line[digits] != ';')
                || line.find_first_of("\r\n") != std::string_view::npos)
                return Verdict::Malformed;
            m_position = end + crlf.size();
            if (size > m_bodyLimit)
                return Verdict::BodyTooLarge;
            m_chunkLeft = size;
            m_chunk = size == 0 ? Chunk::LastEnd : Chunk::Data;
            break;
        }
        case Chunk::Data: {
            const std::size_t taken = std::min(m_chunkLeft, bytes.size() - m_position);
            m_position += taken;
            m_chunkLeft -= taken;
            if (m_chunkLeft > 0)
                return m_position - m_headerBytes > m_bodyLimit ? Verdict::BodyTooLarge : Verdict::Incomplete;
            m_chunk = Chunk::DataEnd;
            break;
        }
        case Chunk::DataEnd:
        case Chunk::LastEnd:
            if (bytes.size() - m_position < crlf.size())
                return Verdict::Incomplete;
            // No trailer lines: the HTTP library does not read them.
            if (bytes.substr(m_position, crlf.size()) != crlf)
                return Verdict::Malformed;
            m_position += crlf.size();
            if (m_chunk == Chunk::LastEnd) {
                m_requestBytes = m_position;
                return Verdict::Complete;
            }
            m_chunk = Chunk::Size;
            break;
        }
    }
}

std::string RequestFraming::take(std::string &buffer)
{
    std::string request;
    request.reserve(m_requestBytes);
    std::size_t from = 0;
    for (const auto &[offset, length] : m_expectLines) {
        request.append(buffer, from, offset - from);
        from = offset + length;
    }
    request.append(buffer, from, m_requestBytes - from);
    buffer.erase(0, m_requestBytes);
    *this = RequestFraming(m_headerLimit, m_bodyLimit);
    return request;
}
