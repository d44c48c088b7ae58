#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Success tests and readers for the decrypted answers of the service's operations.
namespace ServiceOperations {

struct LoginResult
{
    bool accepted = false;
    // Null when the answer carries no token.
    QString token;

    // The token as the credential store keeps it: nothing when the answer carries none, so
    // that no empty token is stored in its place.
    std::optional<QString> storedToken() const
    {
        return token.isNull() ? std::nullopt : std::optional<QString>(token);
    }
};

// A status member read as an integer: a number's integer part (clamped to int), or a text's
// optional sign and leading decimal digits (JsonScalars::IntegerText::DigitsFirst). Nothing for
// a text without leading digits, an absent member or any other kind of value.
std::optional<int> statusOf(const QJsonValue &status);

// The decrypted text read as JSON; nothing when absent or not a JSON object or array.
std::optional<QJsonValue> jsonOf(const std::optional<QString> &decrypted);
std::optional<QJsonObject> objectOf(const std::optional<QString> &decrypted);
std::optional<QJsonArray> arrayOf(const std::optional<QString> &decrypted);

// Accepted only for an object whose status is present and reads as 0.
LoginResult loginResult(const std::optional<QString> &decrypted);
// mockUpSMS, saveSuggestInfo: the exact text "0".
bool isPlainSuccess(const std::optional<QString> &decrypted);
// queryRecommendRecords: an empty array written without white space, exactly 2 characters.
bool recordsAreEmpty(const std::optional<QString> &decrypted);
// queryUserInfo, queryBankInfo: an object with at least one member.
bool hasMembers(const std::optional<QJsonValue> &answer);
// queryVersionInfo: the status, or 0 when the answer is no object or its status does not read.
int versionStatus(const std::optional<QString> &decrypted);

} // namespace ServiceOperations
