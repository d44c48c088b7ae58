#include "LoginThrottle.h"

#include <algorithm>

namespace {

// Keeps memory bounded however many numbers and addresses are tried.
constexpr qsizetype largestTable = 100000;

QString agentKey(const QString &phone, const QString &address)
{
    return address + u'\n' + phone;
}

} // namespace

bool LoginThrottle::allows(const QString &phone, const QString &address, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    return !blocks(m_byAgent, agentKey(phone, address), now) && !blocks(m_byAddress, address, now);
}

void LoginThrottle::record(const QString &phone, const QString &address, bool accepted, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    if (accepted) {
        // The address keeps its count: one good account must not buy guesses at others.
        m_byAgent.remove(agentKey(phone, address));
        return;
    }
    makeRoom(now);
    fail(m_byAgent, agentKey(phone, address), freeFailuresPerAgent, now);
    fail(m_byAddress, address, freeFailuresPerAddress, now);
}

void LoginThrottle::forgetOld(Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    for (Table *table : { &m_byAgent, &m_byAddress })
        table->removeIf([&](const Table::iterator &it) { return now - it->last > memory; });
}

bool LoginThrottle::blocks(const Table &table, const QString &key, Clock::time_point now)
{
    const auto found = table.constFind(key);
    return found != table.cend() && now < found->blockedUntil;
}

void LoginThrottle::fail(Table &table, const QString &key, int freeFailures, Clock::time_point now)
{
    Failures &failures = table[key];
    if (now - failures.last > memory)
        failures.count = 0;
    ++failures.count;
    failures.last = now;
    const int beyond = failures.count - freeFailures;
    if (beyond < 0)
        return;
    const auto window = firstWindow * (qint64(1) << std::min(beyond, 16));
    failures.blockedUntil = now + std::min<Clock::duration>(window, longestWindow);
}

void LoginThrottle::makeRoom(Clock::time_point now)
{
    for (Table *table : { &m_byAgent, &m_byAddress }) {
        if (table->size() < largestTable)
            continue;
        table->removeIf([&](const Table::iterator &it) { return now - it->last > memory; });
        if (table->size() >= largestTable)
            table->removeIf([&](const Table::iterator &it) { return now >= it->blockedUntil; });
    }
}
