// brisa-loadtest: concurrent agents against a fresh development service on loopback, then a
// check that the service kept and counted every accepted recommendation exactly once.
#include "LatencySummary.h"
#include "LoadClient.h"
#include "LoadOptions.h"
#include "ScratchDatabase.h"
#include "ServiceRunner.h"
#include "StorageCheck.h"
#include "WireClient.h"

#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cstdio>
#include <memory>
#include <thread>

namespace {

// Exit status for arguments that cannot be parsed, distinct from the 1 that a failed run returns.
constexpr int usageError = 2;
// Agent i gets this number plus i, so phones do not repeat within a run. The value does not fit in
// 32 bits.
constexpr qint64 firstAgentPhone = 13900000000;
// Not in any catalogue: the service stores such a recommendation as failed.
const QString unknownBusiness = QStringLiteral("LOADTEST_NO_SUCH_BUSINESS");

// Flushes after each line so that progress appears at once even when stdout is a pipe or a file,
// where it would otherwise be buffered.
void say(const QString &text)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(text));
    std::fflush(stdout);
}

// Hands the code back so that main can print the reason and leave in one return statement.
int fail(const QString &text, int code = 1)
{
    std::fprintf(stderr, "brisa-loadtest: %s\n", qUtf8Printable(text));
    return code;
}

// Year and month in local time, six digits, as both ends of the statistics range are given.
QString currentMonth()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMM"));
}

QList<Agent> makeAgents(int count)
{
    QList<Agent> agents;
    for (int i = 0; i < count; ++i) {
        // Padded to sixteen hex digits, so every password has the same length: a value of 255
        // gives "load-00000000000000ff".
        const quint64 secret = QRandomGenerator::system()->generate64();
        agents.append({ QString::number(firstAgentPhone + i),
            QStringLiteral("load-%1").arg(secret, 16, 16, QLatin1Char('0')) });
    }
    return agents;
}

// Registers the agents one after the other and stops at the first that fails. An empty string
// means all are registered; otherwise it is the message for main to print. The password travels in
// the second argument of admin(), apart from the command-line options.
QString registerAgents(const ServiceRunner &service, const QList<Agent> &agents, int pbkdf2Iterations)
{
    for (const Agent &agent : agents) {
        const auto result
            = service.admin({ QStringLiteral("agent-set"), QStringLiteral("--phone"), agent.phone,
                                QStringLiteral("--pbkdf2-iterations"), QString::number(pbkdf2Iterations) },
                agent.password.toUtf8() + '\n');
        if (!result.ok)
            return QStringLiteral("agent %1 not registered: %2")
                .arg(agent.phone, QString::fromUtf8(result.standardError).trimmed());
    }
    return {};
}

// The businesses a recommendation can name, read from the service the way the client reads them.
QStringList businessCodes(WireClient &client)
{
    // An answer that holds no array leaves entries empty. The result is then an empty list, which
    // main treats as a reason to stop.
    const auto entries
        = ServiceOperations::arrayOf(client.call(ServiceOperations::queryBusiInfo()).decrypted);
    QStringList codes;
    if (!entries)
        return codes;
    for (const QJsonValue entry : *entries) {
        const QJsonObject object = entry.toObject();
        const QString code = object.value(QLatin1String("busiCode")).toString();
        static const QRegularExpression usable(QStringLiteral("^[A-Za-z0-9_]+$"));
        // toInteger() gives 0 for a missing or non-numeric isLeaf, so such entries drop out along
        // with the inner nodes. A code with any character other than ASCII letters, digits and
        // underscore is left out too.
        if (object.value(QLatin1String("isLeaf")).toInteger() == 1 && usable.match(code).hasMatch())
            codes.append(code);
    }
    return codes;
}

// Recommendation n goes to agent n mod clients; every customer number is new, so every SMS text
// is unique and can be found again in storage. Mostly ordinary businesses, some family
// networks, a few unknown businesses that the service stores as failed.
QList<AgentWork> planWork(const LoadOptions &options, const QList<Agent> &agents, const QStringList &codes)
{
    QList<AgentWork> work;
    // The remainder of the division goes to the first clients, one login each, so the shares add
    // up to the total. With 10 logins and 4 clients they are 3, 3, 2 and 2. work[i] belongs to
    // agents[i], and checkStorage relies on that pairing.
    for (int i = 0; i < options.clients; ++i)
        work.append(
            { agents[i], options.logins / options.clients + (i < options.logins % options.clients), {} });
    for (int n = 0; n < options.recommendations; ++n) {
        // Nine padded digits after the prefix make an eleven-digit number: n = 42 gives
        // 15000000042. Distinct n give distinct numbers as long as n stays below a billion.
        const QString customer = QStringLiteral("15%1").arg(n, 9, 10, QLatin1Char('0'));
        // codes must not be empty, or the modulo divides by zero; main leaves before this point
        // when the catalogue offers nothing.
        const QString &code = codes[n % codes.size()];
        PlannedRecommendation planned;
        // The order of the two tests matters where both match: n = 39 is 7 mod 8 and also 19 mod
        // 20, and becomes a family network. Among n = 0 to 39 that makes five family networks (7,
        // 15, 23, 31, 39), one unknown business (19) and 34 ordinary ones. The second member of
        // planned says whether the stored recommendation should count as succeeded.
        if (n % 8 == 7) {
            const QString sub = QStringLiteral("18%1").arg(n, 9, 10, QLatin1Char('0'));
            planned = { ServiceOperations::familySmsContent(customer, sub, code), true };
        } else if (n % 20 == 19) {
            planned = { ServiceOperations::businessSmsContent(customer, unknownBusiness), false };
        } else {
            planned = { ServiceOperations::businessSmsContent(customer, code), true };
        }
        work[n % options.clients].recommendations.append(planned);
    }
    return work;
}

