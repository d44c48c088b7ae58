// The home screen: one tile per top-level catalogue entry, tiles opening business lists, the
// "首页" back item and the search button. Each test has its own catalogue file where the
// screen looks for it (the application data folder, moved into a temporary folder).
#include "BRISAUtil.h"
#include "BarButtonItem.h"
#include "BusiController.h"
#include "BusiListController.h"
#include "MosaicItemView.h"
#include "MosaicView.h"
#include "NavigationController.h"
#include "SearchController.h"
#include "SqliteUtil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QJsonObject entry(int id, int parentId, const QString &name, const QString &icon, int isLeaf = 0)
{
    return QJsonObject { { "id", id }, { "parentId", parentId }, { "busiName", name },
        { "busiCode", isLeaf ? QStringLiteral("CODE%1").arg(id) : QString() }, { "busiIcon", icon },
        { "busiAlias", "" }, { "busiDesc", "" }, { "busiMoney", "" }, { "isLeaf", isLeaf } };
}

// Top-level entries 1, 2 and 5 (whose picture does not exist), with entries below 1 and 5.
QJsonArray smallCatalogue()
{
    return QJsonArray {
        entry(1, 0, "我的收藏", "icon_favorite"),
        entry(2, 0, "热点业务", "icon_hot"),
        entry(5, 0, "语音业务", "abc"),
        entry(51, 5, "国内长途", "icon_voice"),
        entry(52, 5, "来电显示", "", 1),
        entry(11, 1, "收藏夹里的分类", "icon_hot"),
    };
}

} // namespace

class TestHomeScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void makesOneTilePerTopLevelEntry();
    void tilesOpenTheBusinessListOfTheirEntry_data();
    void tilesOpenTheBusinessListOfTheirEntry();
    void pushedScreensGoBackToTheHomeScreen();
    void searchButtonOpensTheSearch();
    void anUnreadableCatalogueGivesAnEmptyGrid();
    void aReplacedCatalogueShowsWhenTheScreenNextAppears_data();
    void aReplacedCatalogueShowsWhenTheScreenNextAppears();

private:
    // The home screen on its stack, its view loaded and laid out in a 320 x 367 area.
    BusiController *showHome();

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<NavigationController> m_stack;
};

void TestHomeScreen::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    qputenv("XDG_DATA_HOME", m_data->path().toUtf8());
    SqliteUtil store;
    store.createDatabase();
    QVERIFY(store.updateBusiInfos(smallCatalogue()));
}

void TestHomeScreen::cleanup()
{
    m_stack.reset();
    m_data.reset();
}

BusiController *TestHomeScreen::showHome()
{
    auto *home = new BusiController;
    home->setTitle("荐宝通");
    m_stack = std::make_unique<NavigationController>(home);
    home->loadViewIfNeeded();
    home->menuView()->setBoundsSize(QSizeF(320, 367));
    return home;
}

void TestHomeScreen::makesOneTilePerTopLevelEntry()
{
    const QList<MosaicItem> items = BusiController::createMenuItems();

    QCOMPARE(items.size(), 3);
    const QList<int> ids { items[0].busiInfo().busiId, items[1].busiInfo().busiId,
        items[2].busiInfo().busiId };
    QCOMPARE(ids, (QList<int> { 1, 2, 5 }));
    QCOMPARE(items[1].title(), "热点业务");
    QCOMPARE(items[1].busiInfo().busiIcon, "icon_hot");
    QCOMPARE(items[1].icon(), QUrl("qrc:/brisa/images/icon_hot.png"));
    QCOMPARE(items[0].icon(), QUrl("qrc:/brisa/images/icon_favorite.png"));
    QVERIFY2(items[2].icon().isEmpty(), "abc.png does not exist");
    for (const MosaicItem &item : items)
        QCOMPARE(item.targetViewControllerClass().metaObject(), &BusiListController::staticMetaObject);

    BusiController *home = showHome();
    QCOMPARE(home->menuItems().size(), 3);
    QCOMPARE(home->menuView()->itemViews().size(), 3);
    QCOMPARE(home->menuView()->itemViews()[2]->title(), "语音业务");
    QVERIFY(home->menuView()->itemViews()[2]->icon().isEmpty());
    QCOMPARE(home->menuView()->backgroundColor(), BRISAUtil::bgGrayColor());
}

void TestHomeScreen::tilesOpenTheBusinessListOfTheirEntry_data()
{
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("busiId");
    QTest::addColumn<BusiListController::Mode>("mode");
    QTest::newRow("favourites") << 0 << 1 << BusiListController::Mode::Favorites;
    QTest::newRow("hot list") << 1 << 2 << BusiListController::Mode::HotList;
    QTest::newRow("sub-entries of 5") << 2 << 5 << BusiListController::Mode::Category;
}

void TestHomeScreen::tilesOpenTheBusinessListOfTheirEntry()
{
    QFETCH(int, tile);
    QFETCH(int, busiId);
    QFETCH(BusiListController::Mode, mode);
    BusiController *home = showHome();

    home->menuView()->itemViews()[tile]->sendTouchUpInside();

    QCOMPARE(m_stack->depth(), 2);
    auto *list = qobject_cast<BusiListController *>(m_stack->topViewController());
    QVERIFY(list);
    QCOMPARE(list->busiInfo().busiId, busiId);
    QCOMPARE(list->mode(), mode);
}

