#include "XmlPlainText.h"

#include "XmlCharacterData.h"
#include "XmlMarkup.h"

#include <algorithm>

namespace {

constexpr QStringView cdataOpening = u"<![CDATA[";
constexpr QStringView cdataClosing = u"]]>";

QString markerText()
{
    QString marker = QStringLiteral("<?");
    marker += XmlPlainText::markerTarget;
    marker += QStringLiteral("?>");
    return marker;
}

} // namespace

namespace XmlPlainText {

std::optional<QList<Run>> findRunsWithin(
    QStringView document, qsizetype minimumLength, qsizetype maxOutsideRuns)
{
    QList<Run> runs;
    qsizetype inRuns = 0;
    const qsizetype size = document.size();
    qsizetype at = 0;
    qsizetype depth = 0;
    // The text and CDATA sections since the last other piece of markup.
    qsizetype runBegin = 0;
    bool runReadable = true;
    bool runVerbatim = true;
    bool runHasData = false;
    while (at < size) {
        const XmlCharacterData::TextSpan text = XmlCharacterData::textAt(document, at);
        // Text that runs to the end of the document is never reported: the parse fails first.
        if (text.end >= size)
            break;
        runReadable = runReadable && text.kind != XmlCharacterData::Text::Unreadable;
        runVerbatim = runVerbatim && text.kind == XmlCharacterData::Text::Verbatim;
        runHasData = runHasData || text.end > at;
        at = text.end;
        if (runBegin - inRuns > maxOutsideRuns)
            return std::nullopt;
        const QStringView rest = document.sliced(at);
        if (depth > 0 && rest.startsWith(cdataOpening)) {
            const qsizetype close = XmlCharacterData::cdataClosingAt(document, at + cdataOpening.size());
            if (close < 0)
                break;
            const QStringView content
                = document.sliced(at + cdataOpening.size(), close - at - cdataOpening.size());
            runReadable = runReadable && XmlCharacterData::isReadableCData(content);
            runVerbatim = false;
            runHasData = runHasData || !content.isEmpty();
            at = close + cdataClosing.size();
            continue;
        }
        if (runReadable && runHasData && depth > 0 && at - runBegin >= minimumLength) {
            runs.append({ runBegin, at, runVerbatim });
            inRuns += at - runBegin;
        }
        if (at - inRuns > maxOutsideRuns)
            return std::nullopt;
        // A marker the document carries itself would be taken for one of ours.
        if (rest.startsWith(u"<?") && rest.sliced(2).startsWith(markerTarget))
            return size > maxOutsideRuns ? std::nullopt : std::optional<QList<Run>>(QList<Run> {});
        // Markup counts whole, so nothing past the allowance needs a look.
        const qsizetype lookEnd = std::min(size, at + maxOutsideRuns - (at - inRuns));
        if (lookEnd <= at)
            return std::nullopt;
        const XmlMarkup::Piece piece = XmlMarkup::pieceAt(document.first(lookEnd), at);
        if (piece.kind == XmlMarkup::Kind::StartTag)
            ++depth;
        else if ((piece.kind == XmlMarkup::Kind::EndTag && --depth < 0)
            || piece.kind == XmlMarkup::Kind::DocumentType || piece.kind == XmlMarkup::Kind::Unfollowed)
            break;
        at = piece.end;
        runBegin = at;
        runReadable = true;
        runVerbatim = true;
        runHasData = false;
    }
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

} // namespace XmlPlainText
