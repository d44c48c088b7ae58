// The version check: its progress alert, what it sends, the outcome by status and the
// update alert's buttons by tag, against a loopback service that answers as told.
#include "update/UpdateTestCase.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace UpdateAnswers;

class TestVersionCheck : public UpdateTestCase
{
    Q_OBJECT

private slots:
    void checkShowsProgressAndSendsTheVersions();
    void checkOutcomeByStatus_data();
    void checkOutcomeByStatus();
    void silentCheckShowsNothingWhenNothingIsNewer();
    void detailTextHasThreeLines_data();
    void detailTextHasThreeLines();
    void updateAlertButtonsByTag_data();
    void updateAlertButtonsByTag();
    void secondRequestWhileOneIsInFlightIsRefused();
};

void TestVersionCheck::checkShowsProgressAndSendsTheVersions()
{
    StoredCredentials::set(KeyChainUtil::KEY_DATA_VERSION, QStringLiteral("202001010101"));
    service().answer(QStringLiteral(R"({"status":0})"));

    m_util->checkVersionInfo(QStringLiteral("1.4.2"), BRISAUtil::getDataVersion(), true);

    QCOMPARE(m_util->cometag(), true);
    QCOMPARE(m_util->tagmun(), int(UpdateVersionUtil::VersionCheck));
    AlertView *progress = topAlert(*m_overlays);
    QVERIFY(progress);
    QCOMPARE(progress, m_util->updateAlert());
    QCOMPARE(progress->title(), "数据请求中，请稍候...");
    QVERIFY(progress->showsActivityIndicator());
    QCOMPARE(progress->numberOfButtons(), 0);

    waitForRequestEnd();
    QCOMPARE(service().lastOperation(), "queryVersionInfo");
    const QMap<QString, QString> sent = service().lastParameters();
    QCOMPARE(sent.value("clientVersion"), "1.4.2");
    QCOMPARE(sent.value("dataVersion"), "202001010101");
    QCOMPARE(sent.value("appName"), "brisa-iPhone");
    QVERIFY(!m_util->updateAlert());
    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)),
        (ShownAlert { "提示", "您当前使用的已是新版本！", { "确定" }, 0 }));
}

void TestVersionCheck::checkOutcomeByStatus_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<ShownAlert>("expected");

    const QString details = QStringLiteral("更新内容:新增流量业务\n新版本号:2.0\n更新时间:2031-05-06 07:08");
    const ShownAlert nothingNewer { "提示", "您当前使用的已是新版本！", { "确定" }, 0 };
    const QStringList updateButtons { "取消", "更新" };
    QTest::newRow("0 nothing newer") << versionAnswer("0") << nothingNewer;
    QTest::newRow("1 client") << versionAnswer("1") << ShownAlert { "提示", details, updateButtons, 1 };
    QTest::newRow("2 catalogue") << versionAnswer("2") << ShownAlert { "提示", details, updateButtons, 2 };
    QTest::newRow("3 hot list") << versionAnswer("3") << ShownAlert { "提示", details, updateButtons, 3 };
    QTest::newRow("7 error") << versionAnswer("7")
                             << ShownAlert { "提示！", "系统发生异常，请稍候尝试！", updateButtons, 9 };
    QTest::newRow("status as text") << versionAnswer("\"2\"")
                                    << ShownAlert { "提示", details, updateButtons, 2 };
    QTest::newRow("no status") << QStringLiteral(R"({"phoneUpdateCfg":{}})") << nothingNewer;
    QTest::newRow("array, not an object") << QStringLiteral(R"([{"status":2}])") << nothingNewer;
    QTest::newRow("not JSON") << QStringLiteral("系统维护中") << nothingNewer;
    QTest::newRow("update without details") << QStringLiteral(
        R"({"status":3})") << ShownAlert { "提示", "更新内容:\n新版本号:\n更新时间:", updateButtons, 3 };
}

void TestVersionCheck::checkOutcomeByStatus()
{
    QFETCH(QString, answer);
    QFETCH(ShownAlert, expected);

    checkAnsweredBy(answer);

    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)), expected);
}

void TestVersionCheck::silentCheckShowsNothingWhenNothingIsNewer()
{
    service().answer(QStringLiteral(R"({"status":0})"));
    m_util->checkVersionInfo(BRISAUtil::getAppVersion(), BRISAUtil::getDataVersion(), false);
    QVERIFY2(m_overlays->shownAlerts().isEmpty(), "a background check shows no progress");
    waitForRequestEnd();
    QVERIFY(m_overlays->shownAlerts().isEmpty());
}

