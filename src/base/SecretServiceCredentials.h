#pragma once

#include "CredentialBackend.h"

// The platform's credential store through QtKeychain (the Secret Service on Linux), each value
// one item found by service = account = key text, kept as its UTF-8 text.
//
// The store is reached from one dedicated thread, so a call blocks its caller without running
// the caller's events. Saves and deletes do not block: they are written in order on a thread of
// their own, a load of a key being written returns the value written, and the application's end
// waits for them (bounded). Loads of other keys ask the store, so other processes' changes show. All use of
// QtKeychain in the process must go through this class (QtKeychain queues its jobs on the thread that ran the
// first one). Needs a QCoreApplication; after it is destroyed the calls do nothing.
//
// When no credential store can be reached at all, the values live in memory for the running
// process only; they are never written to a file.
class SecretServiceCredentials : public CredentialBackend
{
public:
    void save(const QString &key, const std::optional<QString> &value) override;
    std::optional<QString> load(const QString &key) override;
    // False once a call has found no credential store to reach.
    bool keepsValuesAcrossRuns() const override;

    // Waits until every save and delete made so far has reached the store (bounded).
    static void waitForWrites();
};
