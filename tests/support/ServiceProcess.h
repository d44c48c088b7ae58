#pragma once

#include "ServiceInstance.h"

#include <functional>

class QObject;

// The development service (ServiceInstance) as the client's tests use it: stopping it first
// drops the client's idle keep-alive connections, which the service would otherwise wait for.
class ServiceProcess : public ServiceInstance
{
public:
    struct Options : ServiceInstance::Options
    {
        // Needs the application object.
        bool dropIdleConnectionsOnStop = true;
    };

    ServiceProcess();
    explicit ServiceProcess(const Options &options);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess &) = delete;
    ServiceProcess &operator=(const ServiceProcess &) = delete;

    // Drops the client's idle connections to it, then stops it as ServiceInstance::stop does.
    void stop();

    // The instance that BRISA_SERVICE_TEST_MAIN started for this process.
    static ServiceProcess *running();

    // Starts a service, points the client at it through the endpoint variable (before anything
    // has read the client settings), then runs the Qt Test object. beforeApplication runs
    // before the application object exists (e.g. to choose the software renderer).
    static int runTests(int argc, char **argv, const std::function<QObject *()> &makeTest,
        const std::function<void()> &beforeApplication = {});

private:
    bool m_dropIdleConnectionsOnStop;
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
