/*
 * Judges decrypted answers, either by comparing the raw text or by parsing it. The parsing readers
 * build on jsonOf, so an absent text, unreadable JSON and the wrong top-level kind all end as
 * nullopt. Status members go through statusOf.
 */
#include "ServiceAnswers.h"

#include "JsonScalars.h"
#include "LenientJson.h"

#include <QVariant>

namespace ServiceOperations {

std::optional<int> statusOf(const QJsonValue &status)
{
    return JsonScalars::integerOf(status, JsonScalars::IntegerText::DigitsFirst);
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

// An absent token becomes an invalid QVariant and then a null string, which is what storedToken()
// tests for.
LoginResult loginResult(const std::optional<QString> &decrypted)
{
    const std::optional<QJsonObject> answer = objectOf(decrypted);
    // An empty optional compares unequal to 0, so a missing or unreadable status is refused just
    // like a non-zero one.
    if (!answer || statusOf(answer->value(u"status")) != 0)
        return {};
    // Member types are trusted as they come; a token that is not a text is kept in its text form.
    return { true, answer->value(u"token").toVariant().toString() };
}

bool isPlainSuccess(const std::optional<QString> &decrypted)
{
    // Nothing is trimmed or parsed: "0 " and "00" both fail.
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

// Unlike loginResult, this folds an unreadable answer into 0, so callers cannot tell it from a
// real status of 0.
int versionStatus(const std::optional<QString> &decrypted)
{
    const std::optional<QJsonObject> answer = objectOf(decrypted);
    if (!answer)
        return 0;
    return statusOf(answer->value(u"status")).value_or(0);
}

} // namespace ServiceOperations