void TestVersionCheck::detailTextHasThreeLines_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("expected");

    QTest::newRow("texts") << detailsJson << "更新内容:新增流量业务\n新版本号:2.0\n更新时间:2031-05-06 07:08";
    QTest::newRow("numbers") << R"({"updateContent":"修复","versionCode":3,"releaseDate":20310506})"
                             << "更新内容:修复\n新版本号:3\n更新时间:20310506";
    QTest::newRow("missing and null") << R"({"updateContent":null})"
                                      << "更新内容:\n新版本号:\n更新时间:";
    QTest::newRow("not an object") << R"("新版本")"
                                   << "更新内容:\n新版本号:\n更新时间:";
}

void TestVersionCheck::detailTextHasThreeLines()
{
    QFETCH(QString, details);
    QFETCH(QString, expected);
    const QJsonDocument document = QJsonDocument::fromJson(("[" + details + "]").toUtf8());
    QCOMPARE(UpdateVersionUtil::detailReturnInfo(document.array().at(0)), expected);
}

void TestVersionCheck::updateAlertButtonsByTag_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("download");
    QTest::addColumn<int>("tagmun");

    for (int status : { 1, 2, 3, 7 }) {
        QTest::addRow("status %d, 取消", status) << status << 0 << QString() << 0;
    }
    QTest::newRow("status 1, 更新: nothing more") << 1 << 1 << QString() << 0;
    QTest::newRow("status 2, 更新: catalogue") << 2 << 1 << "queryBusiInfo" << 1;
    QTest::newRow("status 3, 更新: hot list") << 3 << 1 << "queryBusiHotInfo" << 2;
    QTest::newRow("status 7, 更新: nothing more") << 7 << 1 << QString() << 0;
}

void TestVersionCheck::updateAlertButtonsByTag()
{
    QFETCH(int, status);
    QFETCH(int, button);
    QFETCH(QString, download);
    QFETCH(int, tagmun);

    checkAnsweredBy(versionAnswer(QString::number(status)));
    const QStringList before = storeContents();
    const int requestsBefore = service().requestCount();
    // A download gets an answer that is no catalogue, so the store must stay as it was.
    service().answer(QStringLiteral("{}"));

    topAlert(*m_overlays)->tapButton(button);

    QCOMPARE(m_util->tagmun(), tagmun);
    if (download.isEmpty()) {
        QVERIFY(m_overlays->shownAlerts().isEmpty());
        QVERIFY(!m_util->connection()->busy());
        QTest::qWait(50);
        QCOMPARE(service().requestCount(), requestsBefore);
        return;
    }
    QPointer<AlertView> progress = topAlert(*m_overlays);
    QVERIFY(progress);
    QCOMPARE(progress->title(), "数据请求中，请稍候...");
    QVERIFY(progress->showsActivityIndicator());
    waitForRequestEnd();
    QCOMPARE(service().requestCount(), requestsBefore + 1);
    QCOMPARE(service().lastOperation(), download);
    QCOMPARE(service().lastParameters(), (QMap<QString, QString> { { "versionTag", "Public" } }));
    QVERIFY(!m_overlays->shownAlerts().contains(progress.data()));
    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)), (ShownAlert { "提示", "数据更新失败！", { "确定" }, 0 }));
    QCOMPARE(storeContents(), before);
    QCOMPARE(m_util->tagmun(), tagmun);
}

void TestVersionCheck::secondRequestWhileOneIsInFlightIsRefused()
{
    service().stall();
    const int requests = service().requestCount() + 1;
    m_util->checkVersionInfo(BRISAUtil::getAppVersion(), BRISAUtil::getDataVersion(), true);
    QPointer<AlertView> progress = m_util->updateAlert();
    QTRY_COMPARE_WITH_TIMEOUT(service().requestCount(), requests, serviceWaitMs);

    m_util->busiInfoUpdate();
    m_util->checkVersionInfo(BRISAUtil::getAppVersion(), BRISAUtil::getDataVersion(), true);

    QCOMPARE(m_util->updateAlert(), progress.data());
    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(m_util->tagmun(), int(UpdateVersionUtil::VersionCheck));
    // The stalled check times out: its own progress alert goes away.
    waitForRequestEnd();
    QVERIFY(!m_overlays->shownAlerts().contains(progress.data()));
    QCOMPARE(service().requestCount(), requests);
    QCOMPARE(topAlert(*m_overlays)->message(), "数据请求失败，\n请检查您的手机网络！");
}

UPDATE_TEST_MAIN(TestVersionCheck)

#include "tst_update_check.moc"
