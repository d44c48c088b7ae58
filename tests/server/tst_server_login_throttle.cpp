// The login throttle on each kind of store, driven directly with chosen times, through two
// stores opened on the same database as two instances would; and the budget of hashes.
#include "HashBudget.h"
#include "LoginThrottle.h"
#include "ScratchStore.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using Outcome = LoginThrottle::Outcome;

namespace {

constexpr std::int64_t start = 1'800'000'000'000; // ms since the epoch
constexpr std::int64_t second = 1000;
const QString agent = QStringLiteral("13800138000");

QString group(int n)
{
    return QStringLiteral("192.0.2.%1").arg(n);
}

} // namespace

class ServerLoginThrottleTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void agentFromOneAddressWaitsItsWindow_data() { ScratchStore::addKinds(); }
    void agentFromOneAddressWaitsItsWindow();
    void addressAcrossAgentsWaitsItsWindow_data() { ScratchStore::addKinds(); }
    void addressAcrossAgentsWaitsItsWindow();
    void guesserMovingOnGetsOneGuessPerAddress_data() { ScratchStore::addKinds(); }
    void guesserMovingOnGetsOneGuessPerAddress();
    void failuresAreForgottenAfterTheirTime_data() { ScratchStore::addKinds(); }
    void failuresAreForgottenAfterTheirTime();
    void budgetKeepsItsShareForCleanLogins();

private:
    // Through the two stores in turn, as logins spread over two instances.
    StoreSession &instance(int n) { return **(n % 2 == 0 ? m_firstLease : m_secondLease); }
    LoginThrottle::Attempt begin(int n, const QString &phone, const QString &from, std::int64_t at)
    {
        return LoginThrottle::begin(instance(n), phone, from, at);
    }
    // A login that checks a wrong password, or is refused before.
    bool guess(int n, const QString &phone, const QString &from, std::int64_t at)
    {
        const LoginThrottle::Attempt attempt = begin(n, phone, from, at);
        LoginThrottle::end(instance(n), attempt, Outcome::Refused, at);
        return attempt.admitted();
    }

    std::unique_ptr<ScratchStore> m_store;
    std::unique_ptr<StoreBackend> m_first;
    std::unique_ptr<StoreBackend> m_second;
    std::unique_ptr<SessionPool::Lease> m_firstLease;
    std::unique_ptr<SessionPool::Lease> m_secondLease;
};

void ServerLoginThrottleTest::init()
{
    if (QTest::currentDataTag() == nullptr)
        return;
    QFETCH(QString, store);
    m_store = std::make_unique<ScratchStore>(store);
    QVERIFY2(m_store->isReady(), qPrintable(m_store->errorText()));
    m_first = m_store->open();
    m_second = m_store->open();
    // A lease cannot move: it is made in place from what borrow() gives.
    m_firstLease.reset(new SessionPool::Lease(m_first->borrow()));
    m_secondLease.reset(new SessionPool::Lease(m_second->borrow()));
}

void ServerLoginThrottleTest::cleanup()
{
    m_firstLease.reset();
    m_secondLease.reset();
    m_first.reset();
    m_second.reset();
    m_store.reset();
}

void ServerLoginThrottleTest::agentFromOneAddressWaitsItsWindow()
{
    std::int64_t at = start;
    for (int i = 0; i < LoginThrottle::freeFailuresPerAgent; ++i)
        QVERIFY(guess(i, agent, group(1), at += 10));
    // Held back on both instances; another address is not.
    QVERIFY(!begin(0, agent, group(1), at + 10).admitted());
    QVERIFY(!begin(1, agent, group(1), at + 10).admitted());
    const LoginThrottle::Attempt elsewhere = begin(0, agent, group(2), at + 10);
    QVERIFY(elsewhere.admitted());
    LoginThrottle::end(instance(0), elsewhere, Outcome::Accepted, at + 10);

    // After the window, one attempt at a time, whichever instance asks.
    at += LoginThrottle::firstWindow.count() * second;
    const LoginThrottle::Attempt first = begin(0, agent, group(1), at);
    QVERIFY(first.admitted());
    QVERIFY(!begin(1, agent, group(1), at + 1).admitted());
    // An attempt that could not finish gives its turn back.
    LoginThrottle::end(instance(0), first, Outcome::Abandoned, at + 2);
    const LoginThrottle::Attempt next = begin(1, agent, group(1), at + 3);
    QVERIFY(next.admitted());
    // A wrong password now doubles the window; a right one after it clears the pair.
    LoginThrottle::end(instance(1), next, Outcome::Refused, at + 3);
    QVERIFY(!begin(0, agent, group(1), at + 3 + 2 * second - 10).admitted());
    const LoginThrottle::Attempt right = begin(0, agent, group(1), at + 3 + 2 * second);
    QVERIFY(right.admitted());
    LoginThrottle::end(instance(0), right, Outcome::Accepted, at + 3 + 2 * second);
    for (int i = 0; i < LoginThrottle::freeFailuresPerAgent - 1; ++i)
        QVERIFY(guess(i, agent, group(1), at + 3 * second + i));
}

