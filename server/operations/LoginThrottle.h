#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <mutex>

// Slows password guessing without ever locking an agent out. Failed logins are counted per
// agent and client address, and per client address across agents. Past a number of free
// failures each further one opens a window, doubling up to a cap, in which logins from that
// address (for that agent) are refused at once, without checking the password; after a window
// one attempt at a time is let through. Another address is never held back by this one's
// guesses, and every window ends.
class LoginThrottle
{
public:
    using Clock = std::chrono::steady_clock;
    enum class Outcome { Accepted, Refused, Abandoned };

    static constexpr int freeFailuresPerAgent = 5;
    static constexpr int freeFailuresPerAddress = 20;
    static constexpr std::chrono::seconds firstWindow { 1 };
    static constexpr std::chrono::seconds longestWindow { 60 };
    // Failures this old no longer count.
    static constexpr std::chrono::minutes memory { 15 };

    // False while this login has to wait; true lets it check the password, and then end()
    // must follow with what came of it.
    bool begin(const QString &phone, const QString &address, Clock::time_point now = Clock::now());
    void end(
        const QString &phone, const QString &address, Outcome outcome, Clock::time_point now = Clock::now());
    // Drops what no longer counts.
    void forgetOld(Clock::time_point now = Clock::now());

private:
    struct Failures
    {
        int count = 0;
        int checking = 0; // attempts let through and not ended yet
        Clock::time_point last;
        Clock::time_point blockedUntil;
    };
    using Table = QHash<QString, Failures>;

    static bool admits(const Table &table, const QString &key, int freeFailures, Clock::time_point now);
    static void finish(
        Table &table, const QString &key, int freeFailures, bool failed, Clock::time_point now);
    void makeRoom(Clock::time_point now);

    std::mutex m_mutex;
    Table m_byAgent; // key: address, newline, phone
    Table m_byAddress;
};
