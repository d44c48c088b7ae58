#pragma once

#include <QStringView>

// Qt's XML stream reader hands over an element only after reading all its attributes, comparing
// each with every one before it; it resolves each prefix by walking all namespace declarations
// in scope, and reads a whole document type before reporting it. So a document can cost time
// that grows with the square of its size. Both ends of the wire run this one linear pass over a
// document before the reader sees it and refuse what is beyond bounds no SOAP message comes near.
namespace XmlPreScan {

inline constexpr int maxAttributes = 64; // on one element, namespace declarations included
inline constexpr int maxNamespaceDeclarations = 64; // in scope at once

enum class Verdict { Readable, TooManyAttributes, TooManyNamespaceDeclarations, DocumentType };

// Looks at the markup up to where a parser would stop at the latest.
Verdict check(QStringView document);

} // namespace XmlPreScan
