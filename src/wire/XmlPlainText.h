#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Long runs of character data in element content: text, with character references, and CDATA
// sections, between two tags. The response reader lets them bypass the XML tokenizer (far slower
// per character than a copy) by putting a marker processing instruction in their place and
// appending the run's character data (XmlCharacterData) when the parser reaches the marker.
namespace XmlPlainText {

struct Run
{
    qsizetype begin;
    qsizetype end;
    // Neither references nor CDATA sections: its characters are its character data, but for
    // line ends (XmlCharacterData::appendWithLineEnds).
    bool verbatim = true;
};

inline constexpr QStringView markerTarget = u"brisa-plain-text";

// Runs of at least minimumLength characters of readable text and CDATA sections (see
// XmlCharacterData), with some character data, that fill the whole stretch between two other
// pieces of markup inside the root element. The scan stops at anything it does not follow (a
// declaration, unterminated markup), where the parser stops too; nothing is found when the
// document carries a marker.
QList<Run> findRuns(QStringView document, qsizetype minimumLength);

// The same, or nothing once more than maxOutsideRuns characters of the document are found to
// lie outside the runs: it stops there, so a document dense with markup is not walked through.
std::optional<QList<Run>> findRunsWithin(
    QStringView document, qsizetype minimumLength, qsizetype maxOutsideRuns);

// The document with each run replaced by the marker.
QString withMarkers(QStringView document, const QList<Run> &runs);

} // namespace XmlPlainText
