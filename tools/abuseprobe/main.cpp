// brisa-abuseprobe: the abusive clients behind the service's quality figures, each against a
// fresh service on loopback, printing what they measure. Not a test: it passes no verdict, and
// it can run against another build of the service (--service) for a before and after.
#include "LatencySummary.h"
#include "ProbeClients.h"

#include "AnswerDecoder.h"
#include "ServiceOperations.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>

using namespace ProbeClients;
using namespace ServiceOperations;

namespace {

struct Run
{
    QString binary;
    int seconds = 20;
};

const QString phone = ServiceInstance::demoPhone();
const QString password = ServiceInstance::demoPassword();

void say(const QString &text)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(text));
    std::fflush(stdout);
}

ServiceInstance::Options optionsFor(const Run &run, int pbkdf2Iterations)
{
    ServiceInstance::Options options;
    options.program = run.binary;
    options.pbkdf2Iterations = pbkdf2Iterations; // 0: the service's own default
    return options;
}

QString outcome(const Timed &timed)
{
    return QStringLiteral("HTTP %1 after %2 ms")
        .arg(timed.answer.status)
        .arg(double(timed.micros) / 1000, 0, 'f', 1);
}

// Logins (or another call) every `everyMs` for `seconds`, each on its own connection.
LatencySummary paced(
    const ServiceInstance &service, const ServiceCall &call, int seconds, int everyMs, int *failed)
{
    std::vector<std::int64_t> micros;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * qint64(1000)) {
        const Timed timed = ProbeClients::call(service, call);
        micros.push_back(timed.micros);
        *failed += timed.answer.status == 200 ? 0 : 1;
        const qint64 next = qint64(micros.size()) * everyMs;
        if (clock.elapsed() < next)
            std::this_thread::sleep_for(std::chrono::milliseconds(next - clock.elapsed()));
    }
    return LatencySummary::of(micros);
}

QString latencyRow(const QString &what, const LatencySummary &summary, int failed)
{
    return QStringLiteral("  %1: %2 calls, %3 failed, p50 %4 ms, p99 %5 ms, max %6 ms")
        .arg(what)
        .arg(summary.calls)
        .arg(failed)
        .arg(summary.p50, 0, 'f', 1)
        .arg(summary.p99, 0, 'f', 1)
        .arg(summary.max, 0, 'f', 1);
}

