#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Looks into the PostgreSQL database a connection string names, as the tests look into the
// SQLite file: each call on a connection of its own.
namespace PostgresProbe {

// The scratch cluster scripts/with-test-env starts (BRISA_TEST_POSTGRESQL); qFatal without it.
QString sharedCluster();
// The first column of the first row of a query, or -1 when it cannot be read.
std::int64_t queryNumber(const QString &database, const char *sql);
// Runs statements; false when they fail.
bool execute(const QString &database, const char *sql);
// Every value of every row of every table, byte strings as their bytes.
QByteArray everyRow(const QString &database);

} // namespace PostgresProbe
