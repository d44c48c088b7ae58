#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Utf8Text {

// The text of strictly valid UTF-8 bytes, or nothing: a byte-order mark is kept as a character,
// and encoded surrogates, overlong forms and truncated sequences count as invalid.
std::optional<QString> decode(const QByteArray &bytes);

} // namespace Utf8Text
