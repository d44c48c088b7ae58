#pragma once

#include <QString>

namespace JsonText {

// The contents of a JSON string literal (without the quotes) for `text`: quote, backslash and
// control characters escaped, unpaired surrogates replaced by U+FFFD, everything else as is.
QString escaped(const QString &text);

} // namespace JsonText
