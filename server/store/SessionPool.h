#pragma once

#include "StoreSession.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// At most `size` connections to the store, lent to one request at a time, so no connection is
// ever used by two threads at once. A request that finds them all lent out waits for one; a
// connection is opened only when none is idle, and one that has broken is dropped, not lent.
class SessionPool
{
public:
    using Opener = std::function<std::unique_ptr<StoreSession>()>;

    SessionPool(Opener open, int size);

    class Lease
    {
    public:
        Lease(SessionPool &pool, std::unique_ptr<StoreSession> connection)
            : m_pool(pool)
            , m_connection(std::move(connection))
        { }
        ~Lease() { m_pool.giveBack(std::move(m_connection)); }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        StoreSession &operator*() const { return *m_connection; }

    private:
        SessionPool &m_pool;
        std::unique_ptr<StoreSession> m_connection;
    };

    // Throws when a connection had to be opened and could not be.
    Lease borrow();
    // Opens every connection not open yet, so that no request waits for one to be opened.
    void fill();
    int size() const { return m_size; }

private:
    void giveBack(std::unique_ptr<StoreSession> connection);

    Opener m_open;
    int m_size;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<StoreSession>> m_idle;
    int m_count = 0; // open connections, idle or lent
};
