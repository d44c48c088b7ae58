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
    // An absent text (bytes that were not UTF-8) yields no entries.
    QHash<QString, QString> parserXML(const std::optional<QString> &response);

    QString eleName;
    QString returnString;
    QHash<QString, QString> dataDic;

    // Plain text runs at least this long skip the XML tokenizer; the result is the same either
    // way (tests compare both).
    qsizetype plainTextRunMinimum = 4096;
};
