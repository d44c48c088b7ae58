#include "AnswerText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace AnswerText {

QString displayText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        // The JSON writer gives integers exactly and other numbers in their shortest form.
        const QByteArray written = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
        return QString::fromLatin1(written.mid(1, written.size() - 2));
    }
    return {};
}

QJsonValue withNullsAsEmptyTexts(const QJsonValue &value)
{
    if (value.isNull())
        return QString();
    if (value.isObject()) {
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
