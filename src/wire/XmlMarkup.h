#pragma once

#include <QStringView>

// Where one piece of markup ends, found the way an XML parser delimits it but without parsing
// it: the response reader's plain-text shortcut and the start-tag limits of both ends rest on it.
// Quoted attribute values may hold '>'; comments, instructions and CDATA sections end at their
// first closing sequence.
namespace XmlMarkup {

enum class Kind {
    StartTag,
    EmptyElementTag,
    EndTag,
    Other, // a comment, processing instruction or CDATA section
    DocumentType,
    Unfollowed, // a parser stops here: unterminated markup, '<' inside a tag, any other "<!"
};

struct Piece
{
    Kind kind = Kind::Unfollowed;
    qsizetype end = 0; // just past the markup
    // Of a start tag: its '=' signs outside quoted values, one per attribute of a well-formed
    // tag, and those after the names xmlns and xmlns:*.
    int attributes = 0;
    int namespaceDeclarations = 0;
};

// The markup that starts at `at`, which holds '<'.
Piece pieceAt(QStringView document, qsizetype at);

} // namespace XmlMarkup
