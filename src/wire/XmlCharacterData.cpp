#include "XmlCharacterData.h"

#include "HexDigit.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// ASCII characters that stand for themselves in text.
constexpr std::array<bool, 128> makePlainTable()
{
    std::array<bool, 128> table {};
    for (int c = 0x20; c < 0x7F; ++c)
        table[c] = c != '<' && c != '&' && c != ']';
    table['\t'] = table['\n'] = table['\r'] = true;
    return table;
}

constexpr std::array<bool, 128> plainTable = makePlainTable();

constexpr QStringView cdataOpening = u"<![CDATA[";
constexpr QStringView cdataClosing = u"]]>";

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the XML character at `at` in code units: 1, 2 for a surrogate pair, 0 when it
// is not one (a lone surrogate included).
qsizetype characterLength(QStringView text, qsizetype at)
{
    const char16_t c = text[at].unicode();
    if (QChar::isHighSurrogate(c))
        return at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode()) ? 2 : 0;
    return isXmlCharacter(c) ? 1 : 0;
}

struct Reference
{
    char32_t character;
    qsizetype end; // just past the ';'
};

std::optional<Reference> numericReferenceAt(QStringView text, qsizetype at)
{
    // `at` is just past "&#".
    const bool hex = at < text.size() && text[at] == u'x';
    const int base = hex ? 16 : 10;
    qsizetype i = hex ? at + 1 : at;
    const qsizetype digitsBegin = i;
    char32_t value = 0;
    for (; i < text.size() && text[i] != u';'; ++i) {
        const char16_t c = text[i].unicode();
        const int digit = c < 128 ? hexDigitValue(char(c)) : -1;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + char32_t(digit);
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    if (i == digitsBegin || i >= text.size() || !isXmlCharacter(value))
        return std::nullopt;
    return Reference { value, i + 1 };
}

// The reference that starts at `at` (which holds '&'), when it is one a parser resolves by itself.
std::optional<Reference> referenceAt(QStringView text, qsizetype at)
{
    const QStringView rest = text.sliced(at + 1);
    if (rest.startsWith(u'#'))
        return numericReferenceAt(text, at + 2);
    static constexpr struct
    {
        QStringView name;
        char16_t character;
    } predefined[]
        = { { u"amp;", u'&' }, { u"lt;", u'<' }, { u"gt;", u'>' }, { u"quot;", u'"' }, { u"apos;", u'\'' } };
    for (const auto &entity : predefined) {
        if (rest.startsWith(entity.name))
            return Reference { entity.character, at + 1 + entity.name.size() };
    }
    return std::nullopt;
}

void appendCharacter(QString &out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

} // namespace

namespace XmlCharacterData {

TextSpan textAt(QStringView document, qsizetype at)
{
    Text kind = Text::Verbatim;
    const qsizetype size = document.size();
    for (; at < size; ++at) {
        const char16_t c = document[at].unicode();
        // Plain ASCII first: nearly every answer is Base64.
        if (c < 128 && plainTable[c])
            continue;
        if (c == u'<')
            break;
        if (kind == Text::Unreadable)
            continue;
        if (c == u'&') {
            const std::optional<Reference> reference = referenceAt(document, at);
            if (reference) {
                at = reference->end - 1;
                kind = Text::WithReferences;
            } else {
                kind = Text::Unreadable;
            }
        } else if (c == u']') {
            if (document.sliced(at).startsWith(cdataClosing))
                kind = Text::Unreadable;
        } else if (const qsizetype length = characterLength(document, at)) {
            at += length - 1;
        } else {
            kind = Text::Unreadable;
        }
    }
    return { at, kind };
}

qsizetype cdataClosingAt(QStringView document, qsizetype from)
{
    // One character at a time finds it far faster than a search for the sequence.
    for (qsizetype bracket = document.indexOf(u']', from); bracket >= 0;
         bracket = document.indexOf(u']', bracket + 1)) {
        if (document.sliced(bracket).startsWith(cdataClosing))
            return bracket;
    }
    return -1;
}

bool isReadableCData(QStringView content)
{
    for (qsizetype at = 0; at < content.size(); ++at) {
        const char16_t c = content[at].unicode();
        // Markup characters stand for themselves here.
        if (c < 128 && (plainTable[c] || c == u'<' || c == u'&' || c == u']'))
            continue;
        const qsizetype length = characterLength(content, at);
        if (length == 0)
            return false;
        at += length - 1;
    }
    return true;
}

void appendWithLineEnds(QString &out, QStringView raw)
{
    qsizetype copied = 0;
    for (qsizetype cr = raw.indexOf(u'\r'); cr >= 0; cr = raw.indexOf(u'\r', copied)) {
        out.append(raw.sliced(copied, cr - copied));
        out.append(u'\n');
        copied = cr + 1;
        if (copied < raw.size() && raw[copied] == u'\n')
            ++copied;
    }
    out.append(raw.sliced(copied));
}

void appendCharacterData(QString &out, QStringView data)
{
    // Where the next reference and the next CDATA section begin, looked up again only once
    // passed, so that each character is searched once.
    qsizetype nextReference = data.indexOf(u'&');
    qsizetype nextSection = data.indexOf(u'<');
    qsizetype at = 0;
    while (at < data.size()) {
        if (nextReference >= 0 && nextReference < at)
            nextReference = data.indexOf(u'&', at);
        if (nextSection >= 0 && nextSection < at)
            nextSection = data.indexOf(u'<', at);
        qsizetype stop = data.size();
        if (nextReference >= 0)
            stop = nextReference;
        if (nextSection >= 0)
            stop = std::min(stop, nextSection);
        appendWithLineEnds(out, data.sliced(at, stop - at));
        if (stop == data.size())
            break;
        if (stop == nextReference) {
            const std::optional<Reference> reference = referenceAt(data, stop);
            if (!reference)
                return; // not readable text: the caller checked
            appendCharacter(out, reference->character);
            at = reference->end;
        } else {
            const qsizetype contentBegin = stop + cdataOpening.size();
            const qsizetype close = cdataClosingAt(data, contentBegin);
            if (close < 0)
                return;
            appendWithLineEnds(out, data.sliced(contentBegin, close - contentBegin));
            at = close + cdataClosing.size();
        }
    }
}

} // namespace XmlCharacterData
