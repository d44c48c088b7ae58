#pragma once

#include "StoreSession.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Failed logins per subject (an agent, an address group, or the two together), and the address
// groups each agent logged in from, kept in the service's store so that every instance on one
// database counts the same failures. Times are milliseconds since the epoch, so that instances
// on different machines agree.
class LoginFailureStore
{
public:
    struct Record
    {
        std::int64_t failures = 0;
        std::int64_t blockedUntil = 0;
    };

    // Run by every store as it opens, new or made before the tables existed; the statements read
    // the same on SQLite and PostgreSQL.
    static const char *const tableSql;
    // How long an agent's address stays known after its last login there.
    static constexpr std::int64_t knownFor = std::int64_t { 30 } * 24 * 60 * 60 * 1000;

    explicit LoginFailureStore(StoreSession &connection)
        : m_connection(connection)
    { }

    struct Reading
    {
        QHash<QString, Record> records; // every subject asked for, absent ones zero
        std::int64_t lastLogin = 0; // of the first subject; 0 for never
    };
    // The records of three subjects and when the first last logged in, in one round trip;
    // failures last added before `since` do not count.
    Reading read(const std::array<QString, 3> &subjects, std::int64_t since);

    // The statements below change the store: run them inside StoreSession::write.
    // Adds one failure (restarting the count when the last one was before `since`); gives the count.
    std::int64_t addFailure(const QString &subject, std::int64_t now, std::int64_t since);
    // Holds the subject until `until`, unless it is held longer already.
    void holdUntil(const QString &subject, std::int64_t until);
    // Sets the hold, shorter or longer.
    void setHold(const QString &subject, std::int64_t until);
    // Takes the subject for one attempt until `until` if nobody holds it at `now`: false when held.
    bool claim(const QString &subject, std::int64_t now, std::int64_t until);
    void forget(const QString &subject);
    void rememberLogin(const QString &subject, std::int64_t now);
    // Drops subjects whose last failure was before `since` and that nobody holds at `now`, and
    // logins older than knownFor.
    void forgetOld(std::int64_t since, std::int64_t now);

private:
    StoreSession &m_connection;
};
