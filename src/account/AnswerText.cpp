/*
 * Turns JSON values from the service's answers into text for display or logging and clears nulls
 * out of nested answers. The functions keep no state and leave their argument as it was.
 */
#include "AnswerText.h"

#include "JsonScalars.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace AnswerText {

QString displayText(const QJsonValue &value)
{
    return JsonScalars::textOf(value).value_or(QString());
}

QJsonValue withNullsAsEmptyTexts(const QJsonValue &value)
{
    if (value.isNull())
        return QString();
    if (value.isObject()) {
        // This is a copy, detached on the first write, so the caller's object keeps its nulls. For
        // example {"a":null,"b":[null,1]} comes back as {"a":"","b":["",1]}.
        QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member)
            *member = withNullsAsEmptyTexts(member.value());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto element = array.begin(); element != array.end(); ++element)
            *element = withNullsAsEmptyTexts(*element);
        return array;
    }
    return value;
}

QString logText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace AnswerText
