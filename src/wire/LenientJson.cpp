/*
 * Repairs the input with JsonSanitizer and then parses it strictly with QJsonDocument; both
 * overloads share one helper, so bytes and text fail alike.
 */
#include "LenientJson.h"

#include "JsonSanitizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

std::optional<QJsonValue> parseRepaired(const QByteArray &repaired)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(repaired, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // An empty {} or [] is still a value, so callers that need members must test for them.
    if (document.isObject())
        return QJsonValue(document.object());
    if (document.isArray())
        return QJsonValue(document.array());
    return std::nullopt;
}

} // namespace

std::optional<QJsonValue> LenientJson::parse(const QByteArray &utf8)
{
    return parseRepaired(JsonSanitizer::repairedUtf8(utf8));
}

std::optional<QJsonValue> LenientJson::parse(const QString &text)
{
    return parseRepaired(JsonSanitizer::repairedUtf8(text));
}
