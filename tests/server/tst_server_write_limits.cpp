// Writes anyone may make without logging in (feedback and recommendations), sent by clients on
// distinct loopback addresses: past its address's budget a write is answered as failed and not
// stored, an honest client elsewhere still has each of its writes stored once, all addresses
// together stay within a bound, and an attack grows the store by a bounded amount. Every loop is
// bounded in count and time.
#include "ParameterLimits.h"
#include "ServiceUnderTest.h"
#include "WriteLimits.h"

#include "ServiceOperations.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace ServiceOperations;

namespace {

enum class Kind { Feedback, Recommendation };

const QString phone = ServiceUnderTest::demoPhone();
const QByteArray honest = "127.0.0.1";

// A write told apart from every other by its number.
ServiceCall write(Kind kind, int number, const QString &text = {})
{
    if (kind == Kind::Feedback)
        return saveSuggestInfo(phone, "其他", text.isEmpty() ? QStringLiteral("建议 %1").arg(number) : text);
    return mockUpSMS(
        phone, businessSmsContent(QStringLiteral("147%1").arg(number, 8, 10, QChar(u'0')), "HF001"));
}

// How many writes of a number are stored; -1 for all of the kind.
std::int64_t stored(const ServiceUnderTest &service, Kind kind, int number = -1)
{
    QByteArray sql = kind == Kind::Feedback ? "SELECT count(*) FROM suggestions"
                                            : "SELECT count(*) FROM recommendations";
    if (number >= 0) {
        sql += kind == Kind::Feedback
            ? " WHERE suggest_content = '建议 " + QByteArray::number(number) + "'"
            : " WHERE customer_number = '147" + QByteArray::number(number).rightJustified(8, '0') + "'";
    }
    return service.queryNumber(sql.constData());
}

// The failure answer of each kind's operation.
QString refusal(Kind kind)
{
    return kind == Kind::Feedback ? QStringLiteral("1") : QStringLiteral("4");
}

int perGroup(Kind kind)
{
    const WriteLimits::PerMinute defaults;
    return kind == Kind::Feedback ? defaults.feedback : defaults.recommendations;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class ServerWriteLimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pastItsBudgetAnAddressIsRefused_data();
    void pastItsBudgetAnAddressIsRefused();
    void allAddressesTogetherStayBounded_data();
    void allAddressesTogetherStayBounded();
    void attackGrowsTheStoreBoundedly();
    void budgetsComeBackWithTheWindow();

private:
    ServiceUnderTest m_service;
};

void ServerWriteLimitsTest::initTestCase()
{
    QVERIFY2(m_service.isReady(), m_service.log().constData());
}

void ServerWriteLimitsTest::pastItsBudgetAnAddressIsRefused_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("attacker");
    QTest::newRow("feedback") << Kind::Feedback << QByteArray("127.0.0.2");
    QTest::newRow("recommendations") << Kind::Recommendation << QByteArray("127.0.0.3");
}

void ServerWriteLimitsTest::pastItsBudgetAnAddressIsRefused()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, attacker);
    const int budget = perGroup(kind);
    const std::int64_t before = stored(m_service, kind);
    QElapsedTimer elapsed;
    elapsed.start();
    for (int n = 0; n < budget + 5; ++n) {
        const bool within = n < budget;
        const std::optional<QString> answer = m_service.callFrom(attacker, write(kind, 1000 + n));
        QCOMPARE(answer, std::optional<QString>(within ? QStringLiteral("0") : refusal(kind)));
        QCOMPARE(stored(m_service, kind, 1000 + n), within ? 1 : 0);
    }
    // All of it within one window, so no second budget was handed out meanwhile.
    QVERIFY(elapsed.elapsed() < 50000);
    QCOMPARE(stored(m_service, kind) - before, budget);
    // Another address has its budget of its own: its writes are stored, each once.
    for (int n = 0; n < 2; ++n) {
        QCOMPARE(m_service.callFrom(honest, write(kind, 2000 + n)), std::optional<QString>("0"));
        QCOMPARE(stored(m_service, kind, 2000 + n), 1);
    }
    QCOMPARE(m_service.callFrom(attacker, write(kind, 3000)), std::optional<QString>(refusal(kind)));
    QVERIFY(m_service.log().contains("refused (write limit)"));
}

void ServerWriteLimitsTest::allAddressesTogetherStayBounded_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("feedback") << Kind::Feedback;
    QTest::newRow("recommendations") << Kind::Recommendation;
}

