// A catalogue downloaded from the More tab reaches the home grid: once "数据更新成功！" has
// been shown, the grid shows the new catalogue's top-level categories the next time the home
// screen comes on screen, and a tile opens its new category under the new name, also where
// the new catalogue gives an old id to another category. Through the real window, on a canned
// service over loopback, starting from the shipped catalogue.
#include "CannedShell.h"
#include "support/StoredCredentials.h"

#include "BrisaViews.h"
#include "NavigationController.h"

#include <QTest>

class TestHomeAfterCatalogueUpdate : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void homeGridShowsTheDownloadedCategories_data();
    void homeGridShowsTheDownloadedCategories();

private:
    QStringList tileTitles();

    CannedShell m_shell;
};

void TestHomeAfterCatalogueUpdate::initTestCase()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();
}

void TestHomeAfterCatalogueUpdate::init()
{
    QVERIFY2(m_shell.start(), "the window comes up");
}

void TestHomeAfterCatalogueUpdate::cleanup()
{
    m_shell.stop();
}

QStringList TestHomeAfterCatalogueUpdate::tileTitles()
{
    QStringList titles;
    for (int tile = 0; m_shell.app().ui().findItem(QStringLiteral("mosaicButton%1").arg(tile)); ++tile)
        titles << m_shell.app().ui().textOf(QStringLiteral("mosaicButton%1").arg(tile));
    return titles;
}

void TestHomeAfterCatalogueUpdate::homeGridShowsTheDownloadedCategories_data()
{
    QTest::addColumn<QJsonArray>("catalogue");
    QTest::addColumn<bool>("homeUnderAList");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("firstRow");

    // The shipped catalogue's ten top-level ids, each under another name.
    const QStringList renamed { "我的最爱", "本周热门", "校园专区", "出国漫游", "语音套餐", "短信套餐",
        "视频会员", "家庭共享", "企业专区", "光纤宽带" };
    QJsonArray sameIds;
    for (int id = 1; id <= renamed.size(); ++id)
        sameIds << CannedShell::entry(id, 0, renamed[id - 1]);
    sameIds << CannedShell::entry(301, 3, "校园卡", "XYK", "XYK", "19元/月");
    QTest::newRow("same count, every id reused under another name")
        << sameIds << false << renamed << "校园卡";

    const QJsonArray otherIds { CannedShell::entry(1, 0, "我的收藏"), CannedShell::entry(2, 0, "热点业务"),
        CannedShell::entry(40, 0, "新春活动"),
        CannedShell::entry(401, 40, "新春流量包", "XCLLB", "XCLLB", "8元/月") };
    QTest::newRow("fewer categories, other ids, home under a list")
        << otherIds << true << QStringList { "我的收藏", "热点业务", "新春活动" } << "新春流量包";
}

void TestHomeAfterCatalogueUpdate::homeGridShowsTheDownloadedCategories()
{
    QFETCH(QJsonArray, catalogue);
    QFETCH(bool, homeUnderAList);
    QFETCH(QStringList, titles);
    QFETCH(QString, firstRow);
    ShellDriver &app = m_shell.app();
    QVERIFY2(app.waitForScreen(1, "荐宝通"), qPrintable(app.lastError()));
    const QStringList shipped = tileTitles();
    QCOMPARE(shipped.size(), 10);
    QCOMPARE(shipped[2], "套餐资费");
    if (homeUnderAList)
        QVERIFY2(app.tap("mosaicButton2") && app.waitForScreen(2, "套餐资费"), qPrintable(app.lastError()));

    QVERIFY2(
        m_shell.checkForUpdates(CannedShell::newCatalogueOffer("新的业务目录")), qPrintable(app.lastError()));
    QCOMPARE(
        app.ui().textOf("alertMessage"), "更新内容:新的业务目录\n新版本号:2.0\n更新时间:2031-05-06 07:08");
    QVERIFY2(m_shell.downloadCatalogue(catalogue), qPrintable(app.lastError()));

    if (homeUnderAList) {
        // The list already open stays as it was loaded; the grid follows once it is uncovered.
        QVERIFY2(app.tap("tabButton0") && app.waitForScreen(2, "套餐资费"), qPrintable(app.lastError()));
        QVERIFY2(app.tap("backButton") && app.waitForScreen(1, "荐宝通"), qPrintable(app.lastError()));
    } else {
        QVERIFY2(m_shell.openTab(0, "荐宝通"), qPrintable(app.lastError()));
    }
    QTRY_COMPARE(tileTitles(), titles);
    QCOMPARE(app.ui().accessibleName("mosaicButton2"), titles[2]);

    QVERIFY2(app.tap("mosaicButton2") && app.waitForScreen(2, titles[2]), qPrintable(app.lastError()));
    QVERIFY2(app.waitForText("busiRow0", firstRow), qPrintable(app.lastError()));
}

CANNED_SHELL_TEST_MAIN(TestHomeAfterCatalogueUpdate)
#include "tst_shell_catalogue_update.moc"
