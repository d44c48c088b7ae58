#include "ServiceAnswers.h"

#include "LenientJson.h"

#include <QVariant>

#include <climits>
#include <cmath>

namespace ServiceOperations {

namespace {

std::optional<int> leadingInteger(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    const qsizetype firstDigit = i;
    long long value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        if (value <= INT_MAX)
            value = value * 10 + (text.at(i).unicode() - u'0');
    }
    if (i == firstDigit)
        return std::nullopt;
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

std::optional<int> statusOf(const QJsonValue &status)
{
    if (status.isDouble()) {
        const double number = std::trunc(status.toDouble());
        if (number >= static_cast<double>(INT_MAX))
            return INT_MAX;
        if (number <= static_cast<double>(INT_MIN))
            return INT_MIN;
        return static_cast<int>(number);
    }
    if (status.isString())
        return leadingInteger(status.toString());
    return std::nullopt;
}

std::optional<QJsonValue> jsonOf(const std::optional<QString> &decrypted)
{
    if (!decrypted)
        return std::nullopt;
    return LenientJson::parse(*decrypted);
}

std::optional<QJsonObject> objectOf(const std::optional<QString> &decrypted)
{
    const std::optional<QJsonValue> json = jsonOf(decrypted);
    if (!json || !json->isObject())
        return std::nullopt;
    return json->toObject();
}

std::optional<QJsonArray> arrayOf(const std::optional<QString> &decrypted)
{
    const std::optional<QJsonValue> json = jsonOf(decrypted);
    if (!json || !json->isArray())
        return std::nullopt;
    return json->toArray();
}

LoginResult loginResult(const std::optional<QString> &decrypted)
{
    const std::optional<QJsonObject> answer = objectOf(decrypted);
    if (!answer || statusOf(answer->value(u"status")) != 0)
        return {};
    // Member types are trusted as they come; a token that is not a text is kept in its text form.
    return { true, answer->value(u"token").toVariant().toString() };
}

bool isPlainSuccess(const std::optional<QString> &decrypted)
{
    return decrypted && *decrypted == u"0";
}

bool recordsAreEmpty(const std::optional<QString> &decrypted)
{
    return decrypted && decrypted->size() == 2;
}

bool hasMembers(const std::optional<QJsonValue> &answer)
{
    return answer && answer->isObject() && !answer->toObject().isEmpty();
}

int versionStatus(const std::optional<QString> &decrypted)
{
    const std::optional<QJsonObject> answer = objectOf(decrypted);
    if (!answer)
        return 0;
    return statusOf(answer->value(u"status")).value_or(0);
}

} // namespace ServiceOperations
