#include "LoginThrottle.h"

#include "LoginFailureStore.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr std::int64_t milliseconds(std::chrono::milliseconds duration)
{
    return duration.count();
}

// Another attempt took the subject first.
struct Taken
{
};

struct Rule
{
    QString subject;
    int freeFailures;
};

std::int64_t window(std::int64_t beyondFree)
{
    const auto doubled
        = LoginThrottle::firstWindow * (std::int64_t(1) << std::min<std::int64_t>(beyondFree, 16));
    return milliseconds(std::min<std::chrono::milliseconds>(doubled, LoginThrottle::longestWindow));
}

} // namespace

std::int64_t LoginThrottle::now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString LoginThrottle::agentSubject(const QString &phone)
{
    return QStringLiteral("agent ") + phone;
}

QString LoginThrottle::groupSubject(const QString &group)
{
    return QStringLiteral("group ") + group;
}

QString LoginThrottle::pairSubject(const QString &phone, const QString &group)
{
    return QStringLiteral("pair ") + group + u' ' + phone;
}

LoginThrottle::Attempt LoginThrottle::begin(
    StoreSession &db, const QString &phone, const QString &group, std::int64_t now)
{
    const QString pair = pairSubject(phone, group);
    const QString address = groupSubject(group);
    const QString agent = agentSubject(phone);
    const LoginFailureStore::Reading reading
        = LoginFailureStore(db).read({ pair, address, agent }, now - milliseconds(memory));
    const auto &records = reading.records;
    const std::int64_t lastLogin = reading.lastLogin;
    Attempt attempt;
    attempt.m_phone = phone;
    attempt.m_group = group;
    attempt.m_knownLately = lastLogin >= now - milliseconds(std::chrono::hours(24));
    attempt.m_known = lastLogin >= now - LoginFailureStore::knownFor;
    attempt.m_clean
        = attempt.m_known || (records.value(agent).failures == 0 && records.value(address).failures == 0);

    // Within the free failures, concurrent logins (an office behind one address) are not held
    // back; beyond them, one attempt at a time once the window is over.
    QStringList toClaim;
    const auto allows = [&](const QString &subject, int freeFailures) {
        const LoginFailureStore::Record record = records.value(subject);
        if (record.failures < freeFailures)
            return true;
        if (now < record.blockedUntil)
            return false;
        toClaim.append(subject);
        return true;
    };
    if (!allows(pair, freeFailuresPerAgent) || !allows(address, freeFailuresPerAddress))
        return attempt;
    attempt.m_pairFailed = records.value(pair).failures > 0;
    if (attempt.m_pairFailed && !allows(agent, freeFailuresAcrossAddresses))
        return attempt;
    if (!toClaim.isEmpty()) {
        try {
            db.write([&](StoreSession &writer) {
                LoginFailureStore failures(writer);
                for (const QString &subject : std::as_const(toClaim)) {
                    if (!failures.claim(subject, now, now + milliseconds(attemptHold)))
                        throw Taken {};
                }
            });
        } catch (const Taken &) {
            return attempt;
        }
    }
    attempt.m_claimed = toClaim;
    attempt.m_admitted = true;
    return attempt;
}

void LoginThrottle::end(StoreSession &db, const Attempt &attempt, Outcome outcome, std::int64_t now)
{
    if (!attempt.m_admitted)
        return;
    const QString pair = pairSubject(attempt.m_phone, attempt.m_group);
    const std::vector<Rule> rules { { pair, freeFailuresPerAgent },
        { groupSubject(attempt.m_group), freeFailuresPerAddress },
        { agentSubject(attempt.m_phone), freeFailuresAcrossAddresses } };
    // Remembered once a day at most, so that most logins write nothing here.
    if (outcome == Outcome::Accepted && attempt.m_knownLately && attempt.m_claimed.isEmpty()
        && !attempt.m_pairFailed)
        return;
    if (outcome == Outcome::Abandoned && attempt.m_claimed.isEmpty())
        return;
    db.write([&](StoreSession &writer) {
        LoginFailureStore failures(writer);
        for (const Rule &rule : rules) {
            const bool claimed = attempt.m_claimed.contains(rule.subject);
            if (outcome != Outcome::Refused) {
                if (claimed)
                    failures.setHold(rule.subject, now);
                continue;
            }
            const std::int64_t count = failures.addFailure(rule.subject, now, now - milliseconds(memory));
            const std::int64_t beyond = count - rule.freeFailures;
            if (beyond >= 0 && claimed)
                failures.setHold(rule.subject, now + window(beyond));
            else if (beyond >= 0)
                failures.holdUntil(rule.subject, now + window(beyond));
            else if (claimed)
                failures.setHold(rule.subject, now);
        }
        // The address and the agent keep their counts: one good account must not buy guesses at
        // others, nor one good address guesses from elsewhere.
        if (outcome == Outcome::Accepted) {
            failures.forget(pair);
            failures.rememberLogin(pair, now);
        }
    });
}

void LoginThrottle::forgetOld(StoreSession &db, std::int64_t now)
{
    db.write(
        [&](StoreSession &writer) { LoginFailureStore(writer).forgetOld(now - milliseconds(memory), now); });
}
