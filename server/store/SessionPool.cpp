#include "SessionPool.h"

SessionPool::SessionPool(Opener open, int size)
    : m_open(std::move(open))
    , m_size(size)
{ }

SessionPool::Lease SessionPool::borrow()
{
    for (;;) {
        std::unique_ptr<StoreSession> connection;
        {
            std::unique_lock lock(m_mutex);
            m_returned.wait(lock, [this] { return !m_idle.empty() || m_count < m_size; });
            if (m_idle.empty()) {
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
        giveBack(nullptr);
    }
}

void SessionPool::fill()
{
    int missing = 0;
    {
        std::lock_guard lock(m_mutex);
        missing = m_size - m_count;
        m_count += missing;
    }
    std::vector<std::unique_ptr<StoreSession>> opened;
    try {
        while (int(opened.size()) < missing)
            opened.push_back(m_open());
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_count -= missing - int(opened.size());
        for (auto &connection : opened)
            m_idle.push_back(std::move(connection));
        throw;
    }
    {
        std::lock_guard lock(m_mutex);
        for (auto &connection : opened)
            m_idle.push_back(std::move(connection));
    }
    m_returned.notify_all();
}

// A connection left in a transaction (its request failed half-way) or found broken is closed.
void SessionPool::giveBack(std::unique_ptr<StoreSession> connection)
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
