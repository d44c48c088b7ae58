#pragma once

#include "ServiceInstance.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// brisa-service instances (ServiceInstance) on free loopback ports sharing one fresh store (a
// data folder, or a PostgreSQL database), seeded with the demo data; stopped with SIGTERM (killed
// if one hangs) when the object goes.
class ServiceRunner
{
public:
    // `database`: a PostgreSQL connection string; empty: a fresh data folder.
    ServiceRunner(
        const QString &binary, int pbkdf2Iterations, int instances = 1, const QString &database = {});
    ~ServiceRunner();
    ServiceRunner(const ServiceRunner &) = delete;
    ServiceRunner &operator=(const ServiceRunner &) = delete;

    // False (with the reason in errorText()) when one does not come up in time.
    bool start();
    // True when every instance stopped by itself after SIGTERM.
    bool stop();

    int instances() const { return int(m_instances.size()); }
    QString endpoint(int instance = 0) const { return m_instances[std::size_t(instance)]->endpoint(); }
    int port(int instance = 0) const { return m_instances[std::size_t(instance)]->port(); }
    QString errorText() const { return m_error; }
    // What the store is, for the report.
    QString storeText() const;

    struct AdminResult
    {
        bool ok = false;
        QByteArray standardOutput;
        QByteArray standardError;
    };
    // An administration subcommand against the same store, bounded in time.
    AdminResult admin(const QStringList &arguments, const QByteArray &standardInput = {}) const;

private:
    QString m_database;
    QTemporaryDir m_scratch;
    std::vector<std::unique_ptr<ServiceInstance>> m_instances;
    QString m_error;
};
