#include "JsonSanitizer.h"

#include "HexDigit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr char replacementUtf8[] = "\xEF\xBF\xBD";
constexpr char replacementEscape[] = "\\uFFFD";
constexpr qsizetype escapeLength = 6; // \uXXXX

// The code unit of a \uXXXX escape at `at`, or -1 when there is none.
int unicodeEscapeAt(const char *data, qsizetype size, qsizetype at)
{
    if (at + escapeLength > size || data[at] != '\\' || data[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (qsizetype i = at + 2; i < at + escapeLength; ++i) {
        const int digit = hexDigitValue(data[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// Where the next byte at or after `at` that may need a look is: non-ASCII or a backslash.
// Eight bytes at a time, as answers are mostly plain ASCII.
qsizetype skipPlainAscii(const char *data, qsizetype size, qsizetype at)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    constexpr std::uint64_t backslashes = ones * '\\';
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + at, sizeof word);
        const std::uint64_t diff = word ^ backslashes; // a zero byte where there is a backslash
        if (((word & highBits) | ((diff - ones) & ~diff & highBits)) != 0)
            break;
    }
    return at;
}

bool isHighSurrogate(int unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(int unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

struct Utf8Sequence
{
    bool valid;
    qsizetype length; // of the sequence, or of its maximal invalid subpart
};

// Well-formed UTF-8 byte sequences after the lead byte: count and the range of the 2nd byte.
Utf8Sequence utf8SequenceAt(const unsigned char *data, qsizetype available)
{
    const unsigned char lead = data[0];
    int continuationBytes = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuationBytes = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuationBytes = 2;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuationBytes = 3;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return { false, 1 };
    }
    for (int i = 1; i <= continuationBytes; ++i) {
        if (i >= available)
            return { false, i };
        const unsigned char low = i == 1 ? secondLow : 0x80;
        const unsigned char high = i == 1 ? secondHigh : 0xBF;
        if (data[i] < low || data[i] > high)
            return { false, i };
    }
    return { true, continuationBytes + 1 };
}

// Collects the output lazily: nothing is copied until the first repair.
class Repairer
{
public:
    explicit Repairer(const QByteArray &input)
        : m_input(input)
    { }

    void replace(qsizetype from, qsizetype to, const char *replacement)
    {
        if (!m_changed) {
            m_output.reserve(m_input.size() + 16);
            m_changed = true;
        }
        m_output.append(m_input.constData() + m_copiedUpTo, from - m_copiedUpTo);
        m_output.append(replacement);
        m_copiedUpTo = to;
    }

    QByteArray result()
    {
        if (!m_changed)
            return m_input;
        m_output.append(m_input.constData() + m_copiedUpTo, m_input.size() - m_copiedUpTo);
        return m_output;
    }

private:
    const QByteArray &m_input;
    QByteArray m_output;
    qsizetype m_copiedUpTo = 0;
    bool m_changed = false;
};

} // namespace

namespace JsonSanitizer {

QByteArray repairedUtf8(const QByteArray &json)
{
    const char *data = json.constData();
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    const qsizetype size = json.size();
    Repairer repairer(json);
    qsizetype i = 0;
    while (i < size) {
        i = skipPlainAscii(data, size, i);
        if (i >= size)
            break;
        const unsigned char c = bytes[i];
        if (c >= 0x80) {
            const Utf8Sequence sequence = utf8SequenceAt(bytes + i, size - i);
            if (!sequence.valid)
                repairer.replace(i, i + sequence.length, replacementUtf8);
            i += sequence.length;
            continue;
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        // A backslash outside a string makes the text invalid JSON anyway, so every backslash
        // can be read as the start of an escape without tracking strings.
        const int unit = unicodeEscapeAt(data, size, i);
        if (isHighSurrogate(unit) && isLowSurrogate(unicodeEscapeAt(data, size, i + escapeLength))) {
            i += 2 * escapeLength;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            repairer.replace(i, i + escapeLength, replacementEscape);
            i += escapeLength;
        } else if (unit >= 0) {
            i += escapeLength;
        } else {
            // A two-character escape; a non-ASCII byte after the backslash is read on its own.
            i += (i + 1 < size && bytes[i + 1] < 0x80) ? 2 : 1;
        }
    }
    return repairer.result();
}

QByteArray repairedUtf8(const QString &json)
{
    const auto isSurrogate = [](QChar c) { return c.isSurrogate(); };
    if (std::none_of(json.cbegin(), json.cend(), isSurrogate))
        return repairedUtf8(json.toUtf8());

    qsizetype firstUnpaired = -1;
    const qsizetype size = json.size();
    for (qsizetype i = 0; i < size && firstUnpaired < 0; ++i) {
        const QChar c = json.at(i);
        if (c.isHighSurrogate() && i + 1 < size && json.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            firstUnpaired = i;
    }
    if (firstUnpaired < 0)
        return repairedUtf8(json.toUtf8());

    QString repaired = json;
    for (qsizetype i = firstUnpaired; i < size; ++i) {
        const QChar c = repaired.at(i);
        if (c.isHighSurrogate() && i + 1 < size && repaired.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            repaired[i] = QChar::ReplacementCharacter;
    }
    return repairedUtf8(repaired.toUtf8());
}

} // namespace JsonSanitizer
