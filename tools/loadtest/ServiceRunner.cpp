#include "ServiceRunner.h"

#include <csignal>

namespace {

// Under load a service takes longer to finish what it holds.
constexpr int stopTimeoutMs = 10000;

} // namespace

ServiceRunner::ServiceRunner(
    const QString &binary, int pbkdf2Iterations, int instances, const QString &database)
    : m_database(database)
{
    ServiceInstance::Options options;
    options.program = binary;
    options.pbkdf2Iterations = pbkdf2Iterations;
    options.database = database;
    options.dataDir = m_scratch.filePath(QStringLiteral("data"));
    // The load is many agents' recommendations from one address, by design.
    options.extraArguments = { QStringLiteral("--recommendations-per-minute"), QStringLiteral("1000000000") };
    for (int i = 0; i < instances; ++i)
        m_instances.push_back(std::make_unique<ServiceInstance>(options));
}

ServiceRunner::~ServiceRunner()
{
    stop();
}

QString ServiceRunner::storeText() const
{
    return m_database.isEmpty() ? QStringLiteral("a fresh SQLite data folder")
                                : QStringLiteral("a fresh PostgreSQL database");
}

// One after the other: the first creates the store and seeds it, the others find it in place.
bool ServiceRunner::start()
{
    for (const std::unique_ptr<ServiceInstance> &instance : m_instances) {
        if (!instance->start() || instance->port() <= 0) {
            m_error = instance->errorText();
            stop();
            return false;
        }
    }
    return true;
}

bool ServiceRunner::stop()
{
    bool clean = true;
    for (const std::unique_ptr<ServiceInstance> &instance : m_instances) {
        if (instance->isRunning())
            clean = instance->stopWith(SIGTERM, stopTimeoutMs) == 0 && clean;
    }
    return clean;
}

ServiceRunner::AdminResult ServiceRunner::admin(
    const QStringList &arguments, const QByteArray &standardInput) const
{
    const ::AdminResult run = m_instances.front()->admin(arguments, standardInput);
    return { run.exitCode == 0, run.standardOutput, run.standardError };
}
