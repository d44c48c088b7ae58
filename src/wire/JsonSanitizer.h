#pragma once

#include <QByteArray>
#include <QString>

// Repairs the malformed Unicode a lenient JSON read tolerates, so a strict JSON parser accepts it:
// each maximal invalid UTF-8 subsequence becomes U+FFFD, and each \u escape of a surrogate that
// is not part of a high-low pair becomes \uFFFD. Anything else is left as it is (text that is
// not JSON stays not JSON). One pass; the input is returned unchanged when nothing needs repair.
namespace JsonSanitizer {

QByteArray repairedUtf8(const QByteArray &json);

// The same for text already decoded: unpaired surrogates become U+FFFD before encoding.
QByteArray repairedUtf8(const QString &json);

} // namespace JsonSanitizer