qint64 folderBytes(const QString &path)
{
    qint64 bytes = 0;
    for (QDirIterator it(path, QDir::Files | QDir::Hidden); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

int logLines(const ServiceInstance &service, const QByteArray &text)
{
    return int(service.log().count(text));
}

void bodies(const Run &run)
{
    ServiceInstance service(optionsFor(run, 1000));
    service.start();
    say(QStringLiteral("Body limits (finding 1)"));
    const qint64 pid = service.processId();
    const QByteArray bomb = LoopbackClient::packed(QByteArray(qsizetype(300) * 1024 * 1024, '\0'), true);
    std::int64_t peak = peakMemoryKiB(pid);
    Timed timed = send(service,
        LoopbackClient::request(
            "Content-Length: " + QByteArray::number(bomb.size()) + "\r\nContent-Encoding: gzip\r\n", bomb));
    say(QStringLiteral("  %1 KB of gzip unpacking to 300 MiB: %2, peak memory +%3 MiB, resident after %4 MiB")
            .arg(bomb.size() / 1000)
            .arg(outcome(timed))
            .arg((peakMemoryKiB(pid) - peak) / 1024)
            .arg(memoryKiB(pid) / 1024));
    peak = peakMemoryKiB(pid);
    timed = send(service,
        LoopbackClient::request("Transfer-Encoding: chunked\r\n",
            LoopbackClient::chunked(QByteArray(qsizetype(20) * 1024 * 1024, 'x'), 65536)));
    say(QStringLiteral("  20 MiB in chunks: %1, peak memory +%2 MiB")
            .arg(outcome(timed))
            .arg((peakMemoryKiB(pid) - peak) / 1024));
}

void slow(const Run &run)
{
    ServiceInstance service(optionsFor(run, 0));
    service.start();
    const int workers = 64;
    say(QStringLiteral(
        "Slow and idle clients (finding 2), a normal login every 250 ms, default work factor"));
    int failed = 0;
    say(latencyRow(QStringLiteral("no attack"),
        paced(service, login(phone, password), run.seconds / 2, 250, &failed), failed));
    {
        Attack idle(service.port(), 4 * workers, {}, {}, 250);
        failed = 0;
        const LatencySummary summary = paced(service, login(phone, password), run.seconds, 250, &failed);
        say(latencyRow(QStringLiteral("%1 idle sockets held open").arg(4 * workers), summary, failed)
            + QStringLiteral(", %1 reopened after the service closed them").arg(idle.reopened()));
    }
    {
        Attack drip(service.port(), workers, "POST / HTTP/1.1\r\n", "X-Drip: ", 2000);
        failed = 0;
        const LatencySummary summary = paced(service, login(phone, password), run.seconds, 250, &failed);
        say(latencyRow(QStringLiteral("%1 sockets dripping 8 bytes every 2 s").arg(workers), summary, failed)
            + QStringLiteral(", %1 reopened").arg(drip.reopened()));
    }
    // How long a client that never finishes its header lines keeps its connection.
    LoopbackClient dripping(service.port());
    QElapsedTimer clock;
    clock.start();
    while (!dripping.waitClosed(200) && clock.elapsed() < 30000)
        dripping.send("x", 100);
    say(QStringLiteral("  a connection dripping a byte every 200 ms: %1")
            .arg(dripping.isClosed() ? QStringLiteral("closed after %1 ms").arg(dripping.closedAfterMs())
                                     : QStringLiteral("still open after 30 s")));
}

void stop(const Run &run)
{
    ServiceInstance service(optionsFor(run, 1000));
    service.start();
    say(QStringLiteral("SIGTERM under attack (finding 2)"));
    Attack idle(service.port(), 256, {}, {}, 250);
    Attack drip(service.port(), 64, "POST / HTTP/1.1\r\n", "x", 250);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    QElapsedTimer clock;
    clock.start();
    const int code = service.stopWith(SIGTERM, 30000);
    say(QStringLiteral("  256 idle and 64 dripping connections: %1")
            .arg(code == 0 ? QStringLiteral("exited after %1 ms").arg(clock.elapsed())
                           : QStringLiteral("not stopped within 30 s (killed)")));
}

void values(const Run &run)
{
    ServiceInstance service(optionsFor(run, 1000));
    service.start();
    say(QStringLiteral("Long values (finding 4)"));
    const qint64 before = folderBytes(service.dataDir());
    const QByteArray feedback = envelope(service, saveSuggestInfo(phone, "其他", QString(3000000, u'x')));
    const QByteArray sms
        = envelope(service, mockUpSMS(phone, businessSmsContent("13912345678", QString(2900000, u'A'))));
    int faults = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 40; ++i) {
        const QByteArray &body = i % 2 ? sms : feedback;
        const Timed timed = send(service,
            LoopbackClient::request("Content-Length: " + QByteArray::number(body.size()) + "\r\n", body));
        faults += timed.answer.status == 500 ? 1 : 0;
    }
    say(QStringLiteral(
        "  40 requests (3 M-character feedback, 2.9 M-character business code): %1 ms, %2 faults, data "
        "folder +%3 MB")
            .arg(clock.elapsed())
            .arg(faults)
            .arg(double(folderBytes(service.dataDir()) - before) / 1e6, 0, 'f', 1));
}

// Feedback at its largest from 8 connections of one address, back to back (finding 4): how fast
// the store grows, and whether feedback from another address is still stored meanwhile.
void writes(const Run &run)
{
    ServiceInstance service(optionsFor(run, 1000));
    service.start();
    say(QStringLiteral(
        "Anonymous writes (finding 4): largest feedback from 8 connections of 127.0.0.20, %1 s")
            .arg(run.seconds));
    const ServiceCall largest = saveSuggestInfo(phone, "其他", QString(2000, u'意'));
    const qint64 before = folderBytes(service.dataDir());
    QElapsedTimer clock;
    clock.start();
    std::int64_t sent = 0;
    QString honest;
    {
        const Flood flood(service, 8, largest, "127.0.0.20");
        std::this_thread::sleep_for(std::chrono::milliseconds(run.seconds * 500));
        const Timed own = call(service, saveSuggestInfo(phone, "其他", "来自办公室"));
        honest = AnswerDecoder::decryptedReturn(own.answer.body).value_or(QString());
        std::this_thread::sleep_for(std::chrono::milliseconds(run.seconds * 500));
        sent = flood.sent();
    }
    const double seconds = double(clock.elapsed()) / 1000;
    const double grown = double(folderBytes(service.dataDir()) - before) / 1e6;
    say(QStringLiteral(
        "  %1 requests in %2 s, data folder +%3 MB (%4 MB/s); feedback from 127.0.0.1 meanwhile "
        "answered \"%5\"")
            .arg(sent)
            .arg(seconds, 0, 'f', 1)
            .arg(grown, 0, 'f', 2)
            .arg(grown / seconds, 0, 'f', 3)
            .arg(honest));
}

void guessing(const Run &run)
{
    ServiceInstance service(optionsFor(run, 0));
    service.start();
    say(QStringLiteral("Password guessing (finding 5), default work factor"));
    QElapsedTimer clock;
    clock.start();
    int answered = 0;
    while (clock.elapsed() < 10000) {
        answered += call(service, login(phone, "guess"), "127.0.0.2").answer.status == 200 ? 1 : 0;
    }
    say(QStringLiteral("  one client, 10 s of wrong passwords: %1 answered (%2/s), %3 passwords checked")
            .arg(answered)
            .arg(answered / 10.0, 0, 'f', 1)
            .arg(logLines(service, " login rejected ")));
    int failed = 0;
    say(latencyRow(QStringLiteral("correct login from another address, no attack"),
        paced(service, login(phone, password), run.seconds / 2, 500, &failed), failed));
    const int checkedBefore = logLines(service, " login rejected ");
    auto flood = std::make_unique<Flood>(service, 128, login(phone, "guess"), "127.0.0.3");
    failed = 0;
    say(latencyRow(QStringLiteral("correct login from another address, 128 guessing clients"),
        paced(service, login(phone, password), run.seconds, 500, &failed), failed));
    failed = 0;
    say(latencyRow(QStringLiteral("queryVersionInfo, 128 guessing clients"),
        paced(service, queryVersionInfo("1.0.0", "201210261800"), run.seconds, 250, &failed), failed));
    const std::int64_t guesses = flood->sent();
    flood.reset();
    say(QStringLiteral("  the 128 guessing clients: %1 guesses answered, %2 passwords checked")
            .arg(guesses)
            .arg(logLines(service, " login rejected ") - checkedBefore));
}

// The loopback address number `n` from 127.0.1.0 on, never the honest client's 127.0.0.1.
QByteArray rotatingAddress(int n)
{
    return QByteArrayLiteral("127.%1.%2.%3")
        .replace("%1", QByteArray::number(1 + n / 65536))
        .replace("%2", QByteArray::number((n / 256) % 256))
        .replace("%3", QByteArray::number(n % 256));
}

void rotating(const Run &run)
{
    ServiceInstance service(optionsFor(run, 0));
    service.start();
    say(QStringLiteral("Password guessing from new addresses (finding 5), default work factor"));
    int calm = 0;
    say(latencyRow(QStringLiteral("correct login from 127.0.0.1, no attack"),
        paced(service, login(phone, password), run.seconds / 2, 500, &calm), calm));
    // 64 guesses at once from one fresh address.
    {
        std::vector<std::thread> burst;
        burst.reserve(64);
        for (int i = 0; i < 64; ++i)
            burst.emplace_back([&] { call(service, login(phone, "guess"), "127.0.0.50"); });
        for (std::thread &thread : burst)
            thread.join();
        say(QStringLiteral("  64 guesses at once from one new address: %1 passwords checked")
                .arg(logLines(service, " login rejected ")));
    }
    const int checkedBefore = logLines(service, " login rejected ");
    // 16 guessers, each taking a new address after every 5 answers.
    constexpr int guessers = 16;
    std::atomic<bool> stop = false;
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    threads.reserve(guessers);
    for (int g = 0; g < guessers; ++g) {
        threads.emplace_back([&, g] {
            for (int n = 0; !stop && n < 1000000; ++n) {
                call(service, login(phone, "guess"), rotatingAddress(g * 100000 + n / 5));
                ++answered;
            }
        });
    }
    int failed = 0;
    const LatencySummary correct = paced(service, login(phone, password), run.seconds, 500, &failed);
    stop = true;
    for (std::thread &thread : threads)
        thread.join();
    say(latencyRow(QStringLiteral("correct login of the guessed agent from 127.0.0.1"), correct, failed));
    say(QStringLiteral(
        "  16 guessers, a new address every 5 answers, %1 s: %2 guesses answered, %3 passwords checked")
            .arg(run.seconds)
            .arg(answered.load())
            .arg(logLines(service, " login rejected ") - checkedBefore));
}

void files(const Run &run)
{
    const mode_t saved = ::umask(022);
    ServiceInstance service(optionsFor(run, 1000));
    service.start();
    ::umask(saved);
    call(service, login(phone, password));
    say(QStringLiteral("File modes under umask 022 (finding 6)"));
    const QString database = service.dataDir() + QStringLiteral("/brisa-service.sqlite3");
    for (const QString &path : { service.dataDir(), database, database + "-wal", database + "-shm" }) {
        struct stat info
        {
        };
        ::stat(QFile::encodeName(path).constData(), &info);
        say(QStringLiteral("  %1 %2")
                .arg(info.st_mode & 0777, 4, 8, QLatin1Char('0'))
                .arg(QFileInfo(path).fileName()));
    }
}

void smaller(const Run &run)
{
    say(QStringLiteral("Login cost, sessions and log lines (finding 7)"));
    {
        ServiceInstance service(optionsFor(run, 0));
        service.start();
        service.admin({ "agent-set", "--phone", "15000000077", "--pbkdf2-iterations", "1000" }, "light\n");
        std::vector<std::int64_t> unknown, wrong;
        for (int i = 0; i < 5; ++i) {
            unknown.push_back(
                call(service, login(QStringLiteral("1370000000%1").arg(i), "x"), "127.0.0.10").micros);
            wrong.push_back(call(service, login("15000000077", "x"), "127.0.0.11").micros);
        }
        say(QStringLiteral(
            "  wrong password, agent hashed with 1000 iterations: median %1 ms; unknown number: median %2 ms")
                .arg(LatencySummary::of(wrong).p50, 0, 'f', 1)
                .arg(LatencySummary::of(unknown).p50, 0, 'f', 1));
    }
    ServiceInstance service(optionsFor(run, 1000));
    service.start();
    say(QStringLiteral("  the demo password followed by two NUL characters: %1")
            .arg(accepted(call(service, login(phone, password + QString(2, QChar(u'\0')))).answer)
                    ? "accepted"
                    : "refused"));
    QStringList tokens;
    for (int i = 0; i < 258; ++i)
        tokens.append(
            loginResult(AnswerDecoder::decryptedReturn(call(service, login(phone, password)).answer.body))
                .token);
    int valid = 0;
    for (const QString &token : tokens)
        valid += hasMembers(jsonOf(
                     AnswerDecoder::decryptedReturn(call(service, queryUserInfo(phone, token)).answer.body)))
            ? 1
            : 0;
    say(QStringLiteral("  258 logins of one agent: %1 tokens valid").arg(valid));
    const QByteArray log = service.log();
    const qsizetype at = log.indexOf("login accepted");
    const qsizetype start = log.lastIndexOf('\n', at) + 1;
    say(QStringLiteral("  a log line: %1")
            .arg(QString::fromUtf8(log.mid(start, log.indexOf('\n', at) - start))));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The client's envelope log would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*.debug=false"));
    const std::map<QString, std::function<void(const Run &)>> scenarios { { "bodies", bodies },
        { "slow", slow }, { "stop", stop }, { "values", values }, { "guessing", guessing },
        { "rotating", rotating }, { "files", files }, { "smaller", smaller }, { "writes", writes } };
    Run run;
    QStringList chosen;
    const QStringList arguments = application.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--service" && i + 1 < arguments.size())
            run.binary = arguments[++i];
        else if (arguments[i] == u"--seconds" && i + 1 < arguments.size())
            run.seconds = std::clamp(arguments[++i].toInt(), 2, 120);
        else if (scenarios.count(arguments[i]))
            chosen.append(arguments[i]);
        else {
            std::fprintf(stderr,
                "usage: brisa-abuseprobe [--service BINARY] [--seconds 2..120] SCENARIO...\n"
                "scenarios: bodies slow stop values guessing rotating files smaller writes\n");
            return 2;
        }
    }
    for (const QString &name : chosen)
        scenarios.at(name)(run);
    return 0;
}
