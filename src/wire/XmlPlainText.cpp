/*
 * Finds long stretches of plain character data, so that an XML reader can be given a short marker
 * in place of each. findRunsWithin locates the runs and also limits how much text lies outside
 * them; withMarkers swaps each run for one processing instruction; appendWithLineEnds later adds
 * the original run to the output. The nth marker stands for the nth run, so the list must keep
 * document order.
 */
#include "XmlPlainText.h"

#include "XmlMarkup.h"

#include <algorithm>
#include <array>

namespace {

// '<' and '&' start markup and references, and ']' could begin "]]>", which text may not contain.
// Other control characters and everything from 0x7F up are left to the parser as well.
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

} // namespace

namespace XmlPlainText {

// Gives nullopt when more than maxOutsideRuns characters lie outside runs. Throughout the loop, at
// - inRuns is the number of such characters so far. With a minimum of 4096, "<a>", 5000 letters
// and "</a>" give the run 3 to 5003 and 7 characters outside.
std::optional<QList<Run>> findRunsWithin(
    QStringView document, qsizetype minimumLength, qsizetype maxOutsideRuns)
{
    QList<Run> runs;
    qsizetype inRuns = 0;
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
        // One character that is not plain rules out the whole text between two pieces of markup.
        // Depth 0 is outside the root element, where text is not character data and must reach the
        // parser.
        if (plain && depth > 0 && at - textBegin >= minimumLength) {
            runs.append({ textBegin, at });
            inRuns += at - textBegin;
        }
        if (at - inRuns > maxOutsideRuns)
            return std::nullopt;
        // A marker the document carries itself would be taken for one of ours.
        if (at + 1 < size && document[at + 1] == u'?' && document.sliced(at + 2).startsWith(markerTarget))
            return size > maxOutsideRuns ? std::nullopt : std::optional<QList<Run>>(QList<Run> {});
        // Markup counts whole, so nothing past the allowance needs a look.
        const qsizetype lookEnd = std::min(size, at + maxOutsideRuns - (at - inRuns));
        // The end of the look works out as inRuns + maxOutsideRuns, at most size. An allowance
        // used up exactly leaves no room even for the '<'.
        if (lookEnd <= at)
            return std::nullopt;
        // A piece reaching past the shortened view comes back as Unfollowed and ends the loop; the
        // test after the loop then refuses the document.
        const XmlMarkup::Piece piece = XmlMarkup::pieceAt(document.first(lookEnd), at);
        // Empty elements and other pieces leave the depth alone. An end tag without a start, a
        // document type or broken markup stops the search but keeps the runs found before it.
        if (piece.kind == XmlMarkup::Kind::StartTag)
            ++depth;
        else if ((piece.kind == XmlMarkup::Kind::EndTag && --depth < 0)
            || piece.kind == XmlMarkup::Kind::DocumentType || piece.kind == XmlMarkup::Kind::Unfollowed)
            break;
        at = piece.end;
    }
    // Counts the unvisited rest after an early break as outside too.
    if (size - inRuns > maxOutsideRuns)
        return std::nullopt;
    return runs;
}

QList<Run> findRuns(QStringView document, qsizetype minimumLength)
{
    // The number outside runs cannot exceed the document's size, so the result always holds a
    // list.
    return *findRunsWithin(document, minimumLength, document.size());
}

// Needs runs in ascending order without overlap, as findRunsWithin gives them; everything between
// them is copied unchanged.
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

// Does for a skipped run what an XML parser does to line ends: "a\r\nb\rc" becomes "a\nb\nc".
void appendWithLineEnds(QString &out, QStringView run)
{
    qsizetype copied = 0;
    for (qsizetype cr = run.indexOf(u'\r'); cr >= 0; cr = run.indexOf(u'\r', copied)) {
        out.append(run.sliced(copied, cr - copied));
        out.append(u'\n');
        copied = cr + 1;
        // Skips the '\n' of a "\r\n" pair, which would otherwise give two line ends.
        if (copied < run.size() && run[copied] == u'\n')
            ++copied;
    }
    out.append(run.sliced(copied));
}

} // namespace XmlPlainText
