#pragma once

#include <QString>
#include <QStringView>

// Character data as an XML parser reports it, read without the parser: text with the predefined
// and numeric character references, and CDATA sections. Only what a parser is sure to accept is
// followed, so whatever is followed reads exactly as the parser would read it.
namespace XmlCharacterData {

enum class Text {
    Unreadable, // left to the parser
    Verbatim, // its characters are its character data, but for line ends
    WithReferences,
};

struct TextSpan
{
    qsizetype end; // at the next '<', or the end of the document
    Text kind;
};

// The text that starts at `at` and what it is: readable when it holds only characters and
// references a parser accepts in element content: XML characters other than '<', "]]>"
// nowhere, and '&' only as &amp; &lt; &gt; &quot; &apos; or a character reference to an XML
// character. One pass, so a long answer is walked once.
TextSpan textAt(QStringView document, qsizetype at);

// Where the "]]>" that closes a CDATA section lies, from `from` on; -1 when none does.
qsizetype cdataClosingAt(QStringView document, qsizetype from);

// Whether `content` (what lies between "<![CDATA[" and "]]>") holds only XML characters.
bool isReadableCData(QStringView content);

// Appends the character data of `data`, readable text and CDATA sections in any order, as the
// parser reports it: line ends written as CR LF or a lone CR become LF, references become the
// character they name (a referenced CR stays a CR).
void appendCharacterData(QString &out, QStringView data);

// Appends `raw` with its line ends made LF, as the parser reads them.
void appendWithLineEnds(QString &out, QStringView raw);

} // namespace XmlCharacterData