void ServerLoginThrottleTest::addressAcrossAgentsWaitsItsWindow()
{
    std::int64_t at = start;
    for (int i = 0; i < LoginThrottle::freeFailuresPerAddress; ++i)
        QVERIFY(guess(i, QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0')), group(1), at += 10));
    // Any agent from that address waits, even one never tried; from elsewhere, none does.
    QVERIFY(!begin(1, agent, group(1), at + 10).admitted());
    QVERIFY(begin(0, agent, group(2), at + 10).admitted());
    // An IPv6 group is one address however many hosts it holds.
    const QString v6 = QStringLiteral("2001:db8:1:2::/64");
    for (int i = 0; i < LoginThrottle::freeFailuresPerAddress; ++i)
        QVERIFY(guess(i, QStringLiteral("1370000%1").arg(i, 4, 10, QLatin1Char('0')), v6, at += 10));
    QVERIFY(!begin(0, agent, v6, at + 10).admitted());
}

void ServerLoginThrottleTest::guesserMovingOnGetsOneGuessPerAddress()
{
    // Two failures from each address, below what one address may fail for one agent.
    std::int64_t at = start;
    int address = 1;
    for (int i = 0; i < LoginThrottle::freeFailuresAcrossAddresses; ++i) {
        QVERIFY(guess(i, agent, group(address), at += 10));
        address += i % 2;
    }
    // Past the agent's free failures: an address that failed for it waits for the agent's
    // window, though it has failures to spare itself.
    QVERIFY(!begin(0, agent, group(1), at + 10).admitted());
    // A new address gets its first guess, and then waits too.
    QVERIFY(guess(1, agent, group(50), at + 20));
    QVERIFY(!begin(0, agent, group(50), at + 30).admitted());
    // The agent itself, from an address that failed for nobody, is never held back.
    const LoginThrottle::Attempt own = begin(1, agent, group(99), at + 40);
    QVERIFY(own.admitted());
    QVERIFY(!own.clean()); // its logins draw on the budget with the guesser's
    LoginThrottle::end(instance(1), own, Outcome::Accepted, at + 40);
    // Once it logged in there, that address is its own: its logins keep the reserve.
    const LoginThrottle::Attempt again = begin(0, agent, group(99), at + 50);
    QVERIFY(again.admitted());
    QVERIFY(again.clean());
    // Another agent from a new address is clean.
    QVERIFY(begin(0, QStringLiteral("13900000001"), group(98), at + 50).clean());
}

void ServerLoginThrottleTest::failuresAreForgottenAfterTheirTime()
{
    std::int64_t at = start;
    for (int i = 0; i < LoginThrottle::freeFailuresPerAgent; ++i)
        QVERIFY(guess(i, agent, group(1), at += 10));
    QVERIFY(!begin(0, agent, group(1), at + 10).admitted());
    const std::int64_t later = at + std::chrono::milliseconds(LoginThrottle::memory).count() + 10;
    LoginThrottle::forgetOld(instance(1), later);
    const auto rows = [&] {
        auto query = instance(0).prepare("SELECT count(*) FROM login_failures");
        query->step();
        return query->integer(0);
    };
    QCOMPARE(rows(), 0);
    const LoginThrottle::Attempt fresh = begin(0, agent, group(1), later);
    QVERIFY(fresh.admitted());
    QVERIFY(fresh.clean());
}

void ServerLoginThrottleTest::budgetKeepsItsShareForCleanLogins()
{
    constexpr double rate = 10; // hashes per second, half of them reserved; two seconds at once
    HashBudget budget(rate, 0.5, 1);
    const std::chrono::milliseconds noWait { 0 };
    int others = 0;
    while (others < 100 && budget.take(false, noWait))
        ++others;
    QCOMPARE(others, 10);
    int clean = 0;
    while (clean < 100 && budget.take(true, noWait))
        ++clean;
    QCOMPARE(clean, 10);
    // The others could not take the reserve. Spent: a login that cannot have its hash soon
    // enough is turned away at once...
    QVERIFY(!budget.take(false, std::chrono::milliseconds(50)));
    // ...otherwise it waits for the next one.
    QElapsedTimer waited;
    waited.start();
    QVERIFY(budget.take(true, std::chrono::milliseconds(2000)));
    QVERIFY2(waited.elapsed() >= 50, qPrintable(QString::number(waited.elapsed())));
}

QTEST_GUILESS_MAIN(ServerLoginThrottleTest)
#include "tst_server_login_throttle.moc"
