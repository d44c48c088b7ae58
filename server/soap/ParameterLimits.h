#pragma once

#include <QHash>
#include <QString>

// The longest value each parameter may have once decrypted, from the value's form (a mobile
// number, a month, a version stamp, ...) or, for free text, from what a person writes. Lengths
// are in UTF-16 code units, so a character outside the BMP counts twice. The README lists them.
namespace ParameterLimits {

// Members of the feedback JSON in `suggestInfo`.
constexpr int feedbackText = 2000;
constexpr int feedbackType = 16;

int longest(const QString &parameter);
// The longest Base64 text that can carry a value within the limit, with room for line breaks:
// anything longer is refused before it is decrypted.
int longestEncrypted(const QString &parameter);
// The name of the first value beyond its limit (for suggestInfo, possibly one of its members),
// or an empty text when all keep to them.
QString firstTooLong(const QHash<QString, QString> &plainValues);

} // namespace ParameterLimits
