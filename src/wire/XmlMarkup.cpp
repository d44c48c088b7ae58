/*
 * Finds the end and kind of one piece of markup from its opening characters. Comments,
 * instructions and CDATA are skipped by searching for their closing sequence, while tags are
 * walked character by character, because quoted values may hold '>' and their attributes are
 * counted on the way. Nothing is remembered between calls, so callers track nesting themselves.
 */
#include "XmlMarkup.h"

namespace {

using XmlMarkup::Kind;
using XmlMarkup::Piece;

Piece skipPast(QStringView document, qsizetype at, QStringView opening, QStringView closing)
{
    // The search starts after the opening, so "<!-->" is not taken as closed by its own dashes.
    const qsizetype close = document.indexOf(closing, at + opening.size());
    if (close < 0)
        return { Kind::Unfollowed, at };
    return { Kind::Other, close + closing.size() };
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isNamespaceDeclaration(QStringView name)
{
    return name == u"xmlns" || name.startsWith(u"xmlns:");
}

// Counts attributes by their '=' signs: <a xmlns:b="x" c="1"> gives 2 attributes, 1 of them a
// namespace declaration.
Piece tagAt(QStringView document, qsizetype at)
{
    const bool endTag = at + 1 < document.size() && document[at + 1] == u'/';
    Piece piece;
    char16_t quote = 0;
    qsizetype wordBegin = -1; // the last unquoted word: the name before an '='
    qsizetype wordEnd = -1;
    bool inWord = false;
    qsizetype i = at + 1;
    for (; i < document.size(); ++i) {
        const char16_t c = document[i].unicode();
        // Inside quotes only the same quote character matters, so '>', '<', '=' and the other
        // quote pass unnoticed.
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            inWord = false;
        } else if (c == u'>') {
            break;
        } else if (c == u'<') {
            return { Kind::Unfollowed, at };
        } else if (c == u'=') {
            ++piece.attributes;
            // White space ends a word but keeps its bounds, so the name is still known in xmlns =
            // "x".
            if (wordBegin >= 0 && isNamespaceDeclaration(document.sliced(wordBegin, wordEnd - wordBegin)))
                ++piece.namespaceDeclarations;
            inWord = false;
        } else if (isSpace(c)) {
            inWord = false;
        } else {
            if (!inWord)
                wordBegin = i;
            inWord = true;
            wordEnd = i + 1;
        }
    }
    // The view ended before the '>', either because the tag is unterminated or because the caller
    // passed a shortened view.
    if (i >= document.size())
        return { Kind::Unfollowed, at };
    piece.end = i + 1;
    if (endTag)
        piece.kind = Kind::EndTag;
    else
        piece.kind = document[i - 1] == u'/' ? Kind::EmptyElementTag : Kind::StartTag;
    return piece;
}

} // namespace

namespace XmlMarkup {

Piece pieceAt(QStringView document, qsizetype at)
{
    // Tags come first: documents dense with markup are mostly tags.
    const char16_t next = at + 1 < document.size() ? document[at + 1].unicode() : 0;
    // A '<' at the very end gives 0 here and goes to tagAt, which reports it as Unfollowed.
    if (next != u'!' && next != u'?')
        return tagAt(document, at);
    if (next == u'?')
        return skipPast(document, at, u"<?", u"?>");
    const QStringView rest = document.sliced(at);
    if (rest.startsWith(u"<!--"))
        return skipPast(document, at, u"<!--", u"-->");
    if (rest.startsWith(u"<![CDATA["))
        return skipPast(document, at, u"<![CDATA[", u"]]>");
    if (rest.startsWith(u"<!DOCTYPE"))
        return { Kind::DocumentType, at };
    return { Kind::Unfollowed, at };
}

} // namespace XmlMarkup
