#pragma once

#include "ConnectionPool.h"

#include <QString>

#include <functional>
#include <memory>

// Where the service keeps its state: an SQLite file in a data folder (the default, for one
// machine), or a PostgreSQL database that several instances share.
struct StoreLocation
{
    QString dataDir; // used when no database is named
    QString database; // a libpq connection string or postgresql:// URI
    int connections = 0; // the PostgreSQL pool; 0: the default
};

// The service's store: its schema, created and brought up to date when it is opened, and the
// connections the requests borrow. Both kinds hold the same tables under the same rules; the
// stores (AgentStore, TokenStore, ...) run the same statements on either.
class ServiceStore
{
public:
    // Runs on a store that has just been created, inside the transaction that created it, so a
    // store is either filled completely or left without its schema.
    using Filler = std::function<void(StoreConnection &)>;

    virtual ~ServiceStore() = default;
    ServiceStore(const ServiceStore &) = delete;
    ServiceStore &operator=(const ServiceStore &) = delete;

    // Throws DatabaseError (StoreUnavailable when its server cannot be reached).
    static std::unique_ptr<ServiceStore> open(const StoreLocation &location, const Filler &fillNew = {});

    // This open created the store (and ran the filler).
    bool isNew() const { return m_new; }
    // The file or the database, for messages; never a password.
    virtual QString description() const = 0;

    ConnectionPool::Lease borrow() { return m_pool.borrow(); }
    // Opens all the connections requests may use at once before the first arrives: a burst of
    // first requests would otherwise each wait for its own connection to open.
    void openAhead() { m_pool.fill(); }

protected:
    ServiceStore(ConnectionPool::Opener open, int connections)
        : m_pool(std::move(open), connections)
    { }
    void setNew(bool created) { m_new = created; }

private:
    ConnectionPool m_pool;
    bool m_new = false;
};
