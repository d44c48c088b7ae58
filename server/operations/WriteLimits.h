#pragma once

#include "StoreSession.h"

#include <QString>

#include <chrono>
#include <cstdint>

// Bounds the writes anyone may make without logging in (feedback, recommendations), so that no
// client address, nor many of them together, grows the store at the speed of the wire. Writes are
// counted in the store per kind in one-minute windows, for each address group and for all
// addresses together, so that every instance on one database spends the same budget.
class WriteLimits
{
public:
    enum class Kind { Feedback, Recommendation };

    struct PerMinute
    {
        int feedback = 10; // an agent sends feedback now and then; an office shares an address
        int recommendations = 120; // typed one customer number at a time, by several agents
    };
    // All addresses together may write this many times what one address group may.
    static constexpr int groupsAtOnce = 20;
    static constexpr std::chrono::minutes window { 1 };

    explicit WriteLimits(PerMinute perGroup)
        : m_perGroup(perGroup)
    { }

    // Counts one write of `kind` from the address group (AddressGroup::of) when both its budget
    // and the one of all addresses allow it; false, with nothing counted, otherwise.
    bool admit(StoreSession &db, Kind kind, const QString &group, std::int64_t now) const;
    // Drops the windows that are over.
    static void forgetOld(StoreSession &db, std::int64_t now);

private:
    PerMinute m_perGroup;
};
