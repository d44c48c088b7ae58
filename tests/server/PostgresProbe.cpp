/*
 * Reads and changes a PostgreSQL database through libpq on behalf of the tests. Each query
 * function opens a connection with connect and lets the Connection handle close it on return, so
 * no session state passes from one call to the next. Results have no such owner and are cleared by
 * hand.
 */
#include "PostgresProbe.h"

#include <libpq-fe.h>

#include <memory>

namespace {

struct ConnectionDeleter
{
    void operator()(PGconn *connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionDeleter>;

Connection connect(const QString &connectionString)
{
    // The handle takes the connection before its status is checked, because even a failed
    // PQconnectdb leaves an object that PQfinish must free.
    Connection connection(PQconnectdb(connectionString.toUtf8().constData()));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        return nullptr;
    return connection;
}

bool run(PGconn *connection, const char *sql)
{
    PGresult *result = PQexec(connection, sql);
    // Read before PQclear frees the result. With several statements in sql, this is the status of
    // the last one run.
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

} // namespace

QString PostgresProbe::sharedCluster()
{
    QString cluster = qEnvironmentVariable("BRISA_TEST_POSTGRESQL");
    if (cluster.isEmpty())
        qFatal("BRISA_TEST_POSTGRESQL is not set: run the tests through scripts/with-test-env");
    return cluster;
}

std::int64_t PostgresProbe::queryNumber(const QString &database, const char *sql)
{
    const Connection connection = connect(database);
    if (!connection)
        return -1;
    PGresult *result = PQexec(connection.get(), sql);
    std::int64_t number = -1;
    // PQgetvalue gives an empty string for an SQL null, which would convert to 0, so a null is
    // caught here and leaves -1.
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0 && !PQgetisnull(result, 0, 0))
        number = QByteArray(PQgetvalue(result, 0, 0)).toLongLong();
    PQclear(result);
    return number;
}

bool PostgresProbe::execute(const QString &database, const char *sql)
{
    const Connection connection = connect(database);
    return connection && run(connection.get(), sql);
}

QByteArray PostgresProbe::everyRow(const QString &database)
{
    constexpr Oid byteString = 17;
    const Connection connection = connect(database);
    if (!connection)
        return {};
    PGresult *tables = PQexec(connection.get(),
        "SELECT quote_ident(table_name) FROM information_schema.tables WHERE table_schema = 'public'");
    QByteArray rows;
    for (int t = 0; PQresultStatus(tables) == PGRES_TUPLES_OK && t < PQntuples(tables); ++t) {
        PGresult *result = PQexec(connection.get(), "SELECT * FROM " + QByteArray(PQgetvalue(tables, t, 0)));
        for (int r = 0; PQresultStatus(result) == PGRES_TUPLES_OK && r < PQntuples(result); ++r) {
            for (int c = 0; c < PQnfields(result); ++c) {
                const auto *value = reinterpret_cast<const unsigned char *>(PQgetvalue(result, r, c));
                // Byte strings as their bytes, so that a secret kept as bytes would show too.
                std::size_t length = 0;
                // A byte string arrives as text, for example \x6162 for the two bytes "ab", with
                // length then 2. The explicit length keeps zero bytes inside the value.
                unsigned char *bytes
                    = PQftype(result, c) == byteString ? PQunescapeBytea(value, &length) : nullptr;
                rows += bytes ? QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length))
                              : QByteArray(reinterpret_cast<const char *>(value));
                rows += '\n';
                PQfreemem(bytes);
            }
        }
        PQclear(result);
    }
    PQclear(tables);
    return rows;
}
