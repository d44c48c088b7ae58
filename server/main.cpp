#include "AddressGroup.h"
#include "AdminCommands.h"
#include "ClientSettings.h"
#include "CommandLine.h"
#include "DemoSeeder.h"
#include "HttpService.h"
#include "OpenBackend.h"
#include "ReleaseLogRules.h"
#include "ServiceLog.h"
#include "ServiceSettings.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <pthread.h>
#include <thread>

namespace {

constexpr int usageError = 2;

// Gives the code back, so a caller can print the message and leave in one return statement.
int fail(const QString &message, int code = 1)
{
    std::fprintf(stderr, "brisa-service: %s\n", qUtf8Printable(message));
    return code;
}

// A failure of the service itself, timed like the log lines around it.
int failServing(const QString &message)
{
    std::fprintf(
        stderr, "%s brisa-service: %s\n", ServiceLog::timeNow().constData(), qUtf8Printable(message));
    return 1;
}

struct ListenAddress
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 8080;
};

// HOST:PORT, or [v6-address]:PORT.
std::optional<ListenAddress> parseListen(const QString &text)
{
    // The last colon splits off the port, so [::1]:8080 gives host ::1 and port 8080, while :8080
    // has no host and is refused.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    ListenAddress address;
    address.host = text.left(colon);
    if (address.host.startsWith(u'[') && address.host.endsWith(u']'))
        address.host = address.host.mid(1, address.host.size() - 2);
    bool ok = false;
    address.port = text.mid(colon + 1).toInt(&ok);
    // The host is checked again because the text "[]:80" leaves it empty once the brackets are
    // removed. Port 0 is accepted.
    if (!ok || address.port < 0 || address.port > 65535 || address.host.isEmpty())
        return std::nullopt;
    return address;
}

std::optional<ServiceSettings> settingsFrom(const CommandLine &line, QString *error)
{
    ServiceSettings settings = ServiceSettings::fromClientSettings();
    const auto iterations
        = line.number(QStringLiteral("pbkdf2-iterations"), PasswordHasher::defaultIterations, 1, 100000000);
    const auto tokenDays
        = line.number(QStringLiteral("token-days"), TokenRepository::defaultValidityDays, 0, 36500);
    if (!iterations) {
        *error = QStringLiteral("--pbkdf2-iterations must be a whole number of at least 1");
        return std::nullopt;
    }
    if (!tokenDays) {
        *error = QStringLiteral("--token-days must be a whole number from 0 to 36500");
        return std::nullopt;
    }
    const WriteLimits::PerMinute defaults;
    const auto feedback
        = line.number(QStringLiteral("feedback-per-minute"), defaults.feedback, 1, 1000000000);
    const auto recommendations
        = line.number(QStringLiteral("recommendations-per-minute"), defaults.recommendations, 1, 1000000000);
    if (!feedback || !recommendations) {
        *error = QStringLiteral("--feedback-per-minute and --recommendations-per-minute must be whole numbers"
                                " from 1 to 1000000000");
        return std::nullopt;
    }
    settings.anonymousWrites = { *feedback, *recommendations };
    settings.pbkdf2Iterations = *iterations;
    settings.tokenDays = *tokenDays;
    if (line.has("trusted-proxy")) {
        const auto proxy = AddressGroup::canonical(line.value("trusted-proxy"));
        if (!proxy) {
            *error = QStringLiteral("--trusted-proxy needs an IP address");
            return std::nullopt;
        }
        settings.trustedProxy = *proxy;
    }
    return settings;
}

std::optional<StoreLocation> locationFrom(const CommandLine &line, QString *error)
{
    // The default 0 lies below the range a user may give, so it marks the option as not given.
    const auto connections = line.number(QStringLiteral("database-connections"), 0, 1, 1000);
    if (!connections) {
        *error = QStringLiteral("--database-connections must be a whole number from 1 to 1000");
        return std::nullopt;
    }
    return StoreLocation { line.value("data"), line.value("database"), *connections };
}

