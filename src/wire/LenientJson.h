#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

// The one JSON reader of the client: malformed UTF-8 inside strings and unpaired surrogate
// escapes become U+FFFD instead of failing. Text that is not a JSON object or array gives
// no value.
class LenientJson
{
public:
    static std::optional<QJsonValue> parse(const QByteArray &utf8);
    static std::optional<QJsonValue> parse(const QString &text);
};
