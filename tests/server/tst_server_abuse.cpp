// Abusive clients against the real service on loopback: oversized and oddly framed bodies,
// values beyond their limits, slow and idle connections, a stop under attack and password
// guessing. Every case is bounded in count and time.
#include "LoginThrottle.h"
#include "ParameterLimits.h"
#include "ServiceLimits.h"
#include "ServiceUnderTest.h"

#include "AnswerDecoder.h"
#include "LoopbackClient.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "WebServiceUtil.h"
#include "support/HostileXml.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

Q_DECLARE_METATYPE(ServiceCall)

using namespace ServiceOperations;

namespace {

#ifdef BRISA_SANITIZED_BUILD
constexpr bool timesChecked = false;
#else
constexpr bool timesChecked = true;
#endif
constexpr int workers = ServiceLimits::workerThreads;
constexpr qint64 deadlineMs = std::chrono::milliseconds(ServiceLimits::headerDeadline).count();

const QString phone = ServiceUnderTest::demoPhone();
const QString password = ServiceUnderTest::demoPassword();

// Peak resident memory of a process, in KiB.
qint64 peakMemoryKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool isFault(const HttpAnswer &answer)
{
    return answer.status == 500 && answer.body.contains("Fault>");
}

// The client's envelope for a call, as bytes.
QByteArray envelope(const QString &endpoint, const ServiceCall &call)
{
    return WebServiceUtil::getSoapMessage(endpoint, call.method, call.params).toUtf8();
}

struct TimedLogin
{
    LoginResult result;
    qint64 ms = -1;
};

// A login from a chosen loopback address, on a connection of its own.
TimedLogin loginFrom(
    const ServiceUnderTest &service, const QByteArray &source, const QString &number, const QString &secret)
{
    QElapsedTimer timer;
    timer.start();
    LoopbackClient client(service.port(), source);
    const QByteArray body = envelope(service.endpoint(), login(number, secret));
    client.send(LoopbackClient::request("Content-Length: " + QByteArray::number(body.size()) + "\r\n", body));
    // Long enough for dozens of logins at a real work factor on two busy cores: what is checked is
    // the answer, not how soon it comes.
    const HttpAnswer answer = client.readAnswer(60000);
    return { loginResult(AnswerDecoder::decryptedReturn(answer.body)), timer.elapsed() };
}

// The 99th percentile of answer times.
qint64 p99(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

enum class Attack {
    BurstThenSilence, // bodies just under the limit at once, then nothing
    EverySlot, // complete header lines and no body on every connection it can get, reopened
    NestedElements, // bodies of nothing but start tags
    AnonymousWrites, // feedback at its largest size, back to back
};

// One attacking address, on a thread of its own until stopped (and never longer than the bound).
class Attacker
{
public:
    Attacker(const ServiceUnderTest &service, Attack attack, QByteArray source)
        : m_service(service)
        , m_attack(attack)
        , m_source(std::move(source))
        , m_thread([this] { run(); })
    { }
    ~Attacker()
    {
        m_stop = true;
        m_thread.join();
    }
    Attacker(const Attacker &) = delete;
    Attacker &operator=(const Attacker &) = delete;

    int rounds() const { return m_rounds; }

private:
    int connections() const
    {
        switch (m_attack) {
        case Attack::BurstThenSilence:
            return 16;
        case Attack::EverySlot:
            return ServiceLimits::connections + 64;
        case Attack::NestedElements:
        case Attack::AnonymousWrites:
            return 8;
        }
        return 0;
    }

    QByteArray opening() const
    {
        const qsizetype limit = qsizetype(ServiceLimits::requestBodyBytes);
        switch (m_attack) {
        case Attack::BurstThenSilence:
            return LoopbackClient::request(
                "Content-Length: " + QByteArray::number(limit) + "\r\n", QByteArray(limit - 1, 'x'));
        case Attack::EverySlot:
            return LoopbackClient::request("Content-Length: 100000\r\n", {});
        case Attack::NestedElements: {
            const QByteArray body
                = envelope(m_service.endpoint(), login(phone, password))
                      .replace("<soapenv:Header/>",
                          "<soapenv:Header>" + HostileXml::repeated(u"<a>", limit / 4).toUtf8()
                              + "</soapenv:Header>");
            return LoopbackClient::request(
                "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
        }
        case Attack::AnonymousWrites: {
            const QByteArray body = envelope(m_service.endpoint(),
                saveSuggestInfo(phone, "其他", QString(ParameterLimits::feedbackText, u'意')));
            return LoopbackClient::request(
                "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
        }
        }
        return {};
    }

    // Keeps `connections()` open, each sending its opening; those that answer or close are
    // replaced at once.
    void run()
    {
        const QByteArray bytes = opening();
        const bool answered = m_attack == Attack::NestedElements || m_attack == Attack::AnonymousWrites;
        std::vector<std::unique_ptr<LoopbackClient>> clients { std::size_t(connections()) };
        QElapsedTimer bound;
        bound.start();
        while (!m_stop && bound.elapsed() < 30000) {
            for (auto &client : clients) {
                if (m_stop)
                    break;
                if (client && !client->isClosed() && !answered)
                    continue;
                if (client && answered && client->isConnected() && !client->isClosed())
                    client->readAnswer(2000);
                client = std::make_unique<LoopbackClient>(m_service.port(), m_source);
                client->send(bytes, 2000);
                ++m_rounds;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    const ServiceUnderTest &m_service;
    Attack m_attack;
    QByteArray m_source;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_rounds = 0;
    std::thread m_thread;
};

// The least of several answer times is the one the other processes on a busy machine disturbed
// least: the closest reading of the work itself.
qint64 fastest(const std::vector<qint64> &values)
{
    return values.empty() ? -1 : *std::min_element(values.begin(), values.end());
}

} // namespace

Q_DECLARE_METATYPE(Attack)

class ServerAbuseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bodyLimitHoldsForEveryFraming_data();
    void bodyLimitHoldsForEveryFraming();
    void valuesBeyondTheirLimitFault_data();
    void valuesBeyondTheirLimitFault();
    void slowAndIdleClientsDoNotStarveOthers_data();
    void slowAndIdleClientsDoNotStarveOthers();
    void honestLoginsHoldUpUnderEachAttack_data();
    void honestLoginsHoldUpUnderEachAttack();
    void stopsPromptlyUnderAttack();
    void guessingSlowsOnlyTheGuesser();
    void concurrentLoginsFromOneAddressPass();
    void guessesAtOnceGetNoMoreChecks();
    void trustedProxyNamesTheClient();
    void loginCostHidesWhoExists();

private:
    std::int64_t storedRows() const;

    ServiceUnderTest m_service;
};

void ServerAbuseTest::initTestCase()
{
    QVERIFY2(m_service.isReady(), m_service.log().constData());
}

std::int64_t ServerAbuseTest::storedRows() const
{
    return m_service.queryNumber("SELECT (SELECT count(*) FROM suggestions) + (SELECT count(*) FROM"
                                 " recommendations) + (SELECT count(*) FROM login_tokens)");
}

void ServerAbuseTest::bodyLimitHoldsForEveryFraming_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    const QByteArray good = envelope(m_service.endpoint(), login(phone, password));
    const auto length = [](const QByteArray &body) {
        return "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    };
    const QByteArray chunked = "Transfer-Encoding: chunked\r\n";
    const QByteArray gzip = "Content-Encoding: gzip\r\n";
    const QByteArray deflate = "Content-Encoding: deflate\r\n";
    const qsizetype limit = qsizetype(ServiceLimits::requestBodyBytes);
    // Zeros pack a thousandfold: a small body that unpacks far beyond the limit.
    const QByteArray bomb(16 * limit, '\0');

    QTest::newRow("plain") << LoopbackClient::request(length(good), good) << 200;
    QTest::newRow("chunked") << LoopbackClient::request(chunked, LoopbackClient::chunked(good, 100)) << 200;
    const QByteArray packed = LoopbackClient::packed(good, true);
    // No client packs its requests: a content coding is refused before anything is unpacked.
    QTest::newRow("gzip") << LoopbackClient::request(length(packed) + gzip, packed) << 415;
    QTest::newRow("deflate, chunked") << LoopbackClient::request(
        chunked + deflate, LoopbackClient::chunked(LoopbackClient::packed(good, false), 64))
                                      << 415;
    QTest::newRow("100-continue") << LoopbackClient::request(length(good) + "Expect: 100-continue\r\n", good)
                                  << 200;
    QTest::newRow("declared length beyond the limit, body never sent")
        << LoopbackClient::request("Content-Length: " + QByteArray::number(limit + 1) + "\r\n", {}) << 413;
    QTest::newRow("chunks beyond the limit")
        << LoopbackClient::request(chunked, LoopbackClient::chunked(QByteArray(limit + 1, 'x'), 65536))
        << 413;
    const QByteArray gzipBomb = LoopbackClient::packed(bomb, true);
    QTest::newRow("gzip unpacking beyond the limit")
        << LoopbackClient::request(length(gzipBomb) + gzip, gzipBomb) << 415;
    QTest::newRow("deflate unpacking beyond the limit, chunked") << LoopbackClient::request(
        chunked + deflate, LoopbackClient::chunked(LoopbackClient::packed(bomb, false), 4096))
                                                                 << 415;
    // Read as a header by a lenient parser, the body would run as a second request.
    QTest::newRow("white space before the colon")
        << LoopbackClient::request("Content-Length : " + QByteArray::number(good.size()) + "\r\n", good)
        << 400;
    QTest::newRow("length and chunks together")
        << LoopbackClient::request(length(good) + chunked, LoopbackClient::chunked(good, 100)) << 400;
    QTest::newRow("header lines beyond their limit") << LoopbackClient::request(
        "X-Pad: " + QByteArray(qsizetype(ServiceLimits::requestHeaderBytes), 'p') + "\r\n" + length(good),
        good) << 431;
}

void ServerAbuseTest::bodyLimitHoldsForEveryFraming()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    const qint64 peakBefore = peakMemoryKiB(m_service.processId());
    LoopbackClient client(m_service.port());
    QVERIFY(client.send(request));
    const HttpAnswer answer = client.readAnswer();
    QCOMPARE(answer.status, status);
    if (status == 200) {
        QVERIFY2(loginResult(AnswerDecoder::decryptedReturn(answer.body)).accepted, answer.body.constData());
        return;
    }
    // Refused at once, and nothing more of this client's is read.
    QVERIFY(
        client.waitClosed(int(std::chrono::milliseconds(ServiceLimits::lingerAfterRefusal).count()) + 5000));
    // Unpacking stopped at the limit: far less than the 64 MiB the bomb holds.
    QVERIFY2(peakMemoryKiB(m_service.processId()) - peakBefore < qint64(24) * 1024,
        qPrintable(
            QStringLiteral("peak grew by %1 KiB").arg(peakMemoryKiB(m_service.processId()) - peakBefore)));
}

void ServerAbuseTest::valuesBeyondTheirLimitFault_data()
{
    QTest::addColumn<ServiceCall>("call");
    QTest::addColumn<bool>("fault");
    const QString customer = QStringLiteral("13912345678");
    const int text = ParameterLimits::feedbackText;
    QTest::newRow("feedback text at its limit")
        << saveSuggestInfo(phone, "其他", QString(text, u'意')) << false;
    QTest::newRow("feedback text one past its limit")
        << saveSuggestInfo(phone, "其他", QString(text + 1, u'意')) << true;
    QTest::newRow("feedback text of a million characters")
        << saveSuggestInfo(phone, "其他", QString(1000000, u'x')) << true;
    QTest::newRow("feedback type past its limit")
        << saveSuggestInfo(phone, QString(ParameterLimits::feedbackType + 1, u't'), "x") << true;
    QTest::newRow("business code of a million characters")
        << mockUpSMS(phone, businessSmsContent(customer, QString(1000000, u'A'))) << true;
    QTest::newRow("SMS text at its limit")
        << mockUpSMS(phone, businessSmsContent(customer, QString(64 - 18, u'A'))) << false;
    QTest::newRow("phone number of 12 digits") << login(phone + "0", password) << true;
    QTest::newRow("password of 64 characters") << login(phone, QString(64, u'p')) << false;
    QTest::newRow("password of 65 characters") << login(phone, QString(65, u'p')) << true;
    QTest::newRow("month of 7 characters") << queryRecommendRecords(phone, "2024011", "202402", "t") << true;
    QTest::newRow("data version of 13 characters") << queryVersionInfo("1.0.0", "2012102618000") << true;
}

void ServerAbuseTest::valuesBeyondTheirLimitFault()
{
    QFETCH(ServiceCall, call);
    QFETCH(bool, fault);
    const std::int64_t before = storedRows();
    const HttpAnswer answer = m_service.post(envelope(m_service.endpoint(), call));
    QCOMPARE(isFault(answer), fault);
    if (fault)
        QCOMPARE(storedRows(), before);
}

void ServerAbuseTest::slowAndIdleClientsDoNotStarveOthers_data()
{
    QTest::addColumn<QByteArray>("opening"); // sent once on connecting
    QTest::addColumn<bool>("drips"); // then one byte every quarter second
    QTest::addColumn<int>("sockets");
    QTest::newRow("idle sockets, four times the workers") << QByteArray() << false << 4 * workers;
    QTest::newRow("header lines dripping, as many as the workers")
        << QByteArray("POST / HTTP/1.1\r\n") << true << workers;
    QTest::newRow("body dripping, as many as the workers")
        << LoopbackClient::request("Content-Length: 100000\r\n", {}) << true << workers;
}

void ServerAbuseTest::slowAndIdleClientsDoNotStarveOthers()
{
    QFETCH(QByteArray, opening);
    QFETCH(bool, drips);
    QFETCH(int, sockets);
    std::vector<std::unique_ptr<LoopbackClient>> attackers;
    for (int i = 0; i < sockets; ++i) {
        attackers.push_back(std::make_unique<LoopbackClient>(m_service.port(), "127.0.0.30"));
        QVERIFY(attackers.back()->isConnected());
        QVERIFY(attackers.back()->send(opening));
    }
    // The attack runs on its own thread until the service has closed every attacker; meanwhile
    // an ordinary client logs in every tenth of a second.
    std::mutex mutex;
    std::condition_variable changed;
    bool allClosed = false;
    std::thread attack([&] {
        QElapsedTimer bound;
        bound.start();
        bool open = true;
        while (open && bound.elapsed() < 20000) {
            open = false;
            for (const auto &attacker : attackers) {
                if (attacker->isClosed())
                    continue;
                open = true;
                if (drips)
                    attacker->send("x", 100);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        std::lock_guard lock(mutex);
        allClosed = true;
        changed.notify_all();
    });
    qint64 slowest = 0;
    int logins = 0;
    for (;;) {
        QElapsedTimer timer;
        timer.start();
        const QString token = m_service.login(phone, password);
        slowest = std::max(slowest, timer.elapsed());
        ++logins;
        QVERIFY(!token.isEmpty());
        std::unique_lock lock(mutex);
        if (changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return allClosed; }))
            break;
    }
    attack.join();
    QVERIFY(logins >= 3);
    if (timesChecked)
        QVERIFY2(slowest < 1000, qPrintable(QStringLiteral("a login took %1 ms").arg(slowest)));
    // Each attacker was closed by its deadline, not before it and not much after it.
    for (const auto &attacker : attackers) {
        QVERIFY(attacker->isClosed());
        QVERIFY2(attacker->closedAfterMs() >= deadlineMs - 100,
            qPrintable(QString::number(attacker->closedAfterMs())));
        if (timesChecked)
            QVERIFY2(attacker->closedAfterMs() < deadlineMs + 2000,
                qPrintable(QString::number(attacker->closedAfterMs())));
    }
}

void ServerAbuseTest::honestLoginsHoldUpUnderEachAttack_data()
{
    QTest::addColumn<Attack>("attack");
    QTest::newRow("16 bodies just under the limit, then silence") << Attack::BurstThenSilence;
    QTest::newRow("every slot taken by header lines without a body") << Attack::EverySlot;
    QTest::newRow("bodies of nested start tags") << Attack::NestedElements;
    QTest::newRow("anonymous feedback at its largest, back to back") << Attack::AnonymousWrites;
}

// An attack from one address (127.0.0.20) while an honest client logs in from another: none of
// its logins fails or is turned away, and their answer times stay near those without the attack.
void ServerAbuseTest::honestLoginsHoldUpUnderEachAttack()
{
    QFETCH(Attack, attack);
    ServiceUnderTest service;
    QVERIFY(service.isReady());
    const auto logins = [&service](int count) {
        std::vector<qint64> times;
        for (int i = 0; i < count; ++i) {
            const TimedLogin login = loginFrom(service, "127.0.0.1", phone, password);
            if (!login.result.accepted)
                return std::vector<qint64> {};
            times.push_back(login.ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return times;
    };
    const std::vector<qint64> quiet = logins(30);
    QVERIFY(!quiet.empty());
    std::vector<qint64> attacked;
    qint64 peakGrowthKiB = 0;
    {
        const qint64 peakBefore = peakMemoryKiB(service.processId());
        Attacker attacker(service, attack, "127.0.0.20");
        // Under way before the honest client is measured.
        QTRY_VERIFY_WITH_TIMEOUT(attacker.rounds() >= 8, 10000);
        attacked = logins(60);
        QVERIFY2(!attacked.empty(), "an honest login failed during the attack");
        peakGrowthKiB = peakMemoryKiB(service.processId()) - peakBefore;
    }
    const qint64 floorMs = 20; // below it, a busy machine's scheduling is all that is measured
    qInfo("p99 %lld ms quiet, %lld ms attacked; peak memory +%lld MiB", p99(quiet), p99(attacked),
        peakGrowthKiB / 1024);
    if (timesChecked) {
        QVERIFY2(p99(attacked) <= 10 * std::max(p99(quiet), floorMs),
            qPrintable(QStringLiteral("p99 %1 ms quiet, %2 ms attacked").arg(p99(quiet)).arg(p99(attacked))));
    }
    // What one address can make the service hold: its share of the request bytes held at the edge
    // and the bodies the workers are reading meanwhile, with the reading of each request bounded in
    // depth (before that bound, one such body cost +119 MiB). Three shares left no room for the
    // allocator: 36 to 48 MiB were measured against 48. (The sanitizers keep freed memory a while.)
    if (timesChecked)
        QVERIFY2(peakGrowthKiB < qint64(ServiceLimits::bufferedRequestBytesPerAddress / 1024) * 4,
            qPrintable(QStringLiteral("peak grew by %1 MiB").arg(peakGrowthKiB / 1024)));
}

void ServerAbuseTest::stopsPromptlyUnderAttack()
{
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.pbkdf2Iterations = 300000; // a login long enough to be under way at the signal
    ServiceUnderTest service(options);
    QVERIFY(service.isReady());
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    idle.reserve(workers);
    for (int i = 0; i < workers; ++i)
        idle.push_back(std::make_unique<LoopbackClient>(service.port()));
    LoopbackClient dripping(service.port());
    QVERIFY(dripping.send("POST / HT"));

    LoopbackClient loggingIn(service.port());
    const QByteArray body = envelope(service.endpoint(), login(phone, password));
    QVERIFY(loggingIn.send(
        LoopbackClient::request("Content-Length: " + QByteArray::number(body.size()) + "\r\n", body)));
    // Answered after the login was sent, so the login has been taken up by then.
    QVERIFY(service.call(queryVersionInfo("1.0.0", "201210261800")));

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    ::kill(pid_t(service.processId()), SIGTERM);
    // It accepts nothing more at once and drops the idle and the dripping connections.
    QTRY_VERIFY_WITH_TIMEOUT(!LoopbackClient(service.port()).isConnected(), 2000);
    for (const auto &connection : idle)
        QVERIFY(connection->waitClosed(2000));
    // A client that keeps sending is dropped too, however often a byte comes.
    QElapsedTimer dripped;
    dripped.start();
    while (!dripping.waitClosed(100) && dripped.elapsed() < 2000)
        dripping.send("T", 100);
    QVERIFY(dripping.isClosed());
    // The login under way is still answered.
    const HttpAnswer answer
        = loggingIn.readAnswer(int(std::chrono::milliseconds(ServiceLimits::stopGrace).count()));
    QCOMPARE(answer.status, 200);
    QVERIFY(loginResult(AnswerDecoder::decryptedReturn(answer.body)).accepted);
    QCOMPARE(service.stopWith(SIGTERM), 0);
    if (timesChecked)
        QVERIFY2(sinceSignal.elapsed() < 4000, qPrintable(QString::number(sinceSignal.elapsed())));
}

void ServerAbuseTest::guessingSlowsOnlyTheGuesser()
{
    // One agent guessed from one address: that pair is held back after the free failures.
    for (int i = 0; i < LoginThrottle::freeFailuresPerAgent; ++i)
        QVERIFY(!loginFrom(m_service, "127.0.0.2", phone, "guess").result.accepted);
    QVERIFY(!loginFrom(m_service, "127.0.0.2", phone, password).result.accepted);
    QVERIFY(loginFrom(m_service, "127.0.0.3", phone, password).result.accepted);
    // The window ends: the right password from the guessing address works again.
    QTRY_VERIFY_WITH_TIMEOUT(loginFrom(m_service, "127.0.0.2", phone, password).result.accepted, 5000);

    // Many agents guessed from one address: the address is held back, others are not.
    for (int i = 0; i < LoginThrottle::freeFailuresPerAddress; ++i)
        QVERIFY(!loginFrom(
            m_service, "127.0.0.4", QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0')), "x")
                     .result.accepted);
    QVERIFY(!loginFrom(m_service, "127.0.0.4", phone, password).result.accepted);
    QVERIFY(loginFrom(m_service, "127.0.0.5", phone, password).result.accepted);

    // Every line carries its UTC time and the client's address.
    const QString log = QString::fromUtf8(m_service.log());
    const QString time = QStringLiteral(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z brisa\.server: )");
    QVERIFY(log.contains(QRegularExpression(time + R"(127\.0\.0\.2:\d+ login refused \(throttled\))")));
    QVERIFY(log.contains(QRegularExpression(time + R"(127\.0\.0\.3:\d+ login accepted)")));
    QVERIFY(log.contains(QRegularExpression(time + R"(127\.0\.0\.4:\d+ login refused \(throttled\))")));
}

void ServerAbuseTest::concurrentLoginsFromOneAddressPass()
{
    // An office behind one address: more logins at once than the free failures, none of them wrong.
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.pbkdf2Iterations = 100000; // so that many are checked at the same time
    ServiceUnderTest service(options);
    QVERIFY(service.isReady());
    constexpr int clients = 2 * LoginThrottle::freeFailuresPerAddress;
    std::vector<std::thread> threads;
    threads.reserve(clients);
    std::atomic<int> accepted = 0;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            if (loginFrom(service, "127.0.0.6", phone, password).result.accepted)
                ++accepted;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(accepted.load(), clients);
}

// Behind a reverse proxy every request comes from the proxy: the client it names is throttled,
// not the proxy, and no other peer can name a client.
void ServerAbuseTest::trustedProxyNamesTheClient()
{
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.extraArguments = QStringList { "--trusted-proxy", "127.0.0.7" };
    ServiceUnderTest service(options);
    QVERIFY2(service.isReady(), qPrintable(service.errorText()));
    const QByteArray guesser = "X-Forwarded-For: 198.51.100.1\r\n";
    const QByteArray other = "X-Forwarded-For: 203.0.113.9, 198.51.100.2\r\n";
    for (int i = 0; i < LoginThrottle::freeFailuresPerAgent; ++i)
        QVERIFY(!service.loginFrom("127.0.0.7", phone, "guess", guesser));
    QVERIFY(!service.loginFrom("127.0.0.7", phone, password, guesser));
    QVERIFY(service.loginFrom("127.0.0.7", phone, password, other));
    // From a peer not trusted the header names nobody: that peer is the client.
    QVERIFY(service.loginFrom("127.0.0.8", phone, password, guesser));
    for (int i = 0; i < LoginThrottle::freeFailuresPerAgent; ++i)
        QVERIFY(!service.loginFrom("127.0.0.8", phone, "guess", other));
    QVERIFY(!service.loginFrom("127.0.0.8", phone, password, guesser));
    QVERIFY(service.loginFrom("127.0.0.7", phone, password, other));

    const QString log = QString::fromUtf8(service.log());
    QVERIFY(log.contains(
        QRegularExpression(R"(198\.51\.100\.1 via 127\.0\.0\.7:\d+ login refused \(throttled\))")));
    QVERIFY(log.contains(QRegularExpression(R"( 127\.0\.0\.8:\d+ login refused \(throttled\))")));
}

// A burst of guesses from a new address, all sent before any has failed: no more of them are
// checked at a time than the address has free failures, and once failures are counted the rest are
// refused unchecked.
void ServerAbuseTest::guessesAtOnceGetNoMoreChecks()
{
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.pbkdf2Iterations = 100000; // so that they overlap
    ServiceUnderTest service(options);
    QVERIFY(service.isReady());
    constexpr int guesses = 64;
    std::vector<std::thread> threads;
    threads.reserve(guesses);
    std::atomic<int> accepted = 0;
    for (int i = 0; i < guesses; ++i) {
        threads.emplace_back([&] {
            if (loginFrom(service, "127.0.0.13", phone, "guess").result.accepted)
                ++accepted;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(accepted.load(), 0);
    const QString log = QString::fromUtf8(service.log());
    const auto lines = [&](const char *outcome) {
        return log.count(QRegularExpression(QStringLiteral(R"(127\.0\.0\.13:\d+ login %1)").arg(outcome)));
    };
    const qsizetype checked = lines("rejected");
    QCOMPARE(checked + lines(R"(refused \((throttled|busy)\))"), guesses);
    // Those let through at once, and the few that take a turn while the first failures are counted.
    QVERIFY2(checked < LoginThrottle::freeFailuresPerAddress + LoginThrottle::freeFailuresPerAgent,
        qPrintable(QString::number(checked)));
    // The address's own agent, logging in from elsewhere, is not held back.
    QVERIFY(loginFrom(service, "127.0.0.14", phone, password).result.accepted);
}

void ServerAbuseTest::loginCostHidesWhoExists()
{
    if (!timesChecked)
        QSKIP("answer times are compared in the normal build only");
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.pbkdf2Iterations = 200000; // the service's own default
    ServiceUnderTest service(options);
    QVERIFY(service.isReady());
    // An agent whose password was hashed with a much lighter work factor.
    const QString light = QStringLiteral("15000000077");
    QCOMPARE(
        service.admin({ "agent-set", "--phone", light, "--pbkdf2-iterations", "1000" }, "light\n").exitCode,
        0);

    std::vector<qint64> unknown, wrong;
    // Fewer than the agent's free failures, so that every one of them is hashed.
    for (int i = 0; i < LoginThrottle::freeFailuresPerAgent - 1; ++i) {
        unknown.push_back(loginFrom(service, "127.0.0.10", QStringLiteral("1370000000%1").arg(i), "x").ms);
        wrong.push_back(loginFrom(service, "127.0.0.11", light, "x").ms);
    }
    // Neither tells the other apart: the same work for both.
    QVERIFY2(fastest(wrong) * 2 > fastest(unknown) && fastest(unknown) * 2 > fastest(wrong),
        qPrintable(
            QStringLiteral("unknown %1 ms, wrong password %2 ms").arg(fastest(unknown)).arg(fastest(wrong))));

    // A throttled login is answered without that work.
    for (int i = 0; i < LoginThrottle::freeFailuresPerAgent; ++i)
        loginFrom(service, "127.0.0.12", light, "x");
    const TimedLogin throttled = loginFrom(service, "127.0.0.12", light, "light");
    QVERIFY(!throttled.result.accepted);
    QVERIFY2(throttled.ms * 4 < fastest(wrong),
        qPrintable(
            QStringLiteral("throttled %1 ms, wrong password %2 ms").arg(throttled.ms).arg(fastest(wrong))));
}

QTEST_GUILESS_MAIN(ServerAbuseTest)
#include "tst_server_abuse.moc"
