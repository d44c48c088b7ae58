#pragma once

#include "SessionPool.h"

#include <QString>

#include <functional>
#include <memory>

// The service's store: its schema, created and brought up to date when it is opened, and the
// connections the requests borrow. Both kinds hold the same tables under the same rules; the
// stores (AgentRepository, TokenRepository, ...) run the same statements on either.
class StoreBackend
{
public:
    // Runs on a store that has just been created, inside the transaction that created it, so a
    // store is either filled completely or left without its schema.
    using Filler = std::function<void(StoreSession &)>;

    virtual ~StoreBackend() = default;
    StoreBackend(const StoreBackend &) = delete;
    StoreBackend &operator=(const StoreBackend &) = delete;

    // This open created the store (and ran the filler).
    bool isNew() const { return m_new; }
    // The file or the database, for messages; never a password.
    virtual QString description() const = 0;

    SessionPool::Lease borrow() { return m_pool.borrow(); }
    // Opens all the connections requests may use at once before the first arrives: a burst of
    // first requests would otherwise each wait for its own connection to open.
    void openAhead() { m_pool.fill(); }

protected:
    StoreBackend(SessionPool::Opener open, int connections)
        : m_pool(std::move(open), connections)
    { }
    void setNew(bool created) { m_new = created; }

private:
    SessionPool m_pool;
    bool m_new = false;
};
