#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Finds where one HTTP/1.1 request ends in the bytes a connection has received so far, without
// interpreting it otherwise: header lines up to the blank line, then a body of Content-Length
// bytes or in chunks. It is stricter than the HTTP library that answers the request afterwards
// (bare CR or LF, a transfer coding other than chunked, conflicting lengths and trailers are
// malformed), so both always agree on where a request ends.
class RequestFraming
{
public:
    enum class Verdict { Incomplete, Complete, Malformed, HeadersTooLarge, BodyTooLarge };

    RequestFraming(std::size_t headerLimit, std::size_t bodyLimit)
        : m_headerLimit(headerLimit)
        , m_bodyLimit(bodyLimit)
    { }

    // `bytes` are the connection's bytes from the start of this request; they only ever grow at
    // the end between calls. Work already done is not repeated.
    Verdict advance(std::string_view bytes);

    bool headersComplete() const { return m_headerBytes > 0; }
    // The client waits for "100 Continue" before it sends the body.
    bool wantsContinue() const { return m_expectsContinue && !m_continueSent && bodyExpected(); }
    void continueSent() { m_continueSent = true; }
    // Body bytes received so far, framing included.
    std::size_t bodyBytes(std::size_t received) const
    {
        return received > m_headerBytes ? received - m_headerBytes : 0;
    }

    // Once Complete: takes the request out of `buffer`, without its Expect lines (the interim
    // answer has been sent already, if it was asked for), and starts over for the next one.
    std::string take(std::string &buffer);

private:
    enum class Chunk { Size, Data, DataEnd, LastEnd };

    Verdict readHeaderLines(std::string_view block);
    Verdict advanceChunks(std::string_view bytes);
    bool bodyExpected() const { return m_chunked || m_contentLength > 0; }

    std::size_t m_headerLimit;
    std::size_t m_bodyLimit;
    std::size_t m_scanned = 0;
    std::size_t m_headerBytes = 0;
    std::size_t m_contentLength = 0;
    bool m_hasLength = false;
    bool m_chunked = false;
    bool m_expectsContinue = false;
    bool m_continueSent = false;
    std::vector<std::pair<std::size_t, std::size_t>> m_expectLines; // offset, length with CRLF
    Chunk m_chunk = Chunk::Size;
    std::size_t m_position = 0;
    std::size_t m_chunkLeft = 0;
    std::size_t m_requestBytes = 0;
};
