#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).
namespace Base64Codec {

QString encode(const QByteArray &bytes);

// Strict decoding: white space is skipped; any other character outside the alphabet, a missing
// or misplaced "=" or a length that is not a whole number of quanta gives nothing.
std::optional<QByteArray> decode(QStringView text);

} // namespace Base64Codec
