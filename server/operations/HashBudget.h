#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// How many password hashes this instance spends per second, at most: guesses from ever new
// addresses, each within its free failures, cannot take every core. A share of the rate is kept
// for clean logins (LoginThrottle::Attempt::clean), which may also use the rest, while the others
// have only the rest: a guesser waits behind its own guesses, not ahead of the agents. A login
// waits a little for its turn rather than being refused, and only when too many wait already, or
// the wait would be too long, is it turned away.
class HashBudget
{
public:
    using Clock = std::chrono::steady_clock;

    // Each share may spend two seconds of its rate at once.
    HashBudget(double hashesPerSecond, double reservedShare, int mostWaiting);

    // What half of the cores this process may run on can hash per second at the work factor:
    // timed once, on a small hash, at start.
    static double measuredRate(int iterations);

    // Spends one hash, waiting up to `wait` for it; `clean` may use the reserved share. False
    // when none came in time.
    bool take(bool clean, std::chrono::milliseconds wait);

    static constexpr double reserved = 0.5;
    static constexpr std::chrono::milliseconds longestWait { 5000 };

private:
    struct Bucket
    {
        double rate = 0;
        double capacity = 0;
        double tokens = 0;
    };

    void refill(Clock::time_point now);
    bool takeNow(bool clean);
    // How long until a hash is there for this login.
    double secondsToNext(bool clean) const;

    Bucket m_reserved;
    Bucket m_rest;
    const int m_mostWaiting;
    int m_waiting = 0;
    Clock::time_point m_refilled;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
