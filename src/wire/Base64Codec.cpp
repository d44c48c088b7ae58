/*
 * Encodes through Qt but decodes by hand, to refuse malformed text. decode() looks up each
 * character in a table built at compile time, gathers four 6-bit digits into three bytes, and
 * settles a padded last group after the loop.
 */
#include "Base64Codec.h"

#include <array>
#include <cstdint>

namespace {

// The markers are negative, so a value of 0 or more is a digit.
constexpr std::int8_t invalidChar = -1;
constexpr std::int8_t whiteSpace = -2;
constexpr std::int8_t paddingChar = -3;

constexpr std::array<std::int8_t, 128> makeDecodeTable()
{
    std::array<std::int8_t, 128> table {};
    table.fill(invalidChar);
    const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::int8_t value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(alphabet[value])] = value;
    for (char c : { ' ', '\t', '\n', '\r', '\v', '\f' })
        table[static_cast<unsigned char>(c)] = whiteSpace;
    table['='] = paddingChar;
    return table;
}

constexpr std::array<std::int8_t, 128> decodeTable = makeDecodeTable();

} // namespace

namespace Base64Codec {

QString encode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64Encoding));
}

std::optional<QByteArray> decode(QStringView text)
{
    QByteArray out;
    // Room for three bytes per full group plus one partial group; the excess is cut at the end.
    out.resize(text.size() / 4 * 3 + 3);
    char *write = out.data();

    std::uint32_t quantum = 0;
    int digitsInQuantum = 0;
    int paddingNeeded = 0; // > 0 once the final quantum's "=" began
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // The table has 128 entries, so this test must precede the lookup.
        if (c >= 128)
            return std::nullopt;
        const std::int8_t value = decodeTable[c];
        if (value >= 0) {
            if (paddingNeeded != 0)
                return std::nullopt;
            // "TWFu" gives 19, 22, 5, 46, which join to 0x4D616E, the bytes of "Man".
            quantum = (quantum << 6) | static_cast<std::uint32_t>(value);
            if (++digitsInQuantum == 4) {
                *write++ = static_cast<char>(quantum >> 16);
                *write++ = static_cast<char>(quantum >> 8);
                *write++ = static_cast<char>(quantum);
                quantum = 0;
                digitsInQuantum = 0;
            }
        } else if (value == whiteSpace) {
            continue;
        } else if (value == paddingChar) {
            if (paddingNeeded == 0) {
                // "xx==" or "xxx=" only.
                if (digitsInQuantum < 2)
                    return std::nullopt;
                // Two digits need two "=", three need one.
                paddingNeeded = 4 - digitsInQuantum;
            }
            // Fails on a further "=" once the padding is complete.
            if (paddingNeeded < 0 || --paddingNeeded < 0)
                return std::nullopt;
            if (paddingNeeded == 0)
                paddingNeeded = -1; // complete: only white space may follow
        } else {
            return std::nullopt;
        }
    }

    if (paddingNeeded > 0)
        return std::nullopt;
    if (paddingNeeded == -1) {
        // "TQ==" holds 12 bits, 1232, and 1232 >> 4 is 77, "M". Three digits hold 18 bits and give
        // two bytes.
        if (digitsInQuantum == 2) {
            *write++ = static_cast<char>(quantum >> 4);
        } else {
            *write++ = static_cast<char>(quantum >> 10);
            *write++ = static_cast<char>(quantum >> 2);
        }
    } else if (digitsInQuantum != 0) {
        // Leftover digits without padding are refused.
        return std::nullopt;
    }
    // Empty text gives an empty array, not an absent one.
    out.truncate(write - out.constData());
    return out;
}

} // namespace Base64Codec
