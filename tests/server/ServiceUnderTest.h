#pragma once

#include "LoopbackClient.h"
#include "ScratchDatabase.h"
#include "ServiceOperations.h"
#include "support/ServiceProcess.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>

// Which store the service under test keeps its data in: BRISA_TEST_STORE names it, "sqlite" (the
// default) or "postgresql". ctest runs the service's tests once with each.
class StoreUnderTest
{
public:
    static bool isPostgres();

protected:
    // On PostgreSQL, a scratch database of the service's own unless the options name one.
    ServiceProcess::Options withStore(ServiceProcess::Options options);

    std::unique_ptr<ScratchDatabase> m_scratch;
    QString m_database;
};

// One store for several services of a test, one after the other or side by side: a data folder,
// or a scratch database on PostgreSQL.
class SharedStore
{
public:
    SharedStore();
    // The options with this store in place of a fresh one.
    ServiceProcess::Options apply(ServiceProcess::Options options) const;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ScratchDatabase> m_database;
};

// The development service started at once, spoken to over plain HTTP the way any client
// would, without the client's connection layer.
class ServiceUnderTest : private StoreUnderTest, public ServiceProcess
{
public:
    // Demo seeding and a light work factor unless told otherwise.
    explicit ServiceUnderTest(const Options &options = defaultOptions());

    static Options defaultOptions();
    using StoreUnderTest::isPostgres;

    bool isReady() const { return isRunning() && !endpoint().isEmpty(); }

    HttpAnswer post(const QByteArray &body) const;
    HttpAnswer get(const QString &pathAndQuery) const;

    // The call sent as the client sends it; the decrypted return text (empty when the answer
    // has none), or absent when no HTTP answer came.
    std::optional<QString> call(const ServiceCall &call) const;
    QString login(const QString &phone, const QString &password) const; // the token, or empty
    // A login on a connection of its own from a chosen loopback address, with more header lines
    // (each ending in CRLF) if given; whether it was accepted.
    bool loginFrom(const QByteArray &source, const QString &phone, const QString &password,
        const QByteArray &headers = {}) const;
    // The call sent on a connection of its own from a chosen loopback address; as call().
    std::optional<QString> callFrom(const QByteArray &source, const ServiceCall &call) const;
    // The first column of the first row of a query on the service's store, read-only; -1
    // when it cannot be read.
    std::int64_t queryNumber(const char *sql) const;
    // Runs one statement on the service's store while the service is stopped; false when it
    // cannot be run.
    bool execute(const char *sql) const;
    // Everything the store holds as bytes: the SQLite files, or every value of every row.
    QByteArray storedBytes() const;
};
