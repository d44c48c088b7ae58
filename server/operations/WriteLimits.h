#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>

// Bounds the writes anyone may make without logging in (feedback, recommendations), so that no
// client address, nor many of them together, grows the store at the speed of the wire. Writes are
// counted per kind in one-minute windows, for each address group and for all addresses together,
// by each instance on its own: counted in the store, every recommendation's transaction would
// update the same row, which on a shared database serialises them all.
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
    // and the one of all addresses allow it; false, with nothing counted, otherwise. `now` is
    // any steady clock's time.
    bool admit(Kind kind, const QString &group, std::chrono::steady_clock::time_point now);

private:
    struct Window
    {
        std::chrono::steady_clock::time_point start;
        std::int64_t writes = 0;
    };
    struct Budgets
    {
        Window all;
        // Only groups that wrote within the last two windows: at most two windows' writes of all.
        QHash<QString, Window> groups;
    };

    PerMinute m_perGroup;
    std::mutex m_mutex;
    std::array<Budgets, 2> m_budgets;
};
