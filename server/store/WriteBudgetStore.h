#pragma once

#include "StoreSession.h"

#include <QString>

#include <cstdint>

// Writes counted per subject in fixed windows, kept in the service's store so that every instance
// on one database spends the same budget. Times are milliseconds since the epoch.
class WriteBudgetStore
{
public:
    // Run by every store as it opens; the statement reads the same on SQLite and PostgreSQL.
    static const char *const tableSql;

    explicit WriteBudgetStore(StoreSession &connection)
        : m_connection(connection)
    { }

    // Counts one write of the subject in its window (a new one when the last began at or before
    // `windowOver`), unless `limit` writes are counted there already: false then, nothing changed.
    // Run inside StoreSession::write.
    bool spend(const QString &subject, std::int64_t now, std::int64_t windowOver, std::int64_t limit);
    // Whether `limit` writes of the subject are counted in a window that began after `windowOver`:
    // a read, so that writes refused anyway cost the store no transaction.
    bool isSpent(const QString &subject, std::int64_t windowOver, std::int64_t limit);
    // Drops the subjects whose window began at or before `windowOver`.
    void forgetOld(std::int64_t windowOver);

private:
    StoreSession &m_connection;
};