void ServerWriteLimitsTest::allAddressesTogetherStayBounded()
{
    QFETCH(Kind, kind);
    // A small budget, so that few addresses reach the bound of all together.
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.extraArguments
        = QStringList { "--feedback-per-minute", "2", "--recommendations-per-minute", "2" };
    const ServiceUnderTest service(options);
    QVERIFY2(service.isReady(), service.log().constData());
    const int total = 2 * WriteLimits::groupsAtOnce;
    const std::int64_t before = stored(service, kind);
    int accepted = 0;
    for (int address = 0; address < WriteLimits::groupsAtOnce + 5; ++address) {
        const QByteArray source = "127.0.1." + QByteArray::number(address + 1);
        int acceptedHere = 0;
        for (int n = 0; n < 3; ++n) {
            const std::optional<QString> answer = service.callFrom(source, write(kind, address * 10 + n));
            QVERIFY(answer == u"0" || answer == refusal(kind));
            acceptedHere += answer == u"0" ? 1 : 0;
        }
        QVERIFY(acceptedHere <= 2);
        accepted += acceptedHere;
    }
    QCOMPARE(accepted, total);
    QCOMPARE(stored(service, kind) - before, total);
}

void ServerWriteLimitsTest::attackGrowsTheStoreBoundedly()
{
    // Feedback at its largest from 8 connections of one address, back to back, for 3 s.
    const Kind kind = Kind::Feedback;
    const QString largest(ParameterLimits::feedbackText, u'意');
    const char *const characters = "SELECT coalesce(sum(length(suggest_content)), 0) FROM suggestions";
    const std::int64_t rowsBefore = stored(m_service, kind);
    const std::int64_t charactersBefore = m_service.queryNumber(characters);
    std::atomic<int> answered = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> attackers;
    attackers.reserve(8);
    for (int i = 0; i < 8; ++i) {
        attackers.emplace_back([&] {
            QElapsedTimer bound;
            bound.start();
            for (int n = 0; n < 100000 && bound.elapsed() < 3000; ++n) {
                const std::optional<QString> answer
                    = m_service.callFrom("127.0.0.4", write(kind, 0, largest));
                answered += answer ? 1 : 0;
                refused += answer == refusal(kind) ? 1 : 0;
            }
        });
    }
    QTest::qWait(1000);
    const std::optional<QString> own = m_service.callFrom(honest, write(kind, 4000));
    for (std::thread &attacker : attackers)
        attacker.join();
    QCOMPARE(own, std::optional<QString>("0"));
    QCOMPARE(stored(m_service, kind, 4000), 1);
    // The attack was answered throughout, and all but its first writes refused.
    QVERIFY2(answered >= 8 * 10, qPrintable(QString::number(answered)));
    QCOMPARE(refused, answered - perGroup(kind));
    const std::int64_t rows = stored(m_service, kind) - rowsBefore;
    const std::int64_t grown = m_service.queryNumber(characters) - charactersBefore;
    QCOMPARE(rows, perGroup(kind) + 1);
    QVERIFY2(
        grown <= perGroup(kind) * ParameterLimits::feedbackText + 16, qPrintable(QString::number(grown)));
    qInfo("attack: %d answered, %d refused; %lld rows and %lld characters stored", int(answered),
        int(refused), static_cast<long long>(rows), static_cast<long long>(grown));
}

// The budgets themselves, with chosen times.
void ServerWriteLimitsTest::budgetsComeBackWithTheWindow()
{
    WriteLimits limits({ 2, 3 });
    const auto start = std::chrono::steady_clock::time_point {} + std::chrono::hours(1);
    const auto at = [&](int seconds) { return start + std::chrono::seconds(seconds); };
    const auto admitted = [&](WriteLimits::Kind kind, const QString &group, int seconds) {
        return limits.admit(kind, group, at(seconds));
    };
    using K = WriteLimits::Kind;
    QVERIFY(admitted(K::Feedback, "a", 0) && admitted(K::Feedback, "a", 1));
    QVERIFY(!admitted(K::Feedback, "a", 59));
    // Each kind has its own budget.
    QVERIFY(admitted(K::Recommendation, "a", 59));
    // A window is a minute from the group's first write in it.
    QVERIFY(admitted(K::Feedback, "a", 60) && admitted(K::Feedback, "a", 60));
    QVERIFY(!admitted(K::Feedback, "a", 119));
    // All groups together: 20 groups' worth, then no group gets more, a new one neither.
    int all = 0;
    for (int g = 0; g < WriteLimits::groupsAtOnce * 2; ++g) {
        for (int n = 0; n < 3; ++n)
            all += admitted(K::Feedback, QStringLiteral("g%1").arg(g), 130) ? 1 : 0;
    }
    QCOMPARE(all, 2 * WriteLimits::groupsAtOnce);
    QVERIFY(!admitted(K::Feedback, "new", 131));
    QVERIFY(admitted(K::Feedback, "new", 190));
}

QTEST_GUILESS_MAIN(ServerWriteLimitsTest)
#include "tst_server_write_limits.moc"
