#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QObject;

// What an administration subcommand left behind.
struct AdminResult
{
    int exitCode = -1; // -1: it crashed or hung
    QByteArray standardOutput;
    QByteArray standardError;
};

// The real development service (brisa-service) on a free loopback port, with a fresh data
// folder seeded with the demo data and a light password work factor. Stopping it and starting
// it again keeps its data and its port, so a test can take the service away and bring it back.
class ServiceProcess
{
public:
    struct Options
    {
        int pbkdf2Iterations = 1000; // light, so that hashing does not slow the tests; 0: the service's own
        int tokenDays = -1; // below 0: the service's own default
        bool demo = true; // seed the demo agent and catalogue
        QStringList extraArguments; // after all the others
        QString dataDir; // empty: a fresh folder of its own
        QString database; // a PostgreSQL connection string to use instead of the data folder
        QString program; // the service binary to run; empty: the one of this build
        // Before stopping, drop the client's idle keep-alive connections, which the service
        // would otherwise wait for. Needs the application object.
        bool dropIdleConnectionsOnStop = true;
    };

    ServiceProcess();
    explicit ServiceProcess(const Options &options);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;

    // Starts the service and waits until it listens; on the same port as before once it has
    // run. False (with the reason in errorText()) when it does not come up in time.
    bool start();
    // Drops the client's idle connections to it, sends SIGTERM and waits; kills it if it does
    // not stop.
    void stop();
    // Sends the signal and waits up to timeoutMs, without touching the client's connections; the
    // exit code, or -1 when the service crashed or did not stop in time (it is killed then).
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

    // The instance that BRISA_SERVICE_TEST_MAIN started for this process.
    static ServiceProcess *running();

    // Starts a service, points the client at it through the endpoint variable (before anything
    // has read the client settings), then runs the Qt Test object. beforeApplication runs
    // before the application object exists (e.g. to choose the software renderer).
    static int runTests(int argc, char **argv, const std::function<QObject *()> &makeTest,
        const std::function<void()> &beforeApplication = {});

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

// main() for a Qt Test class that talks to the real service through the client settings.
#define BRISA_SERVICE_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        return ServiceProcess::runTests(argc, argv, [] { return new (TestClass); });                         \
    }

// The same, with a hook that runs before the application object is created.
#define BRISA_SERVICE_TEST_MAIN_BEFORE(TestClass, beforeApplication)                                         \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        return ServiceProcess::runTests(                                                                     \
            argc, argv, [] { return new (TestClass); }, (beforeApplication));                                \
    }
