#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What an administration subcommand left behind.
struct AdminResult
{
    int exitCode = -1; // -1: it crashed or hung
    QByteArray standardOutput;
    QByteArray standardError;
};

// The real development service (brisa-service) on a free loopback port, with a fresh data
// folder seeded with the demo data and a light password work factor. Stopping it and starting
// it again keeps its data and its port, so a caller can take the service away and bring it back.
// Should the caller die first, the service goes with it.
class ServiceInstance
{
public:
    struct Options
    {
        int pbkdf2Iterations = 1000; // light, so that hashing does not slow the callers; 0: the service's own
        int tokenDays = -1; // below 0: the service's own default
        bool demo = true; // seed the demo agent and catalogue
        QStringList extraArguments; // after all the others
        QString dataDir; // empty: a fresh folder of its own
        QString database; // a PostgreSQL connection string to use instead of the data folder
        QString program; // the service binary to run; empty: the one of this build
    };

    ServiceInstance();
    explicit ServiceInstance(const Options &options);
    ~ServiceInstance();
    ServiceInstance(const ServiceInstance &) = delete;
    ServiceInstance &operator=(const ServiceInstance &) = delete;

    // Starts the service and waits until it listens; on the same port as before once it has
    // run. False (with the reason in errorText()) when it does not come up in time.
    bool start();
    // Sends SIGTERM and waits; kills it if it does not stop.
    void stop();
    // Sends the signal and waits up to timeoutMs; the exit code, or -1 when the service crashed
    // or did not stop in time (it is killed then).
    int stopWith(int signal, int timeoutMs = 5000);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    QString endpoint() const { return m_endpoint; }
    int port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    QString dataDir() const
    {
        return m_options.dataDir.isEmpty() ? m_scratch.filePath(QStringLiteral("data")) : m_options.dataDir;
    }
    QString errorText() const { return m_error; }
    // What the service printed while it started, up to and with its ready line.
    QByteArray startOutput() const { return m_startOutput; }
    // What the service wrote to its log so far.
    QByteArray log() const;

    // --database and its connection string, or --data and the folder.
    QStringList storeArguments() const;
    // An administration subcommand against this service's store; its standard output,
    // or a null array when it failed.
    QByteArray runSubcommand(const QStringList &arguments, const QByteArray &standardInput = {}) const;
    // The same, with its exit code and both outputs. agent-set registers with the service's work
    // factor unless the arguments name one.
    AdminResult admin(const QStringList &arguments, const QByteArray &standardInput = {}) const;
    // The recommendations stored for an agent, one line each, as the service lists them.
    QStringList recommendations(const QString &phone) const;

    // The demo agent's credentials, from the service's demo data.
    static QString demoPhone();
    static QString demoPassword();
    static QString binary();
    // The binary this instance runs.
    QString program() const;

private:
    QStringList startArguments() const;

    Options m_options;
    QTemporaryDir m_scratch;
    QProcess m_process;
    QString m_endpoint;
    int m_port = 0;
    QString m_error;
    QByteArray m_startOutput;
};