struct LoadResult
{
    QList<AgentOutcome> outcomes;
    double seconds = 0;
};

// Runs one thread per client and returns once all of them have finished. outcomes[i] is the result
// of work[i].
LoadResult runLoad(const LoadOptions &options, const QList<AgentWork> &work, const ServiceRunner &service)
{
    LoadResult result;
    // Sized before the first thread starts: each thread then assigns only its own element, and the
    // list does not reallocate while others write to it.
    result.outcomes.resize(work.size());
    const auto start = std::chrono::steady_clock::now();
    // One fixed point in time for all threads, so a client whose thread starts late gets no extra
    // time.
    const LoadClient::Deadline deadline = start + std::chrono::seconds(options.timeLimitSeconds);
    std::vector<std::thread> threads;
    for (qsizetype i = 0; i < work.size(); ++i) {
        // Client i talks to instance i mod N, the way a balancer would spread them.
        const int instance = int(i % service.instances());
        // i and instance are copied because the loop changes them while the threads run.
        // Everything else is captured by reference, which holds because the joins below come
        // before those objects go away.
        threads.emplace_back([&, i, instance] {
            result.outcomes[i]
                = LoadClient::run(work[i], service.port(instance), service.endpoint(instance), deadline);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // Taken after the last join, so this is wall-clock time up to the slowest client, not the sum
    // of the clients' times.
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// Throughput and latency per operation; false when a call failed or the time limit cut the run.
bool report(const LoadResult &load, const LoadOptions &options)
{
    std::vector<std::int64_t> logins;
    std::vector<std::int64_t> recommendations;
    int loginFailures = 0;
    int recommendFailures = 0;
    int notStarted = 0;
    QStringList samples;
    for (const AgentOutcome &outcome : load.outcomes) {
        logins.insert(logins.end(), outcome.loginMicros.begin(), outcome.loginMicros.end());
        recommendations.insert(
            recommendations.end(), outcome.recommendMicros.begin(), outcome.recommendMicros.end());
        loginFailures += outcome.loginFailures;
        recommendFailures += outcome.recommendFailures;
        notStarted += outcome.notStarted;
        samples += outcome.failureSamples;
    }
    // The combined row needs the raw timings of both operations, since percentiles of the whole
    // cannot be worked out from the percentiles of the parts.
    std::vector<std::int64_t> all = logins;
    all.insert(all.end(), recommendations.begin(), recommendations.end());
    say(QStringLiteral("load phase: %1 calls in %2 s, %3 calls/s")
            .arg(qulonglong(all.size()))
            .arg(load.seconds, 0, 'f', 2)
            .arg(load.seconds > 0 ? double(all.size()) / load.seconds : 0.0, 0, 'f', 1));
    say(LatencySummary::header());
    say(LatencySummary::of(logins).row(QStringLiteral("login"), loginFailures, load.seconds));
    say(LatencySummary::of(recommendations)
            .row(QStringLiteral("mockUpSMS"), recommendFailures, load.seconds));
    say(LatencySummary::of(all).row(QStringLiteral("all"), loginFailures + recommendFailures, load.seconds));
    for (const QString &sample : samples.mid(0, 10))
        say(QStringLiteral("  failed call: %1").arg(sample));
    // Calls cut off by the deadline have no timing and are not failures of the service, so they
    // are reported separately. They still make the run fail: a run that did less than was asked
    // proves less.
    if (notStarted > 0) {
        say(QStringLiteral("time limit of %1 s reached: %2 calls not made")
                .arg(options.timeLimitSeconds)
                .arg(notStarted));
    }
    return loginFailures == 0 && recommendFailures == 0 && notStarted == 0;
}

// Checks each agent's stored recommendations against the outcome at the same index, so agents and
// load.outcomes must have the same length and order. Call it only after the load has ended, while
// the service still runs.
bool checkStorage(const ServiceRunner &service, const QList<WireClient *> &clients,
    const QList<Agent> &agents, const LoadResult &load, const QString &startMonth, const QString &endMonth)
{
    StorageCheck check(service, clients, startMonth, endMonth);
    qint64 accepted = 0;
    for (qsizetype i = 0; i < agents.size(); ++i) {
        check.checkAgent(agents[i], load.outcomes[i]);
        accepted += load.outcomes[i].accepted.size();
    }
    say(QStringLiteral("stored: %1 recommendations for %2 accepted (%3 stored after a call without answer)")
            .arg(check.stored())
            .arg(accepted)
            .arg(check.unconfirmedStored()));
    say(QStringLiteral("statistics %1-%2: %3 counted, %4 succeeded; stored %5 succeeded")
            .arg(startMonth, endMonth)
            .arg(check.countedTotal())
            .arg(check.countedSucceeded())
            .arg(check.storedSucceeded()));
    for (const QString &fault : check.faults())
        say(QStringLiteral("  fault: %1").arg(fault));
    // faults() keeps only the first few texts while faultCount() counts them all, so this line
    // appears only when some were left out.
    if (check.faultCount() > check.faults().size())
        say(QStringLiteral("  ... %1 faults in all").arg(check.faultCount()));
    return check.faultCount() == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Thousands of envelopes would otherwise go to the log.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*.debug=false"));
    const QStringList arguments = application.arguments().mid(1);
    // Handled before parsing, so that help is shown even when the other arguments are missing or
    // wrong.
    if (arguments.contains(QStringLiteral("--help"))) {
        std::fprintf(stdout, "%s", qUtf8Printable(LoadOptions::usage()));
        return 0;
    }
    QString error;
    const auto options = LoadOptions::parse(arguments, &error);
    if (!options)
        return fail(error + QStringLiteral(" (see --help)"), usageError);

    // Made before the services and dropped after them.
    std::unique_ptr<ScratchDatabase> database;
    if (!options->postgresql.isEmpty()) {
        database = std::make_unique<ScratchDatabase>(options->postgresql);
        // An empty connection string is how the database reports that it could not be made; the
        // reason is in errorText().
        if (database->connectionString().isEmpty())
            return fail(database->errorText());
    }
    // Without a PostgreSQL option the last argument is a null string and no scratch database
    // exists.
    ServiceRunner service(options->serviceBinary, options->pbkdf2Iterations, options->instances,
        database ? database->connectionString() : QString());
    if (!service.start())
        return fail(service.errorText());
    for (int i = 0; i < service.instances(); ++i)
        say(QStringLiteral("service %1: %2").arg(i + 1).arg(service.endpoint(i)));
    say(QStringLiteral("store: %1 with demo data, shared by %2 instance(s)")
            .arg(service.storeText())
            .arg(service.instances()));
    say(QStringLiteral(
        "PBKDF2 work factor: %1 iterations (light, for load runs; the service's default is 200000)")
            .arg(options->pbkdf2Iterations));
    const QList<Agent> agents = makeAgents(options->clients);
    error = registerAgents(service, agents, options->pbkdf2Iterations);
    if (!error.isEmpty())
        return fail(error);
    // One checking client per instance, each asked for the statistics after the load.
    std::vector<std::unique_ptr<WireClient>> checkers;
    // Plain pointers to the clients that checkers owns. Growth of the vector moves the unique_ptrs
    // but not the clients themselves, so the pointers stay valid.
    QList<WireClient *> checking;
    for (int i = 0; i < service.instances(); ++i) {
        checkers.push_back(std::make_unique<WireClient>(service.port(i), service.endpoint(i)));
        checking.append(checkers.back().get());
    }
    const QStringList codes = businessCodes(*checking.first());
    if (codes.isEmpty())
        return fail(QStringLiteral("the service's catalogue has no business to recommend"));
    say(QStringLiteral("load: %1 clients, %2 logins, %3 recommendations, time limit %4 s")
            .arg(options->clients)
            .arg(options->logins)
            .arg(options->recommendations)
            .arg(options->timeLimitSeconds));

    // The month is read on both sides of the load. If a run starts shortly before midnight on the
    // last day of a month, the range covers both months and no recommendation falls outside the
    // statistics.
    const QString startMonth = currentMonth();
    const LoadResult load = runLoad(*options, planWork(*options, agents, codes), service);
    const QString endMonth = currentMonth();
    const bool loadPassed = report(load, *options);
    // Runs even when the load failed, because what was stored after failed or unanswered calls is
    // worth knowing then too.
    const bool storagePassed = checkStorage(service, checking, agents, load, startMonth, endMonth);
    const bool passed = loadPassed && storagePassed;
    // An open keep-alive connection would hold the service's stop until it idles out.
    checking.clear();
    // Frees the clients, and with them their connections; checking was emptied first so that it
    // holds no dangling pointers.
    checkers.clear();
    // A service that does not stop cleanly fails the run even if both checks passed, and no result
    // line is printed.
    if (!service.stop())
        return fail(QStringLiteral("the service did not stop cleanly on SIGTERM"));
    say(passed ? QStringLiteral("result: PASS") : QStringLiteral("result: FAIL"));
    return passed ? 0 : 1;
}
