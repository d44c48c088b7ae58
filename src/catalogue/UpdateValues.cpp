/*
 * Converts loosely typed JSON values into the 32-bit integers and texts that the columns hold.
 * integerValue and textValue choose by JSON type and return nullopt for types they refuse. Numbers
 * outside the 32-bit range are pinned to its nearest end instead of wrapping.
 */
#include "UpdateValues.h"

#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Held in 64 bits so that int32Max + 1 below does not overflow.
constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();

std::int32_t saturated(std::int64_t value)
{
    return std::int32_t(std::clamp(value, int32Min, int32Max));
}

std::int32_t integerPart(double value)
{
    // NaN would pass through clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // Truncates toward zero and clamps before converting: -2.9 gives -2, and 3000000000.5 gives
    // 2147483647.
    return std::int32_t(std::clamp(std::trunc(value), double(int32Min), double(int32Max)));
}

QString decimalText(const QJsonValue &number)
{
    // An integer stored as 64 bits is printed from that form, since a double would lose digits
    // above 2^53.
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

namespace UpdateValues {

// " -12abc" gives -12; "abc" and "- 5" give 0, because digits must follow the sign directly.
std::int32_t leadingInteger(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
        negative = text.at(at) == u'-';
        ++at;
    }
    std::int64_t magnitude = 0;
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at) {
        magnitude = magnitude * 10 + (text.at(at).unicode() - u'0');
        // The cap is 2147483648, one above int32Max, so that "-2147483648" keeps its exact value;
        // without the minus sign it saturates to 2147483647.
        if (magnitude > int32Max + 1)
            magnitude = int32Max + 1; // saturate; keeps the running value from overflowing
    }
    return saturated(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> integerValue(const QJsonValue &value)
{
    switch (value.type()) {
    // An absent key counts as 0, whereas an explicit null reaches the default branch and is
    // refused.
    case QJsonValue::Undefined:
        return 0;
    case QJsonValue::Double: {
        const QVariant stored = value.toVariant();
        if (stored.typeId() == QMetaType::LongLong)
            return saturated(stored.toLongLong());
        return integerPart(value.toDouble());
    }
    case QJsonValue::String:
        return leadingInteger(value.toString());
    default:
        return std::nullopt;
    }
}

std::optional<QString> textValue(const QJsonValue &value)
{
    switch (value.type()) {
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

} // namespace UpdateValues
