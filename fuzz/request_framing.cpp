// The edge's request reading must not depend on how the bytes of a connection are split:
// the first two bytes choose the pieces, the rest is what the client sent. Whole, split and
// byte by byte, the same requests come out (method, target, body, what a proxy said) and
// then the same refusal, or none.
#include "FuzzCheck.h"
#include "RequestReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Small limits, so that inputs of fuzzer size reach them.
constexpr std::size_t headerLimit = 512;
constexpr std::size_t bodyLimit = 1024;

struct Reading
{
    std::vector<std::string> requests;
    int refusal = 0;
    bool pending = false; // an unfinished request at the end

    bool operator==(const Reading &other) const = default;
};

// `bytes` arriving in pieces whose sizes cycle through `pieces` (0: all at once).
Reading readAll(std::string_view bytes, const std::vector<std::size_t> &pieces)
{
    RequestReader reader(headerLimit, bodyLimit);
    Reading reading;
    std::size_t at = 0;
    for (std::size_t turn = 0; at < bytes.size(); ++turn) {
        const std::size_t piece = pieces[turn % pieces.size()];
        const std::string_view next = bytes.substr(at, piece == 0 ? bytes.size() : piece);
        at += next.size();
        RequestReader::Verdict verdict = reader.feed(next);
        while (verdict == RequestReader::Verdict::Complete) {
            bool keepAlive = false;
            const HttpRequest request = reader.take(&keepAlive);
            BRISA_FUZZ_CHECK(request.body.size() <= bodyLimit);
            reading.requests.push_back(request.method + ' ' + request.target + ' ' + request.forwardedFor
                + ' ' + (keepAlive ? "keep " : "close ") + request.body);
            verdict = reader.feed({});
        }
        if (verdict == RequestReader::Verdict::Refused) {
            reading.refusal = reader.refusalStatus();
            BRISA_FUZZ_CHECK(reading.refusal >= 400 && reading.refusal < 600);
            return reading;
        }
        // What waits to be parsed stays within a header block and a piece.
        BRISA_FUZZ_CHECK(reader.heldBytes() <= headerLimit + bodyLimit + 2 * bytes.size() + 64);
    }
    reading.pending = reader.started();
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data) + 2, size - 2);
    const Reading whole = readAll(bytes, { 0 });
    const std::vector<std::size_t> chosen { std::size_t(data[0] % 64) + 1, std::size_t(data[1] % 7) + 1 };
    BRISA_FUZZ_CHECK(readAll(bytes, chosen) == whole);
    BRISA_FUZZ_CHECK(readAll(bytes, { 1 }) == whole);
    return 0;
}
