#pragma once

#include "service/ServiceOperations.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

struct HttpAnswer
{
    int status = 0; // 0: no answer at all
    QByteArray body;
    QByteArray contentType;
};

struct AdminResult
{
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// The real brisa-service binary on a free loopback port, in its own temporary data folder,
// stopped with SIGTERM when the object goes.
class ServiceUnderTest
{
public:
    // Extra arguments come after --listen/--data; demo seeding and a light work factor by default.
    explicit ServiceUnderTest(
        const QStringList &extraArguments = { "--demo", "--pbkdf2-iterations", "1000" });
    ~ServiceUnderTest();
    ServiceUnderTest(const ServiceUnderTest &) = delete;
    ServiceUnderTest &operator=(const ServiceUnderTest &) = delete;

    bool isReady() const { return !m_endpoint.isEmpty(); }
    QString endpoint() const { return m_endpoint; }
    QString dataDir() const { return m_scratch.filePath("data"); }
    // What the service wrote to stderr so far.
    QByteArray log() const;

    HttpAnswer post(const QByteArray &body) const;
    HttpAnswer get(const QString &pathAndQuery) const;

    // The call sent as the client sends it; the decrypted return text (empty when the answer
    // has none), or absent when no HTTP answer came.
    std::optional<QString> call(const ServiceCall &call) const;
    QString login(const QString &phone, const QString &password) const; // the token, or empty

    // Sends the signal and waits; the exit code, or -1 when the service crashed or hung.
    int stop(int signal);

    // An administration subcommand against this instance's data folder.
    AdminResult admin(const QStringList &arguments, const QByteArray &standardInput = {}) const;

    static QString binary();
    static QString demoPhone() { return QStringLiteral("13800138000"); }
    static QString demoPassword() { return QStringLiteral("brisa2026"); }

private:
    QTemporaryDir m_scratch;
    QProcess m_process;
    QString m_endpoint;
    int m_port = 0;
};
