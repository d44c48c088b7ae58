#pragma once

#include "KeyChainUtil.h"
#include "MemoryCredentials.h"

#include <QString>

#include <optional>

// The credential keys as the screens read them.
namespace StoredCredentials {

inline std::optional<QString> load(const char *key)
{
    return KeyChainUtil::load(key);
}

inline void set(const char *key, const std::optional<QString> &value)
{
    KeyChainUtil::save(key, value);
}

// The login keys: phone number, password and token.
inline void clear()
{
    for (const char *key :
        { KeyChainUtil::KEY_USER_PHONE, KeyChainUtil::KEY_USER_PWD, KeyChainUtil::KEY_TOKEN })
        KeyChainUtil::deleteValue(key);
}

// The login keys and the catalogue data version.
inline void clearAll()
{
    clear();
    KeyChainUtil::deleteValue(KeyChainUtil::KEY_DATA_VERSION);
}

inline void logIn(
    const QString &phone, const QString &password, const QString &token = QStringLiteral("token"))
{
    set(KeyChainUtil::KEY_USER_PHONE, phone);
    set(KeyChainUtil::KEY_USER_PWD, password);
    set(KeyChainUtil::KEY_TOKEN, token);
}

} // namespace StoredCredentials

// While it lives, every credential of the process is kept in its memory instead of the
// platform's store: for tests that are about the screens, not the store, so they can run
// alongside each other and alongside the store's own tests. Make one before the first call to
// the store (a member of the test object) and keep it until the last.
class MemoryCredentialStore
{
public:
    MemoryCredentialStore() { KeyChainUtil::setBackend(&m_memory); }
    ~MemoryCredentialStore() { KeyChainUtil::setBackend(nullptr); }
    MemoryCredentialStore(const MemoryCredentialStore &) = delete;
    MemoryCredentialStore &operator=(const MemoryCredentialStore &) = delete;

    // Stands for a machine where no credential store can be reached: the values still last
    // for this run, but the store says they will not survive it.
    void setKeepsValuesAcrossRuns(bool keeps) { m_memory.keeps = keeps; }

private:
    struct Memory : MemoryCredentials
    {
        bool keeps = true;
        bool keepsValuesAcrossRuns() const override { return keeps; }
    };
    Memory m_memory;
};
