#pragma once

#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <optional>

// The one reader of numbers and texts out of the service's JSON values. Values arrive as
// numbers or texts, whichever the service wrote, and are read leniently either way.
namespace JsonScalars {

// How a text, or a member that is absent, reads as an integer. A number always reads as its
// integer part; null, booleans, objects and arrays never read.
enum class IntegerText {
    // A status code: the text begins with its sign or first digit; a text without digits, or
    // an absent member, reads as nothing (so that no garbage passes for 0).
    DigitsFirst,
    // A catalogue column: leading white space is skipped, and a text without digits or an
    // absent member reads as 0.
    ZeroWhenNone,
};

// A number's integer part or a text's sign and leading decimal digits, saturated to 32 bits.
std::optional<std::int32_t> integerOf(const QJsonValue &value, IntegerText rule);

// A count of things: a whole number from 0 to 2^53 - 1 (the largest a JSON number holds
// exactly), written as a number or as a text of decimal digits and nothing else. Other texts
// (" 7", "+7", "-1", "2.5", "7笔"), other numbers, null, booleans and absent members: nothing.
std::optional<std::int64_t> countOf(const QJsonValue &value);

// A text as it is, a number as its shortest decimal text (5, 2.5, 6227001234567890123, 1e+20),
// "" for null or an absent member. Booleans, objects and arrays: nothing.
std::optional<QString> textOf(const QJsonValue &value);

} // namespace JsonScalars
