/*
 * Turns one QJsonValue into an integer, a count or a text, picking a path by the value's JSON type
 * and giving nullopt for kinds that do not read. Numbers go through helpers that first look at the
 * stored form: a 64-bit integer is used directly, and only other numbers pass through double,
 * which would round large integers. Texts are scanned by hand, digit by digit, with a cap that
 * stops overflow on long input. No state is kept between calls.
 */
#include "JsonScalars.h"

#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace JsonScalars {

namespace {

// 9007199254740991. From 2^53 on, neighbouring integers such as 2^53 and 2^53 + 1 share one
// double.
constexpr std::int64_t largestCount = (std::int64_t(1) << 53) - 1;
constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();

std::int32_t saturated(std::int64_t value)
{
    return std::int32_t(std::clamp(value, int32Min, int32Max));
}

// Drops the fraction toward zero and saturates: -2.9 gives -2, 1e20 gives 2147483647.
std::int32_t integerPart(const QJsonValue &number)
{
    const QVariant stored = number.toVariant();
    if (stored.typeId() == QMetaType::LongLong)
        return saturated(stored.toLongLong());
    const double value = number.toDouble();
    // std::clamp passes NaN through, and casting NaN or an out-of-range double to an integer is
    // undefined, so both are dealt with before the cast.
    if (std::isnan(value))
        return 0;
    return std::int32_t(std::clamp(std::trunc(value), double(int32Min), double(int32Max)));
}

std::optional<std::int32_t> leadingInteger(const QString &text, IntegerText rule)
{
    qsizetype at = 0;
    // Under DigitsFirst " 7" stops at the space, finds no digit and gives nothing; under
    // ZeroWhenNone it reads as 7.
    if (rule == IntegerText::ZeroWhenNone) {
        while (at < text.size() && text.at(at).isSpace())
            ++at;
    }
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        negative = text.at(at++) == u'-';
    // Taken after the sign, so a lone "-" counts as having no digits.
    const qsizetype firstDigit = at;
    std::int64_t magnitude = 0;
    // Only ASCII digits count, and the first other character ends the number: "12ab" reads as 12.
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at) {
        // Saturates, so the running value never overflows however many digits follow.
        magnitude = std::min(magnitude * 10 + (text.at(at).unicode() - u'0'), int32Max + 1);
    }
    if (at == firstDigit && rule == IntegerText::DigitsFirst)
        return std::nullopt;
    return saturated(negative ? -magnitude : magnitude);
}

// Refuses instead of saturating: 5.0 gives 5, while 2.5, -1 and 2^53 give nothing.
std::optional<std::int64_t> countOfNumber(const QJsonValue &number)
{
    const QVariant stored = number.toVariant();
    if (stored.typeId() == QMetaType::LongLong) {
        const std::int64_t value = stored.toLongLong();
        return value >= 0 && value <= largestCount ? std::optional(value) : std::nullopt;
    }
    const double value = number.toDouble();
    // NaN fails both comparisons.
    if (!(value >= 0 && value <= double(largestCount)) || std::trunc(value) != value)
        return std::nullopt;
    return std::int64_t(value);
}

std::optional<std::int64_t> countOfText(const QString &text)
{
    // Without this test the loop would not run and an empty text would count as 0.
    if (text.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Saturates just past the largest, so leading zeros pass and no length overflows.
        value = std::min(value * 10 + (c.unicode() - u'0'), largestCount + 1);
    }
    return value <= largestCount ? std::optional(value) : std::nullopt;
}

QString decimalText(const QJsonValue &number)
{
    // A stored integer keeps every digit: 6227001234567890123 as a double would be rounded to a
    // multiple of 1024.
    const QVariant stored = number.toVariant();
    if (stored.typeId() == QMetaType::LongLong)
        return QString::number(stored.toLongLong());
    const double value = number.toDouble();
    // Whole numbers read as integers ("10", not "10.0" or "1e+01") as long as they are exact.
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        return QString::number(std::int64_t(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

std::optional<std::int32_t> integerOf(const QJsonValue &value, IntegerText rule)
{
    switch (value.type()) {
    // Undefined is an absent member. Null is a separate type and lands in the default, so it gives
    // nothing even under ZeroWhenNone.
    case QJsonValue::Undefined:
        return rule == IntegerText::ZeroWhenNone ? std::optional<std::int32_t>(0) : std::nullopt;
    case QJsonValue::Double:
        return integerPart(value);
    case QJsonValue::String:
        return leadingInteger(value.toString(), rule);
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> countOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return countOfNumber(value);
    case QJsonValue::String:
        return countOfText(value.toString());
    default:
        return std::nullopt;
    }
}

std::optional<QString> textOf(const QJsonValue &value)
{
    switch (value.type()) {
    // The result holds a null string, which callers can tell from the nullopt given for booleans,
    // objects and arrays.
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return QString();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return decimalText(value);
    default:
        return std::nullopt;
    }
}

} // namespace JsonScalars
