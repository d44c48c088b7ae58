// brisa-service --demo on the data folders a developer starts it with: a folder without a
// service database is seeded, whatever else it holds (a log written there first), and one
// with a database is used as it is (on PostgreSQL: a database with the service's tables); the
// service says at start which it was.
#include "ServiceUnderTest.h"

#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace ServiceOperations;

namespace {

// Both texts are fragments around the name of the store: the first stops before it and the second
// starts after it, so they match wherever the store lies.
const QByteArray seededLine = "brisa-service: demo data seeded into ";
const QByteArray reusedLine = " already exists; used as it is, no demo data seeded";

// True only if every byte was accepted. Empty content counts as written, since write() returns 0
// and the size is 0, which is how the hidden file is made.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Holds no service as a member: what is tested is the start itself, so each test sets up its store
// and starts its own.
class ServerDemoTest : public QObject
{
    Q_OBJECT

private slots:
    void seedsAFolderWithoutADatabase_data();
    void seedsAFolderWithoutADatabase();
    void usesADatabaseAsItIs_data();
    void usesADatabaseAsItIs();
    void saysNothingWithoutDemo();
};

void ServerDemoTest::seedsAFolderWithoutADatabase_data()
{
    QTest::addColumn<QString>("contents");
    QTest::newRow("no folder yet") << "none";
    QTest::newRow("empty folder") << "empty";
    QTest::newRow("a log written there first") << "log";
    QTest::newRow("a hidden file") << "hidden";
}

// Each row prepares a folder that has no database and expects the same outcome, so the decision to
// seed must rest on the database and not on whether the folder exists or is empty.
void ServerDemoTest::seedsAFolderWithoutADatabase()
{
    if (ServiceUnderTest::isPostgres())
        QSKIP("a PostgreSQL store has no folder; every other test starts on a fresh seeded database");
    QFETCH(QString, contents);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // A subfolder, because QTemporaryDir has already created its own: in the "none" row this path
    // does not exist and is left for the service to make.
    const QString data = scratch.filePath(QStringLiteral("data"));
    if (contents != u"none")
        QVERIFY(QDir().mkpath(data));
    if (contents == u"log")
        QVERIFY(writeFile(data + QStringLiteral("/brisa-service.log"), "started by scripts/run\n"));
    if (contents == u"hidden")
        QVERIFY(writeFile(data + QStringLiteral("/.keep"), ""));

    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.dataDir = data;
    const ServiceUnderTest service(options);
    QVERIFY2(service.isReady(), qPrintable(service.errorText()));

    QVERIFY2(service.startOutput().contains(seededLine), service.startOutput().constData());
    QVERIFY(!service.login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword()).isEmpty());
    // Agents and catalogue are separate parts of the demo data, so the login alone would not show
    // that the catalogue was seeded.
    const std::optional<QJsonArray> catalogue = arrayOf(service.call(queryBusiInfo()));
    QVERIFY(catalogue && !catalogue->isEmpty());
}

void ServerDemoTest::usesADatabaseAsItIs_data()
{
    QTest::addColumn<bool>("seededBefore");
    QTest::newRow("made without the demo") << false;
    QTest::newRow("seeded on an earlier start") << true;
}

void ServerDemoTest::usesADatabaseAsItIs()
{
    QFETCH(bool, seededBefore);
    // Declared before both services, so it is destroyed after them and the store outlasts their
    // use of it.
    const SharedStore store;
    ServiceProcess::Options options = store.apply(ServiceUnderTest::defaultOptions());
    options.demo = seededBefore;
    QStringList recordsBefore;
    {
        // The inner scope destroys this service before the next one is built on the same store, so
        // the two runs follow each other.
        const ServiceUnderTest earlier(options);
        QVERIFY2(earlier.isReady(), qPrintable(earlier.errorText()));
        recordsBefore = earlier.recommendations(ServiceUnderTest::demoPhone());
    }

    options.demo = true;
    const ServiceUnderTest service(options);
    QVERIFY2(service.isReady(), qPrintable(service.errorText()));

    QVERIFY2(service.startOutput().contains(reusedLine), service.startOutput().constData());
    QVERIFY(!service.startOutput().contains(seededLine));
    // Checks the setup: a store made without the demo has no records and a seeded one has some.
    // Otherwise the next comparison could hold between two empty lists in both rows.
    QCOMPARE(recordsBefore.isEmpty(), !seededBefore);
    // Seeding again would add records to the store made without the demo, or could change those of
    // the seeded one.
    QCOMPARE(service.recommendations(ServiceUnderTest::demoPhone()), recordsBefore);
    QCOMPARE(!service.login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword()).isEmpty(),
        seededBefore);
}

// Looks for the bare word, so neither the seeding message nor any other mention of the demo may
// appear.
void ServerDemoTest::saysNothingWithoutDemo()
{
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.demo = false;
    const ServiceUnderTest service(options);
    QVERIFY2(service.isReady(), qPrintable(service.errorText()));
    QVERIFY(!service.startOutput().contains("demo"));
}

QTEST_GUILESS_MAIN(ServerDemoTest)
#include "tst_server_demo.moc"
