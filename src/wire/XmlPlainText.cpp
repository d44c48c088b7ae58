#include "XmlPlainText.h"

#include <array>

namespace {

constexpr std::array<bool, 128> makePlainTable()
{
    std::array<bool, 128> table {};
    for (int c = 0x20; c < 0x7F; ++c)
        table[c] = c != '<' && c != '&' && c != ']';
    table['\t'] = table['\n'] = table['\r'] = true;
    return table;
}

constexpr std::array<bool, 128> plainTable = makePlainTable();

bool isPlain(char16_t c)
{
    return c < 128 && plainTable[c];
}

QString markerText()
{
    QString marker = QStringLiteral("<?");
    marker += XmlPlainText::markerTarget;
    marker += QStringLiteral("?>");
    return marker;
}

enum class Markup { Understood, StopScan, AbandonRuns };

// Steps over the markup starting at `at` ('<'), keeping the element depth.
Markup stepOverMarkup(QStringView document, qsizetype &at, qsizetype &depth)
{
    const QStringView rest = document.sliced(at);
    auto skipPast = [&](QStringView opening, QStringView closing) {
        const qsizetype close = document.indexOf(closing, at + opening.size());
        if (close < 0)
            return Markup::StopScan;
        at = close + closing.size();
        return Markup::Understood;
    };
    if (rest.startsWith(u"<!--"))
        return skipPast(u"<!--", u"-->");
    if (rest.startsWith(u"<![CDATA["))
        return skipPast(u"<![CDATA[", u"]]>");
    if (rest.startsWith(u"<?")) {
        if (rest.sliced(2).startsWith(XmlPlainText::markerTarget))
            return Markup::AbandonRuns;
        return skipPast(u"<?", u"?>");
    }
    if (rest.startsWith(u"<!"))
        return Markup::StopScan; // a document type ends the read; anything else is an error

    const bool endTag = rest.startsWith(u"</");
    char16_t quote = 0;
    qsizetype i = at + 1;
    for (; i < document.size(); ++i) {
        const char16_t c = document[i].unicode();
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            break;
        } else if (c == u'<') {
            return Markup::StopScan;
        }
    }
    if (i >= document.size())
        return Markup::StopScan;
    if (endTag) {
        if (--depth < 0)
            return Markup::StopScan;
    } else if (document[i - 1] != u'/') {
        ++depth;
    }
    at = i + 1;
    return Markup::Understood;
}

} // namespace

namespace XmlPlainText {

QList<Run> findRuns(QStringView document, qsizetype minimumLength)
{
    QList<Run> runs;
    const qsizetype size = document.size();
    qsizetype at = 0;
    qsizetype depth = 0;
    while (at < size) {
        const qsizetype textBegin = at;
        bool plain = true;
        for (; at < size; ++at) {
            const char16_t c = document[at].unicode();
            if (c == u'<')
                break;
            plain = plain && isPlain(c);
        }
        // Text that runs to the end of the document is never reported: the parse fails first.
        if (at >= size)
            break;
        if (plain && depth > 0 && at - textBegin >= minimumLength)
            runs.append({ textBegin, at });
        const Markup markup = stepOverMarkup(document, at, depth);
        if (markup == Markup::AbandonRuns)
            return {};
        if (markup == Markup::StopScan)
            break;
    }
    return runs;
}

QString withMarkers(QStringView document, const QList<Run> &runs)
{
    QString out;
    qsizetype removed = 0;
    for (const Run &run : runs)
        removed += run.end - run.begin;
    const QString marker = markerText();
    out.reserve(document.size() - removed + runs.size() * marker.size());
    qsizetype copied = 0;
    for (const Run &run : runs) {
        out.append(document.sliced(copied, run.begin - copied));
        out.append(marker);
        copied = run.end;
    }
    out.append(document.sliced(copied));
    return out;
}

void appendWithLineEnds(QString &out, QStringView run)
{
    qsizetype copied = 0;
    for (qsizetype cr = run.indexOf(u'\r'); cr >= 0; cr = run.indexOf(u'\r', copied)) {
        out.append(run.sliced(copied, cr - copied));
        out.append(u'\n');
        copied = cr + 1;
        if (copied < run.size() && run[copied] == u'\n')
            ++copied;
    }
    out.append(run.sliced(copied));
}

} // namespace XmlPlainText
