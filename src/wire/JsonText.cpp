/*
 * Builds the escaped text in one pass over the UTF-16 units: short escapes first, then the other
 * control characters, then surrogates.
 */
#include "JsonText.h"

namespace JsonText {

QString escaped(const QString &text)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // Each handled case uses continue, which moves the for loop on and so skips the code after
        // the switch; only unhandled characters reach it.
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            continue;
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        case u'\b':
            out += QLatin1String("\\b");
            continue;
        case u'\f':
            out += QLatin1String("\\f");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        if (c.unicode() < 0x20) {
            out += QLatin1String("\\u00");
            out += QLatin1Char(hexDigits[c.unicode() >> 4]);
            out += QLatin1Char(hexDigits[c.unicode() & 0xF]);
        } else if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            out += c;
            // Takes the low half together with the high one; otherwise the next round would see it
            // as unpaired and replace it.
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace JsonText
