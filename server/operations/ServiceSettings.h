#pragma once

#include "PasswordHasher.h"
#include "TokenRepository.h"
#include "WriteLimits.h"

#include <QByteArray>
#include <QString>

// What the operations need to know besides the request: the secrets and numbers shared with
// the client, and the service's own policies.
struct ServiceSettings
{
    QByteArray payloadKey;
    QByteArray payloadIV;
    QString smsServiceNumber;
    int tokenDays = TokenRepository::defaultValidityDays;
    int pbkdf2Iterations = PasswordHasher::defaultIterations;
    // The reverse proxy whose X-Forwarded-For names the client (canonical address); empty: none.
    QString trustedProxy;
    // Writes without a login allowed per address group and minute.
    WriteLimits::PerMinute anonymousWrites;

    // The shared values as the client was built with them.
    static ServiceSettings fromClientSettings();
};