// Whether the demo agent is there depends on the store; say which it was.
void announceDemo(bool seeded, const QString &store)
{
    if (seeded)
        ServiceLog::announce(QStringLiteral("brisa-service: demo data seeded into %1").arg(store));
    else
        ServiceLog::announce(
            QStringLiteral("brisa-service: %1 already exists; used as it is, no demo data seeded")
                .arg(store));
}

int serve(const CommandLine &line, const StoreLocation &location, const ServiceSettings &settings)
{
    QString error;
    const auto address
        = parseListen(line.has("listen") ? line.value("listen") : QStringLiteral("127.0.0.1:8080"));
    if (!address)
        return fail(QStringLiteral("--listen needs HOST:PORT"), usageError);
    // Signals are taken by one thread with sigwait, so stopping the server happens outside a
    // signal handler; every thread started later inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Seeded in the transaction that creates the store, so a failure leaves no half-seeded store
    // to be taken as real data on the next start.
    StoreBackend::Filler seedDemo;
    if (line.demo) {
        seedDemo = [&settings](StoreSession &db) {
            try {
                DemoSeeder::seed(db, settings);
            } catch (const std::exception &error) {
                throw std::runtime_error(std::string("demo data not seeded: ") + error.what());
            }
        };
    }
    const auto store = openBackend(location, seedDemo);
    if (line.demo)
        announceDemo(store->isNew(), store->description());
    store->openAhead();

    HttpService service(settings, *store);
    if (line.has("tls-cert") && !service.useTls(line.value("tls-cert"), line.value("tls-key"), &error))
        return fail(QStringLiteral("cannot serve TLS: %1").arg(error));
    if (!service.bind(address->host, address->port))
        return failServing(QStringLiteral("cannot listen on %1:%2").arg(address->host).arg(address->port));

    std::atomic<bool> finished = false;
    std::atomic<int> stoppedBy = 0;
    std::thread signalWatcher([&] {
        const timespec poll { 0, 200'000'000 };
        while (!finished) {
            if (const int signal = sigtimedwait(&stopSignals, nullptr, &poll); signal > 0) {
                stoppedBy = signal;
                // A stop before the server loop has started would be lost.
                while (!service.isRunning() && !finished)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                service.stop();
                return;
            }
        }
    });
    ServiceLog::announce(QStringLiteral("brisa-service listening on %1").arg(service.endpointUrl()));
    const bool served = service.run();
    finished = true;
    signalWatcher.join();
    if (!served)
        return failServing(QStringLiteral("the server stopped with an error"));
    ServiceLog::announce(stoppedBy == 0
            ? QStringLiteral("brisa-service stopped")
            : QStringLiteral("brisa-service stopped (%1)").arg(stoppedBy == SIGTERM ? "SIGTERM" : "SIGINT"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Request bodies and their decoded text are megabytes each, on any of many worker threads:
    // from the heap, each thread's arena would keep the most it ever held. Mapped apart, they go
    // back to the system when freed, so memory follows the requests under way.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    installReleaseLogRules();
    ServiceLog::install();
    QCoreApplication application(argc, argv);
    QString error;
    const auto line = CommandLine::parse(application.arguments().mid(1), &error);
    if (!line)
        return fail(error + QStringLiteral(" (see --help)"), usageError);
    if (line->version) {
        std::fprintf(stdout, "brisa-service %s\n", qUtf8Printable(ClientSettings::appVersion()));
        return 0;
    }
    if (line->help) {
        const auto demo = DemoSeeder::demoLogin();
        std::fprintf(stdout, "%s", qUtf8Printable(CommandLine::helpText(demo.phone, demo.password)));
        return 0;
    }
    const auto settings = settingsFrom(*line, &error);
    if (!settings)
        return fail(error, usageError);
    const auto location = locationFrom(*line, &error);
    if (!location)
        return fail(error, usageError);
    try {
        if (line->command.isEmpty())
            return serve(*line, *location, *settings);
        const auto store = openBackend(*location);
        return AdminCommands::run(*line, *store, *settings);
    } catch (const std::exception &failure) {
        const QString message = QString::fromUtf8(failure.what());
        return line->command.isEmpty() ? failServing(message) : fail(message);
    }
}
