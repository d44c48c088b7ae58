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

bool LoginThrottle::begin(const QString &phone, const QString &address, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    const QString pair = agentKey(phone, address);
    if (!admits(m_byAgent, pair, freeFailuresPerAgent, now)
        || !admits(m_byAddress, address, freeFailuresPerAddress, now))
        return false;
    makeRoom(now);
    ++m_byAgent[pair].checking;
    ++m_byAddress[address].checking;
    return true;
}

void LoginThrottle::end(const QString &phone, const QString &address, Outcome outcome, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    const bool failed = outcome == Outcome::Refused;
    finish(m_byAgent, agentKey(phone, address), freeFailuresPerAgent, failed, now);
    finish(m_byAddress, address, freeFailuresPerAddress, failed, now);
    // The address keeps its count: one good account must not buy guesses at others.
    if (outcome == Outcome::Accepted)
        m_byAgent.remove(agentKey(phone, address));
}

void LoginThrottle::forgetOld(Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    for (Table *table : { &m_byAgent, &m_byAddress }) {
        table->removeIf(
            [&](const Table::iterator &it) { return it->checking == 0 && now - it->last > memory; });
    }
}

// Once the free failures are used up, one attempt at a time is let through, so that a crowd of
// clients gets no more guesses than one; before that, concurrent logins (an office behind one
// address) are not held back.
bool LoginThrottle::admits(const Table &table, const QString &key, int freeFailures, Clock::time_point now)
{
    const auto found = table.constFind(key);
    if (found == table.cend())
        return true;
    const int counted = now - found->last > memory ? 0 : found->count;
    return now >= found->blockedUntil && (counted < freeFailures || found->checking == 0);
}

void LoginThrottle::finish(
    Table &table, const QString &key, int freeFailures, bool failed, Clock::time_point now)
{
    Failures &failures = table[key];
    failures.checking = std::max(0, failures.checking - 1);
    if (!failed)
        return;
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
        table->removeIf(
            [&](const Table::iterator &it) { return it->checking == 0 && now - it->last > memory; });
        if (table->size() >= largestTable)
            table->removeIf(
                [&](const Table::iterator &it) { return it->checking == 0 && now >= it->blockedUntil; });
    }
}
