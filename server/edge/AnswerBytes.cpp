#include "AnswerBytes.h"

#include "ServiceLimits.h"

#include <zlib.h>

#include <chrono>

namespace {

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 415:
        return "Unsupported Media Type";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Unknown";
    }
}

// Measured on loopback: gzip saves about a quarter of a catalogue answer (Base64 of ciphertext)
// for about 1 ms; brotli saves no more and costs fifty times as much, so gzip is all there is.
std::string gzipped(const std::string &body)
{
    z_stream stream {};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string packed(deflateBound(&stream, uLong(body.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return done ? packed : std::string();
}

} // namespace

std::string AnswerBytes::of(const HttpAnswer &answer, bool packed, bool head, bool keepAlive)
{
    std::string body = packed && !answer.body.empty() ? gzipped(answer.body) : std::string();
    const bool isPacked = !body.empty();
    if (!isPacked)
        body = answer.body;
    std::string text
        = "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) + "\r\n";
    if (!answer.contentType.empty())
        text += "Content-Type: " + answer.contentType + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (isPacked)
        text += "Content-Encoding: gzip\r\n";
    for (const auto &[name, value] : answer.headers)
        text.append(name).append(": ").append(value).append("\r\n");
    if (keepAlive) {
        text += "Connection: keep-alive\r\nKeep-Alive: timeout="
            + std::to_string(ServiceLimits::keepAliveIdle.count()) + "\r\n\r\n";
    } else {
        text += "Connection: close\r\n\r\n";
    }
    if (!head)
        text += body;
    return text;
}

HttpAnswer AnswerBytes::refusal(int status, const std::string &reason)
{
    HttpAnswer answer { status, "text/plain", reason + "\n", {}, true };
    if (status == 405)
        answer.headers.emplace_back("Allow", "GET, POST");
    return answer;
}
