#pragma once

#include "StoreSession.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>

// Slows password guessing without ever locking an agent out. Failed logins are counted in the
// store, so every instance on one database counts them once, for three subjects: an agent from
// one address group, an address group across agents, and an agent across addresses. Past the
// free failures of the first two, each further failure opens a window (doubling up to a cap) in
// which logins of that subject are refused at once, without checking the password; after a
// window one attempt at a time is let through. Past the free failures across addresses, the
// agent's window holds back only address groups that have failed for that agent themselves: a
// guesser that moves on to a new address gets one guess there, while the agent, logging in from
// an address of its own, is never held back by what others tried. Which logins are "clean" (may
// use the hash budget's reserve) is decided here too: those from an address group the agent
// logged in from lately, and those where neither the agent nor the address failed lately.
class LoginThrottle
{
public:
    enum class Outcome { Accepted, Refused, Abandoned };

    static constexpr int freeFailuresPerAgent = 5; // an agent from one address group
    static constexpr int freeFailuresPerAddress = 20; // an address group across agents
    static constexpr int freeFailuresAcrossAddresses = 10; // an agent from all addresses
    static constexpr std::chrono::seconds firstWindow { 1 };
    static constexpr std::chrono::seconds longestWindow { 60 };
    // Failures this old no longer count.
    static constexpr std::chrono::minutes memory { 15 };
    // How long an attempt let through after a window holds its subjects, at most: longer than
    // any wait for a hash and the hash itself, and over if its instance dies meanwhile.
    static constexpr std::chrono::seconds attemptHold { 30 };

    // One login being decided.
    class Attempt
    {
    public:
        bool admitted() const { return m_admitted; }
        // From an address the agent logged in from lately, or with no recent failures of the
        // agent or the address.
        bool clean() const { return m_clean; }
        // The agent logged in from this address group lately.
        bool known() const { return m_known; }

    private:
        friend class LoginThrottle;
        QString m_phone;
        QString m_group;
        QStringList m_claimed;
        bool m_admitted = false;
        bool m_clean = false;
        bool m_known = false;
        bool m_knownLately = false; // logged in from there within the last day
        bool m_pairFailed = false;
    };

    // Times are milliseconds since the epoch (the store's clock for every instance).
    static std::int64_t now();

    // Whether this login may check its password; when admitted, end() must follow with what
    // came of it. `group` is the client's address group (AddressGroup::of).
    static Attempt begin(StoreSession &db, const QString &phone, const QString &group, std::int64_t now);
    static void end(StoreSession &db, const Attempt &attempt, Outcome outcome, std::int64_t now);
    // Drops what no longer counts.
    static void forgetOld(StoreSession &db, std::int64_t now);

    // The subjects' names in the store.
    static QString agentSubject(const QString &phone);
    static QString groupSubject(const QString &group);
    static QString pairSubject(const QString &phone, const QString &group);
};
