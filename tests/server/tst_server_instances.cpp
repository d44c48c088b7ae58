// Two instances of the service on one store, as behind a load balancer: whatever one of them
// was told, the other answers alike, since neither keeps state of its own; failed logins
// included, which count once whichever instance they reach.
#include "LoginThrottle.h"
#include "ServiceUnderTest.h"

#include "ClientSettings.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace ServiceOperations;

namespace {

const QString agent = ServiceUnderTest::demoPhone();
// The data version that the client claims to have; it is older than the stamp published in the
// last test, so an update is due.
const QString shippedDataVersion = QStringLiteral("201210261800");

// Log lines of a login's outcome from addresses 127.0.0.FIRST to LAST, in both logs.
int loginLines(const QByteArray &logs, const QString &outcome, int first, int last)
{
    int lines = 0;
    const QRegularExpression line(QStringLiteral(R"(127\.0\.0\.(\d+):\d+ login %1)").arg(outcome));
    for (auto it = line.globalMatch(QString::fromUtf8(logs)); it.hasNext();) {
        const int address = it.next().captured(1).toInt();
        lines += address >= first && address <= last ? 1 : 0;
    }
    return lines;
}

// The first instance has already seeded the shared store, so this one is started without the demo
// and takes the store as it finds it.
ServiceProcess::Options secondInstance(const SharedStore &store)
{
    ServiceProcess::Options options = store.apply(ServiceUnderTest::defaultOptions());
    options.demo = false;
    return options;
}

} // namespace

class ServerInstancesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tokenServesOnTheOther_data();
    void tokenServesOnTheOther();
    void recommendationCountsOnceOnBoth_data();
    void recommendationCountsOnceOnBoth();
    void publishedCatalogueIsWhatBothOffer();
    void failuresCountOnceOnBoth();
    void guesserMovingOnIsNotAllChecked();

private:
    void addAgent(const QString &phone, const QString &password);
    const ServiceUnderTest &instance(int index) const { return index == 0 ? m_first : m_second; }
    qint64 countedThisMonth(int index) const;

    // Members are built in the order of declaration, and both services take their options from the
    // store, so it must stay first. The first instance also has to precede the second, since it is
    // the one that seeds. Destruction runs the other way round, so the store goes last.
    SharedStore m_store;
    ServiceUnderTest m_first { m_store.apply(ServiceUnderTest::defaultOptions()) };
    ServiceUnderTest m_second { secondInstance(m_store) };
};

void ServerInstancesTest::initTestCase()
{
    QVERIFY2(m_first.isReady(), qPrintable(m_first.errorText()));
    QVERIFY2(m_second.isReady(), qPrintable(m_second.errorText()));
    // With equal ports both members could be talking to one process, and every comparison between
    // them would hold without meaning.
    QVERIFY(m_first.port() != m_second.port());
}

void ServerInstancesTest::tokenServesOnTheOther_data()
{
    QTest::addColumn<int>("issuing");
    QTest::addColumn<int>("asked");
    QTest::newRow("issued by the first, asked of the second") << 0 << 1;
    QTest::newRow("issued by the second, asked of the first") << 1 << 0;
}

void ServerInstancesTest::tokenServesOnTheOther()
{
    QFETCH(int, issuing);
    QFETCH(int, asked);
    const QString token = instance(issuing).login(agent, ServiceUnderTest::demoPassword());
    QVERIFY(!token.isEmpty());
    QVERIFY(hasMembers(jsonOf(instance(asked).call(queryUserInfo(agent, token)))));
    QVERIFY(hasMembers(jsonOf(instance(asked).call(queryBankInfo(agent, token)))));
}

// Logs in and queries on the same instance, so the number is that instance's own view. The range
// starts and ends with the current month, hence the first entry is the one wanted. A failed call
// and a month without records both count as 0.
qint64 ServerInstancesTest::countedThisMonth(int index) const
{
    const QString month = QDate::currentDate().toString(u"yyyyMM");
    const QString token = instance(index).login(agent, ServiceUnderTest::demoPassword());
    const auto months = arrayOf(instance(index).call(queryRecommendRecords(agent, month, month, token)));
    if (!months || months->isEmpty())
        return 0;
    return months->first().toObject().value("totalRecommend").toInteger();
}

// The customers differ, so the record of one row is not found when the other row counts its own.
void ServerInstancesTest::recommendationCountsOnceOnBoth_data()
{
    QTest::addColumn<int>("receiving");
    QTest::addColumn<QString>("customer");
    QTest::newRow("sent to the first") << 0 << "13911110001";
    QTest::newRow("sent to the second") << 1 << "13911110002";
}

void ServerInstancesTest::recommendationCountsOnceOnBoth()
{
    QFETCH(int, receiving);
    QFETCH(QString, customer);
    // The count is measured and not assumed, because the demo data and the row before may have
    // added to it. If both instances say 5 now, both must say 6 after the message, whichever
    // received it.
    const qint64 before = countedThisMonth(0);
    QCOMPARE(countedThisMonth(1), before);
    QCOMPARE(instance(receiving).call(mockUpSMS(agent, familySmsContent(customer, "13987654321", "QYW"))),
        QStringLiteral("0"));
    QCOMPARE(countedThisMonth(0), before + 1);
    QCOMPARE(countedThisMonth(1), before + 1);
    // A matching total could still hide a record stored twice; the list of recommendations must
    // hold this customer exactly once.
    QCOMPARE(m_first.recommendations(agent).filter(customer).size(), 1);
}

