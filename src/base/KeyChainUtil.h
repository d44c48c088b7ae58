#pragma once

#include <QString>

#include <optional>

// The few values that must survive restarts (phone number, password, login token, catalogue
// data version), each kept as one item of the platform's credential store, found by
// service = account = key text.
//
// Every call is synchronous and goes to the store; nothing is cached, since another process
// may change the store between calls. The store is reached from one dedicated thread, so a
// call blocks its caller without running the caller's events. All use of QtKeychain in the
// process must go through this class (QtKeychain queues its jobs on the thread that ran the
// first one). Needs a QCoreApplication; after it is destroyed the calls do nothing.
//
// When no credential store can be reached at all, the values live in memory for the running
// process only; they are never written to a file.
class KeyChainUtil
{
public:
    static constexpr const char *KEY_USER_PHONE = "KEY_USER_PHONE";
    static constexpr const char *KEY_USER_PWD = "KEY_USER_PWD";
    static constexpr const char *KEY_TOKEN = "KEY_TOKEN";
    static constexpr const char *KEY_DATA_VERSION = "KEY_DATA_VERSION";

    // Replaces any stored value; an absent value deletes the key.
    static void save(const QString &key, const std::optional<QString> &value);
    // The stored value, or nothing when it is absent, deleted or unreadable.
    static std::optional<QString> load(const QString &key);
    // Deleting an absent key is harmless.
    static void deleteValue(const QString &key);
};
