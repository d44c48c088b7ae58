/*
 * Walks the document from one '<' to the next, letting XmlMarkup measure each piece of markup. A
 * running depth and a count of the namespace declarations in scope go along with it, until a limit
 * is exceeded, a document type turns up or the markup can be followed no further.
 */
#include "XmlPreScan.h"

#include "XmlMarkup.h"

#include <QList>

namespace {

// The namespace declarations of one open element.
struct Declarations
{
    qsizetype depth;
    int count;
};

} // namespace

namespace XmlPreScan {

Verdict check(QStringView document)
{
    using XmlMarkup::Kind;
    // Only elements that declare namespaces are kept, so this holds at most the limit.
    QList<Declarations> open;
    int inScope = 0;
    qsizetype depth = 0;
    for (qsizetype at = document.indexOf(u'<'); at >= 0; at = document.indexOf(u'<', at)) {
        const XmlMarkup::Piece piece = XmlMarkup::pieceAt(document, at);
        switch (piece.kind) {
        case Kind::StartTag:
        case Kind::EmptyElementTag:
            if (piece.attributes > maxAttributes)
                return Verdict::TooManyAttributes;
            if (inScope + piece.namespaceDeclarations > maxNamespaceDeclarations)
                return Verdict::TooManyNamespaceDeclarations;
            // An empty element closes at once: its declarations count against the limit above but
            // never stay in scope.
            if (piece.kind == Kind::EmptyElementTag)
                break;
            ++depth;
            if (piece.namespaceDeclarations > 0) {
                // The depth was raised just before, so it matches what the element's own end tag
                // will see: 3 declarations opened at depth 2 are given back when depth 2 closes.
                open.append({ depth, piece.namespaceDeclarations });
                inScope += piece.namespaceDeclarations;
            }
            break;
        case Kind::EndTag:
            if (!open.isEmpty() && open.last().depth == depth)
                inScope -= open.takeLast().count;
            if (--depth < 0)
                return Verdict::Readable; // the parser stops at this end tag
            break;
        case Kind::Other:
            break;
        case Kind::DocumentType:
            return Verdict::DocumentType;
        case Kind::Unfollowed:
            return Verdict::Readable;
        }
        at = piece.end;
    }
    return Verdict::Readable;
}

} // namespace XmlPreScan
