#pragma once

#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>

// How a value of a downloaded catalogue element becomes a column value. Empty results mean
// the element is malformed and the whole update must be refused.
namespace UpdateValues {

// A number's integer part (saturated to 32 bits), the leading decimal integer of a text,
// 0 for a text without one or an absent key. Null, booleans, objects and arrays: none.
std::optional<std::int32_t> integerValue(const QJsonValue &value);

// A text as is, a number as its decimal text, "" for an absent key or null (text columns
// are never left NULL). Booleans, objects and arrays: none.
std::optional<QString> textValue(const QJsonValue &value);

// The leading integer of a text: optional white space, optional sign, decimal digits.
std::int32_t leadingInteger(const QString &text);

} // namespace UpdateValues
