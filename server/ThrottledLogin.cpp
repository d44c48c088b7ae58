#include "ThrottledLogin.h"

#include "AddressGroup.h"
#include "PasswordHasher.h"
#include "ServiceLimits.h"

ThrottledLogin::ThrottledLogin(const Operations &operations, ServiceStore &store, double hashesPerSecond)
    : m_operations(operations)
    , m_store(store)
    // Half the workers may wait for a hash; the others keep serving everything else.
    , m_budget(hashesPerSecond, HashBudget::reserved, ServiceLimits::workerThreads / 2)
{ }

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
    const LoginThrottle::Attempt attempt = [&] {
        const ConnectionPool::Lease connection = m_store.borrow();
        return LoginThrottle::begin(*connection, phone, group, LoginThrottle::now());
    }();
    if (!attempt.admitted())
        return Operations::refusedLogin(QStringLiteral("refused (throttled)"));
    if (!m_budget.take(attempt.clean(), HashBudget::longestWait)) {
        const ConnectionPool::Lease connection = m_store.borrow();
        LoginThrottle::end(*connection, attempt, LoginThrottle::Outcome::Abandoned, LoginThrottle::now());
        return Operations::refusedLogin(QStringLiteral("refused (busy)"));
    }
    const ConnectionPool::Lease connection = m_store.borrow();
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
    const ConnectionPool::Lease connection = m_store.borrow();
    LoginThrottle::forgetOld(*connection, LoginThrottle::now());
}
