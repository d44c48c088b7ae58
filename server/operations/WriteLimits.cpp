#include "WriteLimits.h"

#include "WriteBudgetStore.h"

namespace {

constexpr std::int64_t windowMs = std::chrono::milliseconds(WriteLimits::window).count();

// Thrown to take back the group's write when all addresses together are over their budget.
struct OverTotal
{
};

} // namespace

bool WriteLimits::admit(StoreSession &db, Kind kind, const QString &group, std::int64_t now) const
{
    const QString name
        = kind == Kind::Feedback ? QStringLiteral("feedback") : QStringLiteral("recommendation");
    const std::int64_t limit = kind == Kind::Feedback ? m_perGroup.feedback : m_perGroup.recommendations;
    const QString groupSubject = name + QStringLiteral(" from ") + group;
    const QString allSubject = name + QStringLiteral(" in all");
    // Under a flood most writes are refused: they are told so from a read.
    if (WriteBudgetStore budgets(db); budgets.isSpent(groupSubject, now - windowMs, limit)
        || budgets.isSpent(allSubject, now - windowMs, limit * groupsAtOnce))
        return false;
    bool admitted = false;
    try {
        db.write([&](StoreSession &w) {
            WriteBudgetStore budgets(w);
            if (!budgets.spend(groupSubject, now, now - windowMs, limit))
                return;
            // The group's budget first, so that a group over its own cannot spend the shared one.
            if (!budgets.spend(allSubject, now, now - windowMs, limit * groupsAtOnce))
                throw OverTotal {};
            admitted = true;
        });
    } catch (const OverTotal &) {
        return false;
    }
    return admitted;
}

void WriteLimits::forgetOld(StoreSession &db, std::int64_t now)
{
    db.write([&](StoreSession &w) { WriteBudgetStore(w).forgetOld(now - windowMs); });
}
