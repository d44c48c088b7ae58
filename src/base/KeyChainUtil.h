#pragma once

#include <QAnyStringView>
#include <QString>

#include <optional>

class CredentialBackend;

// The few values that must survive restarts (phone number, password, login token, catalogue
// data version), each kept as one item of the platform's credential store, found by
// service = account = key text (SecretServiceCredentials).
//
// Loads go to the store; nothing is cached, since another process may change the store between
// calls. Saves and deletes return at once and reach the store in order shortly after (a load
// of a key being written returns the value written); the application's end waits for them.
// Needs a QCoreApplication; after it is destroyed the calls do nothing.
class KeyChainUtil
{
public:
    static constexpr const char *KEY_USER_PHONE = "KEY_USER_PHONE";
    static constexpr const char *KEY_USER_PWD = "KEY_USER_PWD";
    static constexpr const char *KEY_TOKEN = "KEY_TOKEN";
    static constexpr const char *KEY_DATA_VERSION = "KEY_DATA_VERSION";

    // Replaces any stored value; an absent value deletes the key.
    static void save(QAnyStringView key, const std::optional<QString> &value);
    // The stored value, or nothing when it is absent, deleted or unreadable.
    static std::optional<QString> load(QAnyStringView key);
    // Deleting an absent key is harmless.
    static void deleteValue(QAnyStringView key);
    // Whether saved values are still there at the next start: false once the platform's store
    // has been found unreachable and values live in this run's memory only.
    static bool keepsValuesAcrossRuns();

    // Puts another store in the platform's place, or, with nullptr, the platform's store back.
    // For tests that are not about the platform's store; the backend must outlive its use.
    static void setBackend(CredentialBackend *backend);

    // Waits until the saves and deletes made so far have reached the platform's store (bounded):
    // before another process reads it.
    static void waitForWrites();
};
