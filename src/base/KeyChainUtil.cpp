#include "KeyChainUtil.h"

#include "SecretServiceCredentials.h"

#include <atomic>

namespace {

// Not owned here; atomic so that a swap and a call on another thread do not race on the pointer.
std::atomic<CredentialBackend *> replacement { nullptr };

CredentialBackend &backend()
{
    if (CredentialBackend *chosen = replacement.load())
        return *chosen;
    static SecretServiceCredentials platformStore;
    return platformStore;
}

} // namespace

void KeyChainUtil::save(QAnyStringView key, const std::optional<QString> &value)
{
    backend().save(key.toString(), value);
}

std::optional<QString> KeyChainUtil::load(QAnyStringView key)
{
    return backend().load(key.toString());
}

void KeyChainUtil::deleteValue(QAnyStringView key)
{
    backend().deleteValue(key.toString());
}

bool KeyChainUtil::keepsValuesAcrossRuns()
{
    return backend().keepsValuesAcrossRuns();
}

void KeyChainUtil::waitForWrites()
{
    SecretServiceCredentials::waitForWrites();
}

void KeyChainUtil::setBackend(CredentialBackend *backend)
{
    replacement.store(backend);
}
