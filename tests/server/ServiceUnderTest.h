#pragma once

#include "ServiceOperations.h"
#include "support/LoopbackClient.h"
#include "support/ServiceProcess.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The development service started at once, spoken to over plain HTTP the way any client
// would, without the client's connection layer.
class ServiceUnderTest : public ServiceProcess
{
public:
    // Demo seeding and a light work factor unless told otherwise.
    explicit ServiceUnderTest(const Options &options = defaultOptions());

    static Options defaultOptions();

    bool isReady() const { return isRunning() && !endpoint().isEmpty(); }

    HttpAnswer post(const QByteArray &body) const;
    HttpAnswer get(const QString &pathAndQuery) const;

    // The call sent as the client sends it; the decrypted return text (empty when the answer
    // has none), or absent when no HTTP answer came.
    std::optional<QString> call(const ServiceCall &call) const;
    QString login(const QString &phone, const QString &password) const; // the token, or empty
    // The first column of the first row of a query on the service's database, read-only; -1
    // when it cannot be read.
    std::int64_t queryNumber(const char *sql) const;
    // Runs one statement on the service's database while the service is stopped; false when it
    // cannot be run.
    bool execute(const char *sql) const;
};
