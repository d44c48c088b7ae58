#pragma once

#include "HttpExchange.h"

#include <boost/system/error_code.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Reads the requests of one connection from its bytes as they arrive, however they are split:
// HTTP/1.1 framing by Beast's incremental parser, held to a header and a body limit, and the
// service's own rules on top (the methods it answers, no content coding, no transfer coding but
// chunked). Every byte is parsed once; bytes after a complete request wait for the next one.
class RequestReader
{
public:
    enum class Verdict { Incomplete, Complete, Refused };

    RequestReader(std::size_t headerLimit, std::size_t bodyLimit);
    ~RequestReader();
    RequestReader(const RequestReader &) = delete;
    RequestReader &operator=(const RequestReader &) = delete;

    // The next bytes of the connection; nothing of them is read once the request is complete or
    // refused, until take().
    Verdict feed(std::string_view bytes);
    Verdict verdict() const { return m_verdict; }

    // A byte of this request has arrived (or was waiting from the one before).
    bool started() const { return m_started; }
    bool headersDone() const;
    // The client waits for "100 Continue" before it sends the body.
    bool wantsContinue() const;
    void continueSent() { m_continueSent = true; }
    // Memory this request holds: its body (the declared length, reserved at once) and the bytes
    // waiting to be parsed.
    std::size_t heldBytes() const;

    // Once Refused: the status to answer with, and why.
    int refusalStatus() const { return m_status; }
    const std::string &refusalReason() const { return m_reason; }

    // Once Complete: the request, and whether the connection may stay open after its answer.
    // Starts over on the bytes after it (call feed({}) to read them).
    HttpRequest take(bool *keepAlive);

private:
    struct Parser;

    void startOver();
    enum class HeaderBlock { Incomplete, Whole, Malformed, TooLarge };
    HeaderBlock scanHeaderBlock();
    bool refuseByHeader();
    void refuseMalformed(const boost::system::error_code &error);
    std::optional<std::size_t> chunkPiece(std::string_view rest);
    void refuse(int status, std::string reason);

    std::size_t m_headerLimit;
    std::size_t m_bodyLimit;
    std::unique_ptr<Parser> m_parser;
    std::string m_pending;
    // The scan for the end of the header block and for bare CR or LF in it, which Beast would
    // read differently depending on how the bytes are split.
    std::size_t m_scanned = 0;
    std::uint32_t m_lastFour = 0;
    bool m_sawText = false;
    bool m_headerEnded = false;
    Verdict m_verdict = Verdict::Incomplete;
    bool m_started = false;
    bool m_headerChecked = false;
    bool m_continueSent = false;
    int m_status = 0;
    std::string m_reason;
};
