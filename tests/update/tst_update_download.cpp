// The downloads of the catalogue and the hot list: what they replace, when the data version
// is saved, and what failures leave, against a loopback service that answers as told.
#include "update/UpdateTestCase.h"

using namespace UpdateAnswers;

class TestCatalogueDownload : public UpdateTestCase
{
    Q_OBJECT

private slots:
    void catalogueDownloadReplacesTheCatalogueThenSavesTheVersion();
    void hotListDownloadSavesTheVersionThenReplacesOnlyTheHotList();
    void failedDownloadChangesNothing_data();
    void failedDownloadChangesNothing();
    void networkFailureDismissesProgressAndTells_data();
    void networkFailureDismissesProgressAndTells();
};

void TestCatalogueDownload::catalogueDownloadReplacesTheCatalogueThenSavesTheVersion()
{
    // A favourite whose code the new catalogue lacks drops out of the list.
    QCOMPARE(SqliteUtil().addToFavorite(SqliteUtil().findByKeyWord(QString()).first()), 1);
    checkAnsweredBy(versionAnswer("2"));
    recordVersionWhenSuccessShows();
    service().answer(threeEntryCatalogue);
    topAlert(*m_overlays)->tapButton(UpdateVersionUtil::UpdateButton);
    waitForRequestEnd();

    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)), (ShownAlert { "提示", "数据更新成功！", { "确定" }, 0 }));
    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(
        m_versionWhenAlertShown, std::optional<QString>(QString::fromLatin1(BRISAUtil::shippedDataVersion)));
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_DATA_VERSION), std::optional<QString>(newerStamp));
    SqliteUtil store;
    QCOMPARE(namesOf(store.findBusiInfoByParentId(0)), (QStringList { "我的收藏", "新春套餐" }));
    QCOMPARE(namesOf(store.findBusiInfoByParentId(50)), QStringList { "新春流量包" });
    QVERIFY2(store.queryTopBusiInfo().isEmpty(), "the old hot list names codes the new catalogue lacks");
    QVERIFY(store.queryFavoriteBusiInfo().isEmpty());

    // The next check sends the time of that download as the data version.
    checkAnsweredBy(QStringLiteral(R"({"status":0})"));
    QCOMPARE(service().lastParameters().value("dataVersion"), newerStamp);
    QCOMPARE(m_util->tagmun(), int(UpdateVersionUtil::VersionCheck));
}

void TestCatalogueDownload::hotListDownloadSavesTheVersionThenReplacesOnlyTheHotList()
{
    SqliteUtil store;
    const QList<BusiInfo> businesses = store.findByKeyWord(QString());
    QVERIFY(businesses.size() > 3);
    const BusiInfo &favourite = businesses.last();
    QCOMPARE(store.addToFavorite(favourite), 1);
    const QStringList catalogueBefore = namesOf(businesses);
    const QStringList newHot = { businesses.at(2).busiCode, businesses.at(0).busiCode };

    checkAnsweredBy(versionAnswer("3"));
    recordVersionWhenSuccessShows();
    service().answer(
        QStringLiteral(R"([{"busiCode":"%1"},{"busiCode":"%2"}])").arg(newHot.at(0), newHot.at(1)));
    topAlert(*m_overlays)->tapButton(UpdateVersionUtil::UpdateButton);
    waitForRequestEnd();

    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)), (ShownAlert { "提示", "数据更新成功！", { "确定" }, 0 }));
    QCOMPARE(m_versionWhenAlertShown, std::optional<QString>(newerStamp));
    QCOMPARE(codesOf(store.queryTopBusiInfo()), newHot);
    QCOMPARE(namesOf(store.findByKeyWord(QString())), catalogueBefore);
    QCOMPARE(codesOf(store.queryFavoriteBusiInfo()), QStringList { favourite.busiCode });
    QCOMPARE(m_util->tagmun(), int(UpdateVersionUtil::HotListDownload));
}

void TestCatalogueDownload::failedDownloadChangesNothing_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("answer");

    for (int tag : { 2, 3 }) {
        const char *kind = tag == 2 ? "catalogue" : "hot list";
        QTest::addRow("%s: an object", kind) << tag << R"({"busiCode":"LLB10"})";
        QTest::addRow("%s: not JSON", kind) << tag << "服务繁忙";
        QTest::addRow("%s: empty answer", kind) << tag << "";
        QTest::addRow("%s: a non-object element", kind) << tag << R"([{"id":7,"busiCode":"LLB10"},"LLB20"])";
    }
    QTest::newRow("catalogue: null under an integer key")
        << 2 << R"([{"id":7,"busiName":"流量包","busiCode":"LLB10","isLeaf":null,"parentId":0}])";
}

void TestCatalogueDownload::failedDownloadChangesNothing()
{
    QFETCH(int, tag);
    QFETCH(QString, answer);
    const QStringList before = storeContents();

    updateAnsweredBy(tag, answer);

    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)), (ShownAlert { "提示", "数据更新失败！", { "确定" }, 0 }));
    QCOMPARE(storeContents(), before);
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_DATA_VERSION), std::nullopt);
    QCOMPARE(BRISAUtil::getDataVersion(), BRISAUtil::shippedDataVersion);
}

void TestCatalogueDownload::networkFailureDismissesProgressAndTells_data()
{
    QTest::addColumn<int>("failingRequest");
    QTest::newRow("the check") << int(UpdateVersionUtil::VersionCheck);
    QTest::newRow("the catalogue download") << int(UpdateVersionUtil::CatalogueDownload);
    QTest::newRow("the hot-list download") << int(UpdateVersionUtil::HotListDownload);
}

void TestCatalogueDownload::networkFailureDismissesProgressAndTells()
{
    QFETCH(int, failingRequest);
    const QStringList before = storeContents();
    if (failingRequest != UpdateVersionUtil::VersionCheck) {
        checkAnsweredBy(versionAnswer(failingRequest == UpdateVersionUtil::CatalogueDownload ? "2" : "3"));
        service().resetConnections();
        topAlert(*m_overlays)->tapButton(UpdateVersionUtil::UpdateButton);
    } else {
        service().resetConnections();
        m_util->checkVersionInfo(BRISAUtil::getAppVersion(), BRISAUtil::getDataVersion(), true);
    }
    QPointer<AlertView> progress = m_util->updateAlert();
    QVERIFY(progress);
    waitForRequestEnd();

    QVERIFY(!m_overlays->shownAlerts().contains(progress.data()));
    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)),
        (ShownAlert { "提示", "数据请求失败，\n请检查您的手机网络！", { "确定" }, 0 }));
    QCOMPARE(storeContents(), before);
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_DATA_VERSION), std::nullopt);
    QCOMPARE(m_util->tagmun(), failingRequest);
}

UPDATE_TEST_MAIN(TestCatalogueDownload)

#include "tst_update_download.moc"
