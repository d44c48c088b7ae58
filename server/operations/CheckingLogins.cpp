#include "CheckingLogins.h"

CheckingLogins::CheckingLogins(int mostAtOnce, int mostWaiting)
    : m_mostAtOnce(mostAtOnce)
    , m_mostWaiting(mostWaiting)
{ }

CheckingLogins::Turn CheckingLogins::enter(const QString &group, std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    if (m_checking.value(group) < m_mostAtOnce) {
        ++m_checking[group];
        return Turn::AtOnce;
    }
    if (m_waiting >= m_mostWaiting)
        return Turn::None;
    ++m_waiting;
    const bool turn = m_left.wait_for(lock, wait, [&] { return m_checking.value(group) < m_mostAtOnce; });
    --m_waiting;
    if (!turn)
        return Turn::None;
    ++m_checking[group];
    return Turn::AfterWaiting;
}

void CheckingLogins::leave(const QString &group)
{
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_checking.find(group);
        if (found != m_checking.end() && --found.value() <= 0)
            m_checking.erase(found);
    }
    m_left.notify_all();
}