void TestHomeScreen::pushedScreensGoBackToTheHomeScreen()
{
    BusiController *home = showHome();
    BarButtonItem *back = home->navigationItem()->backBarButtonItem();
    QVERIFY(back);
    QCOMPARE(back->title(), "首页");
    QCOMPARE(back->style(), BarButtonItem::Style::Bordered);

    home->menuView()->itemViews()[2]->sendTouchUpInside();

    ViewController *list = m_stack->topViewController();
    QVERIFY(list->hasBackButton());
    QCOMPARE(list->backButtonTitle(), "首页");
}

void TestHomeScreen::searchButtonOpensTheSearch()
{
    BusiController *home = showHome();
    BarButtonItem *search = home->navigationItem()->rightBarButtonItem();
    QVERIFY(search);
    QCOMPARE(search->systemItem(), BarButtonItem::SystemItem::Search);

    search->trigger();

    QCOMPARE(m_stack->depth(), 2);
    auto *searchScreen = qobject_cast<SearchController *>(m_stack->topViewController());
    QVERIFY(searchScreen);
    QCOMPARE(searchScreen->title(), "业务搜索");
}

void TestHomeScreen::anUnreadableCatalogueGivesAnEmptyGrid()
{
    QVERIFY(QFile::remove(SqliteUtil().dbFilePath()));
    QVERIFY(QDir().mkpath(SqliteUtil().dbFilePath()));

    BusiController *home = showHome();

    QVERIFY(home->menuItems().isEmpty());
    QVERIFY(home->menuView()->itemViews().isEmpty());
    home->navigationItem()->rightBarButtonItem()->trigger();
    QVERIFY(qobject_cast<SearchController *>(m_stack->topViewController()));
}

void TestHomeScreen::aReplacedCatalogueShowsWhenTheScreenNextAppears_data()
{
    QTest::addColumn<QJsonArray>("replacement");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("busiId");
    QTest::addColumn<QString>("firstRow");

    const QJsonObject favourites = entry(1, 0, "我的收藏", "icon_favorite");
    const QJsonObject hot = entry(2, 0, "热点业务", "icon_hot");
    QTest::newRow("same count, id 5 reused under another name")
        << QJsonArray { favourites, hot, entry(5, 0, "流量业务", "icon_net"),
               entry(53, 5, "夜间流量包", "", 1) }
        << QStringList { "我的收藏", "热点业务", "流量业务" } << 2 << 5 << "夜间流量包";
    QTest::newRow("same count, other ids")
        << QJsonArray { entry(3, 0, "套餐资费", "icon_tariff"), favourites,
               entry(7, 0, "宽带业务", "icon_net"), entry(71, 7, "百兆宽带", "", 1) }
        << QStringList { "我的收藏", "套餐资费", "宽带业务" } << 2 << 7 << "百兆宽带";
    QTest::newRow("more entries") << QJsonArray { favourites, hot, entry(5, 0, "语音业务", "abc"),
        entry(6, 0, "增值业务", "icon_vas"), entry(61, 6, "彩铃", "", 1) }
                                  << QStringList { "我的收藏", "热点业务", "语音业务", "增值业务" } << 3 << 6
                                  << "彩铃";
    QTest::newRow("fewer entries") << QJsonArray { hot, entry(52, 2, "来电显示", "", 1) }
                                   << QStringList { "热点业务" } << 0 << 2 << QString();
}

void TestHomeScreen::aReplacedCatalogueShowsWhenTheScreenNextAppears()
{
    QFETCH(QJsonArray, replacement);
    QFETCH(QStringList, titles);
    QFETCH(int, tile);
    QFETCH(int, busiId);
    QFETCH(QString, firstRow);
    BusiController *home = showHome();
    m_stack->setOnScreen(true);
    const auto tileTitles = [home] {
        QStringList shown;
        for (const MosaicItemView *tile : home->menuView()->itemViews())
            shown << tile->title();
        return shown;
    };
    const QStringList before = tileTitles();

    // Covered by a list and uncovered again, with the catalogue unchanged: the same tiles.
    const QList<MosaicItemView *> tiles = home->menuView()->itemViews();
    tiles[2]->sendTouchUpInside();
    m_stack->popViewControllerAnimated(false);
    QCOMPARE(home->menuView()->itemViews(), tiles);

    tiles[2]->sendTouchUpInside();
    QVERIFY(SqliteUtil().updateBusiInfos(replacement));
    QCOMPARE(tileTitles(), before);
    m_stack->popViewControllerAnimated(false);

    QCOMPARE(tileTitles(), titles);
    QCOMPARE(home->menuItems().size(), titles.size());
    home->menuView()->itemViews()[tile]->sendTouchUpInside();
    auto *list = qobject_cast<BusiListController *>(m_stack->topViewController());
    QVERIFY(list);
    QCOMPARE(list->busiInfo().busiId, busiId);
    QCOMPARE(list->title(), titles[tile]);
    if (!firstRow.isEmpty())
        QCOMPARE(list->busiArray().value(0).busiName, firstRow);
}

QTEST_GUILESS_MAIN(TestHomeScreen)
#include "tst_browse_home.moc"
