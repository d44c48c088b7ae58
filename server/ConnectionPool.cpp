#include "ConnectionPool.h"

ConnectionPool::ConnectionPool(Opener open, int size)
    : m_open(std::move(open))
    , m_size(size)
{ }

ConnectionPool::Lease ConnectionPool::borrow()
{
    for (;;) {
        std::unique_ptr<StoreConnection> connection;
        {
            std::unique_lock lock(m_mutex);
            m_returned.wait(lock, [this] { return !m_idle.empty() || m_count < m_size; });
            if (m_idle.empty()) {
                // The place is taken before the lock is released: with size 4 and count 3, the
                // next thread already sees 4 and waits instead of opening a fifth.
                ++m_count;
            } else {
                connection = std::move(m_idle.back());
                m_idle.pop_back();
            }
        }
        if (!connection) {
            try {
                return Lease(*this, m_open());
            } catch (...) {
                giveBack(nullptr);
                throw;
            }
        }
        if (connection->isUsable())
            return Lease(*this, std::move(connection));
        connection.reset();
        // Frees the broken connection's place; the loop then tries another idle one or opens anew.
        giveBack(nullptr);
    }
}

// A connection left in a transaction (its request failed half-way) or found broken is closed.
void ConnectionPool::giveBack(std::unique_ptr<StoreConnection> connection)
{
    if (connection && (connection->inTransaction() || !connection->isUsable()))
        connection.reset();
    {
        std::lock_guard lock(m_mutex);
        if (connection)
            m_idle.push_back(std::move(connection));
        else
            --m_count;
    }
    m_returned.notify_one();
}
