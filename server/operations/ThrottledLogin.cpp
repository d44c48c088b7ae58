#include "ThrottledLogin.h"

#include "AddressGroup.h"
#include "PasswordHasher.h"
#include "ServiceLimits.h"

#include <optional>

ThrottledLogin::ThrottledLogin(const Operations &operations, StoreBackend &store, double hashesPerSecond)
    : m_operations(operations)
    , m_store(store)
    // Half the workers may wait for a hash; the others keep serving everything else.
    , m_budget(hashesPerSecond, HashBudget::reserved, ServiceLimits::workerThreads / 2)
    , m_checking(LoginThrottle::freeFailuresPerAddress, ServiceLimits::workerThreads / 2)
{ }

namespace {

// Gives a turn back however the login ends.
class TurnHeld
{
public:
    TurnHeld(CheckingLogins &checking, QString group)
        : m_checking(checking)
        , m_group(std::move(group))
    { }
    ~TurnHeld() { m_checking.leave(m_group); }
    TurnHeld(const TurnHeld &) = delete;
    TurnHeld &operator=(const TurnHeld &) = delete;

private:
    CheckingLogins &m_checking;
    QString m_group;
};

} // namespace

Operations::Result ThrottledLogin::run(
    const Operations::Definition &login, const Operations::Parameters &parameters, const QString &client)
{
    // No stored password holds one, so it is refused alike for every number, unchecked and
    // uncounted: it can never be right.
    if (!PasswordHasher::isAcceptable(parameters.value(QStringLiteral("loginPwd"))))
        return Operations::refusedLogin(QStringLiteral("refused (NUL in password)"));
    const QString phone = parameters.value(QStringLiteral("opPhone"));
    const QString group = AddressGroup::of(client);
    // The store's connection is given back while waiting for a hash, so that waiting logins do
    // not hold every database session.
    const auto begin = [&] {
        const SessionPool::Lease connection = m_store.borrow();
        return LoginThrottle::begin(*connection, phone, group, LoginThrottle::now());
    };
    const auto abandon = [&](const LoginThrottle::Attempt &attempt) {
        const SessionPool::Lease connection = m_store.borrow();
        LoginThrottle::end(*connection, attempt, LoginThrottle::Outcome::Abandoned, LoginThrottle::now());
    };
    LoginThrottle::Attempt attempt = begin();
    if (!attempt.admitted())
        return Operations::refusedLogin(QStringLiteral("refused (throttled)"));
    std::optional<TurnHeld> turn;
    if (!attempt.known()) {
        const CheckingLogins::Turn taken = m_checking.enter(group, HashBudget::longestWait);
        if (taken == CheckingLogins::Turn::None) {
            abandon(attempt);
            return Operations::refusedLogin(QStringLiteral("refused (busy)"));
        }
        turn.emplace(m_checking, group);
        // The logins before this one may have failed meanwhile.
        if (taken == CheckingLogins::Turn::AfterWaiting) {
            abandon(attempt);
            attempt = begin();
            if (!attempt.admitted())
                return Operations::refusedLogin(QStringLiteral("refused (throttled)"));
        }
    }
    if (!m_budget.take(attempt.clean(), HashBudget::longestWait)) {
        abandon(attempt);
        return Operations::refusedLogin(QStringLiteral("refused (busy)"));
    }
    const SessionPool::Lease connection = m_store.borrow();
    Operations::Result result;
    try {
        result = m_operations.run(login, *connection, parameters);
    } catch (...) {
        LoginThrottle::end(*connection, attempt, LoginThrottle::Outcome::Abandoned, LoginThrottle::now());
        throw;
    }
    LoginThrottle::end(*connection, attempt,
        result.credentialsRefused ? LoginThrottle::Outcome::Refused : LoginThrottle::Outcome::Accepted,
        LoginThrottle::now());
    return result;
}

void ThrottledLogin::forgetOld()
{
    const SessionPool::Lease connection = m_store.borrow();
    LoginThrottle::forgetOld(*connection, LoginThrottle::now());
}
