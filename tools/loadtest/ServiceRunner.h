#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// brisa-service on a free loopback port with a fresh demo-seeded data folder, stopped with
// SIGTERM (killed if it hangs) when the object goes.
class ServiceRunner
{
public:
    ServiceRunner(const QString &binary, int pbkdf2Iterations);
    ~ServiceRunner();
    ServiceRunner(const ServiceRunner &) = delete;
    ServiceRunner &operator=(const ServiceRunner &) = delete;

    // False (with the reason in errorText()) when it does not come up in time.
    bool start();
    // True when it stopped by itself after SIGTERM.
    bool stop();

    QString endpoint() const { return m_endpoint; }
    int port() const { return m_port; }
    QString dataDir() const { return m_scratch.filePath(QStringLiteral("data")); }
    QString errorText() const { return m_error; }

    struct AdminResult
    {
        bool ok = false;
        QByteArray standardOutput;
        QByteArray standardError;
    };
    // An administration subcommand against the same data folder, bounded in time.
    AdminResult admin(const QStringList &arguments, const QByteArray &standardInput = {}) const;

private:
    QString m_binary;
    int m_pbkdf2Iterations;
    QTemporaryDir m_scratch;
    QProcess m_process;
    QString m_endpoint;
    int m_port = 0;
    QString m_error;
};
