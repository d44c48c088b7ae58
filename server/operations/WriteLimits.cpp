#include "WriteLimits.h"

bool WriteLimits::admit(Kind kind, const QString &group, std::chrono::steady_clock::time_point now)
{
    const std::int64_t limit = kind == Kind::Feedback ? m_perGroup.feedback : m_perGroup.recommendations;
    const std::lock_guard lock(m_mutex);
    Budgets &budgets = m_budgets.at(kind == Kind::Feedback ? 0 : 1);
    const auto over = [&](const Window &counted) { return now - counted.start >= window; };
    if (over(budgets.all)) {
        budgets.all = { now, 0 };
        budgets.groups.removeIf([&](const auto &entry) { return over(entry.value()); });
    }
    auto found = budgets.groups.find(group);
    if (found != budgets.groups.end() && over(*found))
        *found = { now, 0 };
    // A group over its own budget spends none of the shared one.
    if ((found != budgets.groups.end() && found->writes >= limit)
        || budgets.all.writes >= limit * groupsAtOnce)
        return false;
    if (found == budgets.groups.end())
        found = budgets.groups.insert(group, { now, 0 });
    ++found->writes;
    ++budgets.all.writes;
    return true;
}
