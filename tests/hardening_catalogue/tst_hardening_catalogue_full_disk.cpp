// A catalogue download that runs out of disk space: the file system layer under SQLite lets
// files grow only by a budget and answers SQLITE_FULL past it. Through the real download path
// the update reports "数据更新失败！" and the old catalogue, the favourites and the data
// version stay; with just enough room the same download succeeds.
#include "FaultVfs.h"
#include "support/CatalogueSnapshot.h"

#include "update/UpdateTestCase.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <limits>

using namespace UpdateAnswers;

namespace {

constexpr int catalogueSize = 20000;
const QString earlierVersion = QStringLiteral("201901020304");

} // namespace

class TestCatalogueFullDisk : public UpdateTestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void downloadOnFullDisk_data();
    void downloadOnFullDisk();

private:
    QString m_newCatalogue;
    qint64 m_neededBytes = 0;
};

void TestCatalogueFullDisk::initTestCase()
{
    m_newCatalogue = CatalogueSnapshot::catalogueJson(QStringLiteral("新"), catalogueSize);

    // How much the files grow until this download, replacing the shipped catalogue, has
    // committed: the write-ahead log. Copying the log into the file afterwards may run out of
    // room without losing the download, which the log keeps until a later copy succeeds.
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    SqliteUtil store(scratch.filePath(QStringLiteral("measure.sqlite3")));
    store.createDatabase();
    FaultVfs::arm(FaultVfs::Fault::GrowthBudget, std::numeric_limits<std::int64_t>::max());
    const bool replaced = store.updateBusiInfos(ServiceOperations::arrayOf(m_newCatalogue));
    m_neededBytes = FaultVfs::grownLogBytes();
    FaultVfs::disarm();
    QVERIFY(replaced);
    QVERIFY2(m_neededBytes > qint64 { 64 } * 1024, "a 20,000-entry catalogue needs room");
    qInfo("the download grows the files by %lld bytes", static_cast<long long>(m_neededBytes));
}

void TestCatalogueFullDisk::downloadOnFullDisk_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("fits");

    QTest::newRow("no room at all") << qint64(0) << false;
    QTest::newRow("room for a few pages") << qint64(16 * 1024) << false;
    QTest::newRow("half the room needed") << m_neededBytes / 2 << false;
    QTest::newRow("one page short") << m_neededBytes - 4096 << false;
    QTest::newRow("just enough room") << m_neededBytes << true;
}

void TestCatalogueFullDisk::downloadOnFullDisk()
{
    QFETCH(qint64, budget);
    QFETCH(bool, fits);
    const QString live = SqliteUtil().dbFilePath();
    BusiInfo favourite = SqliteUtil().findByKeyWord(QString()).first();
    QCOMPARE(SqliteUtil().addToFavorite(favourite), 1);
    StoredCredentials::set(KeyChainUtil::KEY_DATA_VERSION, earlierVersion);
    const QStringList shownBefore = storeContents();
    const CatalogueSnapshot::Contents before = CatalogueSnapshot::contentsOf(live);
    QCOMPARE(before.integrity, QStringLiteral("ok"));

    FaultVfs::arm(FaultVfs::Fault::GrowthBudget, budget);
    updateAnsweredBy(UpdateVersionUtil::NewCatalogueTag, m_newCatalogue);
    FaultVfs::disarm();

    const CatalogueSnapshot::Contents after = CatalogueSnapshot::contentsOf(live);
    QCOMPARE(after.integrity, QStringLiteral("ok"));
    QCOMPARE(after.favourites, before.favourites);
    QCOMPARE(after.hotList, before.hotList);
    if (fits) {
        QCOMPARE(
            ShownAlert::of(topAlert(*m_overlays)), (ShownAlert { "提示", "数据更新成功！", { "确定" }, 0 }));
        QCOMPARE(after.catalogueRows, catalogueSize);
        QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_DATA_VERSION), std::optional<QString>(newerStamp));
        return;
    }
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)), (ShownAlert { "提示", "数据更新失败！", { "确定" }, 0 }));
    QCOMPARE(after, before);
    QCOMPARE(storeContents(), shownBefore);
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_DATA_VERSION), std::optional<QString>(earlierVersion));
    QCOMPARE(BRISAUtil::getDataVersion(), earlierVersion);
}

// Like the other checker tests, with the file system layer as SQLite's default before any
// database is opened.
int main(int argc, char **argv)
{
    if (!FaultVfs::install())
        return 1;
    // The checker's debug lines carry each multi-megabyte answer twice.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.catalogue.debug=false"));
    PrivateDesktop desktop;
    QGuiApplication app(argc, argv);
    CannedService service;
    qputenv(ClientSettings::endpointOverrideVariable, service.endpoint().toUtf8());
    CannedService::running() = &service;
    TestCatalogueFullDisk test;
    const int result = QTest::qExec(&test, argc, argv);
    CannedService::running() = nullptr;
    return result;
}

#include "tst_hardening_catalogue_full_disk.moc"
