#pragma once

#include "StoreSession.h"

#include <QString>

// Login tokens: 256 random bits handed out as Base64url text; the database keeps only their
// SHA-256 digest and expiry, so a copy of the file yields no usable token.
class TokenRepository
{
public:
    static constexpr int defaultValidityDays = 30;
    // Sessions an agent may have at once; a new login ends the oldest beyond these.
    static constexpr int livePerAgent = 10;

    TokenRepository(StoreSession &connection, int validityDays)
        : m_connection(connection)
        , m_validityDays(validityDays)
    { }

    QString issue(const QString &phone);
    // True only for an unexpired token issued to this phone.
    bool isValid(const QString &phone, const QString &token);
    void revokeAll(const QString &phone);
    // Deletes every expired token, of all agents; gives how many.
    static std::int64_t purgeExpired(StoreSession &connection);

private:
    static QByteArray digest(const QString &token);

    StoreSession &m_connection;
    int m_validityDays;
};
