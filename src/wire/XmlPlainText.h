#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Long runs of plain text in element content, which an XML parser passes through unchanged
// except for line ends. The response reader lets them bypass the XML tokenizer (far slower per
// character than a copy) by putting a marker processing instruction in their place and
// appending the run itself when the parser reaches the marker.
namespace XmlPlainText {

struct Run
{
    qsizetype begin;
    qsizetype end;
};

inline constexpr QStringView markerTarget = u"brisa-plain-text";

// Runs of at least minimumLength characters of printable ASCII other than '<', '&' and ']',
// tab, CR and LF, that fill the whole text between two pieces of markup inside the root
// element. The scan stops at anything it does not follow (a declaration, unterminated
// markup), where the parser stops too; nothing is found when the document carries a marker.
QList<Run> findRuns(QStringView document, qsizetype minimumLength);

// The same, or nothing once more than maxOutsideRuns characters of the document are found to
// lie outside the runs: it stops there, so a document dense with markup is not walked through.
std::optional<QList<Run>> findRunsWithin(
    QStringView document, qsizetype minimumLength, qsizetype maxOutsideRuns);

// The document with each run replaced by the marker.
QString withMarkers(QStringView document, const QList<Run> &runs);

// Appends the run as the parser would report it: CR LF and lone CR become LF.
void appendWithLineEnds(QString &out, QStringView run);

} // namespace XmlPlainText
