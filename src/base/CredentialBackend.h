#pragma once

#include <QString>

#include <optional>

// Where KeyChainUtil keeps its values: the platform's credential store in the client, the
// process's memory where no store can be reached or where a test puts one in its place.
class CredentialBackend
{
public:
    virtual ~CredentialBackend() = default;

    // Replaces any stored value; an absent value deletes the key.
    virtual void save(const QString &key, const std::optional<QString> &value) = 0;
    // The stored value, or nothing when it is absent, deleted or unreadable.
    virtual std::optional<QString> load(const QString &key) = 0;
    // Deleting an absent key is harmless.
    void deleteValue(const QString &key) { save(key, std::nullopt); }
    // Whether saved values are still there at the next start. A store put in the platform's
    // place stands for one that keeps them.
    virtual bool keepsValuesAcrossRuns() const { return true; }
};