// Published with the administration commands on the shared store; neither instance is told.
void ServerInstancesTest::publishedCatalogueIsWhatBothOffer()
{
    // A catalogue with a single entry, which the hot list refers to by its code. It is small
    // enough that an answer mixed with the demo catalogue would be noticed.
    const QByteArray custom = R"({"busiInfo":[{"id":1,"busiName":"来电显示","busiCode":"LDXS",
        "busiIcon":"a.png","busiAlias":"ldxs","busiDesc":"显示来电号码","busiMoney":"5元/月","isLeaf":1,
        "parentId":0}],"busiHotInfo":[{"busiCode":"LDXS"}]})";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("catalogue.json")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(custom) == custom.size());
    // Closing writes out the buffered data. Without it the import, which runs in another process,
    // could read an empty or partial file.
    file.close();
    const AdminResult imported = m_first.admin({ "catalogue-import", "--file", file.fileName() });
    QVERIFY2(imported.exitCode == 0, imported.standardError.constData());
    const AdminResult published = m_first.admin({ "publish-catalogue", "--stamp", "201401010000" });
    QVERIFY2(published.exitCode == 0, published.standardError.constData());

    // Parsed from the same bytes that were imported, so the comparison is about values and array
    // order and not about spacing or the order of members.
    const QJsonObject expected = QJsonDocument::fromJson(custom).object();
    for (int i : { 0, 1 }) {
        QCOMPARE(arrayOf(instance(i).call(queryBusiInfo())), expected.value("busiInfo").toArray());
        QCOMPARE(arrayOf(instance(i).call(queryBusiHotInfo())), expected.value("busiHotInfo").toArray());
        // The client reports 201210261800 and the published stamp is 201401010000. Both instances
        // must offer that newer version, although each was running before it was published.
        const auto answer
            = objectOf(instance(i).call(queryVersionInfo(ClientSettings::appVersion(), shippedDataVersion)));
        QVERIFY(answer);
        QCOMPARE(answer->value("status").toInt(), 2);
        QCOMPARE(answer->value("phoneUpdateCfg").toObject().value("versionCode").toString(),
            QStringLiteral("201401010000"));
    }
}

void ServerInstancesTest::addAgent(const QString &phone, const QString &password)
{
    const AdminResult added = m_first.admin({ "agent-set", "--phone", phone }, password.toUtf8() + '\n');
    QVERIFY2(added.exitCode == 0, added.standardError.constData());
}

void ServerInstancesTest::failuresCountOnceOnBoth()
{
    const QString phone = QStringLiteral("15000000031");
    const QString password = QStringLiteral("right");
    addAgent(phone, password);
    // The free failures spread over both instances are used up once.
    for (int i = 0; i < LoginThrottle::freeFailuresPerAgent; ++i)
        QVERIFY(!instance(i % 2).loginFrom("127.0.0.2", phone, QStringLiteral("guess")));
    for (int i : { 0, 1 }) {
        QVERIFY(!instance(i).loginFrom("127.0.0.2", phone, password));
        QVERIFY(instance(i).loginFrom("127.0.0.3", phone, password));
    }
    const QByteArray logs = m_first.log() + m_second.log();
    QCOMPARE(loginLines(logs, QStringLiteral("refused \\(throttled\\)"), 2, 2), 2);
}

// A guesser that takes a new address every five failures: once the agent is past its free
// failures across addresses, each new address gets one guess checked, the rest are refused
// unchecked, and the agent itself still logs in from an address of its own.
void ServerInstancesTest::guesserMovingOnIsNotAllChecked()
{
    const QString phone = QStringLiteral("15000000032");
    const QString password = QStringLiteral("right");
    addAgent(phone, password);
    constexpr int firstAddress = 10;
    constexpr int addresses = 8;
    int guesses = 0;
    for (int a = firstAddress; a < firstAddress + addresses; ++a) {
        const QByteArray source = "127.0.0." + QByteArray::number(a);
        for (int i = 0; i < 5; ++i, ++guesses)
            QVERIFY(!instance(guesses % 2).loginFrom(source, phone, QStringLiteral("guess")));
    }
    QVERIFY(instance(0).loginFrom("127.0.0.99", phone, password));
    QVERIFY(instance(1).loginFrom("127.0.0.98", phone, password));

    const QByteArray logs = m_first.log() + m_second.log();
    const int checked
        = loginLines(logs, QStringLiteral("rejected"), firstAddress, firstAddress + addresses - 1);
    const int refused = loginLines(
        logs, QStringLiteral("refused \\(throttled\\)"), firstAddress, firstAddress + addresses - 1);
    QCOMPARE(checked + refused, guesses);
    // The free failures, then one guess per new address (windows are longer than this run).
    QVERIFY2(checked <= LoginThrottle::freeFailuresAcrossAddresses + addresses,
        qPrintable(QStringLiteral("%1 of %2 guesses checked").arg(checked).arg(guesses)));
}

QTEST_GUILESS_MAIN(ServerInstancesTest)
#include "tst_server_instances.moc"
