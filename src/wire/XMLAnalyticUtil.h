#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Reads a SOAP answer: every element name that had character data while it was the most
// recently started element maps to one shared accumulator holding all character data of
// the document, in document order. Callers read the entry "return".
class XMLAnalyticUtil
{
public:
    // An absent text (bytes that were not UTF-8) yields no entries, and so does an answer the
    // reader refuses as unreadable: one beyond the start-tag limits both ends share, or one
    // that would give the XML tokenizer more than a small share of its characters.
    QHash<QString, QString> parserXML(const std::optional<QString> &response);

    // Runs of character data this long skip the XML tokenizer in answers as shipped; the
    // tokenizer's share of an answer is counted against these runs whatever the setting below.
    static constexpr qsizetype shortcutRunLength = 4096;

    QString eleName;
    QString returnString;
    QHash<QString, QString> dataDic;

    // Runs of character data at least this long skip the XML tokenizer; the result is the same either
    // way (tests compare both).
    qsizetype plainTextRunMinimum = shortcutRunLength;
};
