#include "support/ServiceProcess.h"

#include "ClientSettings.h"
#include "SoapConnection.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

ServiceProcess *&runningInstance()
{
    // Handed out by reference so that runTests() can set it; null before and after the test run.
    static ServiceProcess *instance = nullptr;
    return instance;
}

} // namespace

ServiceProcess::ServiceProcess()
    : ServiceProcess(Options {})
{ }

ServiceProcess::ServiceProcess(const Options &options)
    : ServiceInstance(options)
    , m_dropIdleConnectionsOnStop(options.dropIdleConnectionsOnStop)
{ }

ServiceProcess::~ServiceProcess()
{
    // Runs before the members go, so the scratch folder with its log and data is still there while
    // the service shuts down.
    stop();
}

void ServiceProcess::stop()
{
    // The service waits for open keep-alive connections before it exits; drop the client's.
    if (isRunning() && m_dropIdleConnectionsOnStop && QCoreApplication::instance()) {
        SoapConnection::networkAccess().clearConnectionCache();
        QCoreApplication::processEvents();
    }
    ServiceInstance::stop();
}

ServiceProcess *ServiceProcess::running()
{
    return runningInstance();
}

int ServiceProcess::runTests(int argc, char **argv, const std::function<QObject *()> &makeTest,
    const std::function<void()> &beforeApplication)
{
    if (beforeApplication)
        beforeApplication();
    QGuiApplication app(argc, argv);
    // Declared after app and so destroyed before it, while stop() can still use the application to
    // drop connections.
    ServiceProcess service;
    if (!service.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(service.errorText()));
        return 1;
    }
    // Read once per process by the client settings, so it must be in place before any test runs.
    qputenv(ClientSettings::endpointOverrideVariable, service.endpoint().toUtf8());
    runningInstance() = &service;
    int result = 0;
    {
        // The inner scope destroys the test object while running() still points to the service.
        std::unique_ptr<QObject> test(makeTest());
        result = QTest::qExec(test.get(), argc, argv);
    }
    runningInstance() = nullptr;
    return result;
}
