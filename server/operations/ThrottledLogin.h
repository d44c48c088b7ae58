#pragma once

#include "CheckingLogins.h"
#include "HashBudget.h"
#include "LoginThrottle.h"
#include "Operations.h"
#include "StoreBackend.h"

#include <QString>

// A login as the service runs it: first the throttle (failures in the store, for every instance
// alike), then, from an address new to the agent, a turn among the address's logins being
// checked, then a hash from this instance's budget, then the password check, and the outcome
// back to the throttle. Refusals without a check answer at once, like a wrong password, and cost no hash.
class ThrottledLogin
{
public:
    ThrottledLogin(const Operations &operations, StoreBackend &store, double hashesPerSecond);

    // `client` is the client's address (ClientAddress::of).
    Operations::Result run(
        const Operations::Definition &login, const Operations::Parameters &parameters, const QString &client);
    void forgetOld();

private:
    const Operations &m_operations;
    StoreBackend &m_store;
    HashBudget m_budget;
    CheckingLogins m_checking;
};
