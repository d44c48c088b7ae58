// The business list, driven through its controller on a real catalogue file: the three modes,
// the rows and their cells, the title and back item, and where a tapped row leads.
#include "AlertView.h"
#include "BarButtonItem.h"
#include "BusiRecommendViewController.h"
#include "QinyouNetViewController.h"
#include "browse/BrowseCatalogue.h"
#include "browse/BrowseListFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

// The fixture member outlives the single tests, but setUp() replaces its stack, overlays and
// catalogue before each one, so a list opened in one test is not to be used in another.
class TestBrowseList : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup() { m_fixture.tearDown(); }

    void modesByBusiId_data();
    void modesByBusiId();
    void unreadableCatalogueShowsTheHintOfTheMode_data();
    void unreadableCatalogueShowsTheHintOfTheMode();
    void rowKindsOfAMixedCategory();
    void titleAndBackItem();
    void selectingARowOpensByExactName_data();
    void selectingARowOpensByExactName();

private:
    BrowseListFixture m_fixture;
};

// busiId 1 selects the favourites and 2 the hot list; other ids show the children of that
// category. Each row gives the stored favourites and what the list must then show.
void TestBrowseList::modesByBusiId_data()
{
    QTest::addColumn<int>("busiId");
    QTest::addColumn<int>("parentId");
    QTest::addColumn<QStringList>("favorites");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("clearButton");
    QTest::addColumn<QString>("hint");

    // The adding order differs from both the hot-list order and the busiId order, so a list sorted
    // by the wrong key shows up as a mismatch.
    const QStringList someFavorites { "LLB20", "QNQYW", "QQT88" };
    const QStringList favoriteRows { "20元流量包", "省内亲友网", "全球通88元套餐" };
    // Three names, although the sample hot list has a code more: a code that is not in the
    // catalogue yields no row.
    const QStringList hotRows { "省内亲友网", "20元流量包", "全球通88元套餐" };

    QTest::newRow("favourites, in the order added")
        << 1 << 0 << someFavorites << favoriteRows << true << QString();
    QTest::newRow("favourites, empty")
        << 1 << 0 << QStringList {} << QStringList {} << false << "收藏夹是空的！";
    // The parentId plays no part in choosing the mode: with 104 the result is the same as with 0.
    QTest::newRow("favourites below the top level")
        << 1 << 104 << someFavorites << favoriteRows << true << QString();
    QTest::newRow("hot list, in hot-list order, no clear button")
        << 2 << 0 << someFavorites << hotRows << false << QString();
    QTest::newRow("hot list below the top level")
        << 2 << 20 << QStringList {} << hotRows << false << QString();
    // Businesses and sub-categories share one order, with no grouping by kind. Favourites are
    // stored here too, yet the trash button stays away because the mode is not favourites.
    QTest::newRow("category, by ascending busiId")
        << 10 << 0 << someFavorites
        << QStringList { "动感地带套餐", "全球通88元套餐", "套餐体验区", "流量包" } << false << QString();
    QTest::newRow("sub-category") << 104 << 10 << QStringList {} << QStringList { "10元流量包", "20元流量包" }
                                  << false << QString();
    QTest::newRow("empty category") << 30 << 0 << QStringList {} << QStringList {} << false
                                    << "该分类下没有业务！";
}

// Checks the same expectation at every level: the entries, the answers of the table callbacks, and
// the rows the table holds.
void TestBrowseList::modesByBusiId()
{
    QFETCH(int, busiId);
    QFETCH(int, parentId);
    QFETCH(QStringList, favorites);
    QFETCH(QStringList, rows);
    QFETCH(bool, clearButton);
    QFETCH(QString, hint);

    // An empty list of codes adds nothing and still returns true, so data rows without favourites
    // pass here.
    QVERIFY(m_fixture.addFavorites(favorites));
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(busiId, "某分类", parentId));

    QCOMPARE(BrowseListFixture::namesOf(list->busiArray()), rows);
    QCOMPARE(list->numberOfSectionsInTableView(), 1);
    QCOMPARE(list->tableViewNumberOfRowsInSection(0), rows.size());
    QCOMPARE(list->rows()->count(), rows.size());
    // The count was compared just above and a failed QCOMPARE leaves the function, so rowAt()
    // stays in range.
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(list->rows()->rowAt(row).text, rows.at(row));

    BarButtonItem *right = list->navigationItem()->rightBarButtonItem();
    QCOMPARE(right != nullptr, clearButton);
    if (clearButton) {
        // Compares pointers: the item in the bar must be the list's own clear button, not just one
        // that looks like it.
        QCOMPARE(right, list->clearButtonItem());
        QCOMPARE(right->systemItem(), BarButtonItem::SystemItem::Trash);
    }
    // An empty expected hint stands for no hint at all, so one column covers both the visibility
    // and the text.
    QCOMPARE(list->isHintShown(), !hint.isEmpty());
    QCOMPARE(list->hintText(), hint);
}

// The hint depends on the mode and not on why there are no rows: a file that cannot be read gives
// the same text as an empty list.
void TestBrowseList::unreadableCatalogueShowsTheHintOfTheMode_data()
{
    QTest::addColumn<int>("busiId");
    QTest::addColumn<QString>("hint");

    QTest::newRow("favourites") << 1 << "收藏夹是空的！";
    QTest::newRow("hot list") << 2 << "该分类下没有业务！";
    QTest::newRow("category") << 10 << "该分类下没有业务！";
}

void TestBrowseList::unreadableCatalogueShowsTheHintOfTheMode()
{
    QFETCH(int, busiId);
    QFETCH(QString, hint);

    // Stored before the file is removed, so the favourites would have a row if the file could be
    // read. The empty list is then due to the missing file.
    QVERIFY(m_fixture.addFavorites({ "LLB10" }));
    QVERIFY(QFile::remove(BrowseCatalogue::livePath()));
    // Opened after the removal, because the list reads its rows when it loads.
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(busiId, "某分类"));

    QVERIFY(list->busiArray().isEmpty());
    QCOMPARE(list->rows()->count(), 0);
    QVERIFY(!list->navigationItem()->rightBarButtonItem());
    QCOMPARE(list->hintText(), hint);
    QVERIFY(list->isHintShown());
}

// Category 10 holds two businesses and two sub-categories, so both kinds of row are compared in a
// single list.
void TestBrowseList::rowKindsOfAMixedCategory()
{
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(10, "套餐资费"));

    struct Expected
    {
        QString text;
        QString detail;
        QString image;
        TableRow::Accessory accessory;
        // 55 for a business row with its price line, 44 for a category row without one.
        qreal height;
    };
    const QList<Expected> expected {
        { "动感地带套餐", "18元/月", "file_document.png", TableRow::Accessory::DetailDisclosureButton, 55 },
        { "全球通88元套餐", "88元/月", "file_document.png", TableRow::Accessory::DetailDisclosureButton, 55 },
        { "套餐体验区", "", "file_folder.png", TableRow::Accessory::DisclosureIndicator, 44 },
        { "流量包", "", "file_folder.png", TableRow::Accessory::DisclosureIndicator, 44 },
    };
    QCOMPARE(list->rows()->count(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        const TableRow cell = list->rows()->rowAt(row);
        QCOMPARE(cell.text, expected[row].text);
        QCOMPARE(cell.detailText, expected[row].detail);
        QCOMPARE(cell.imageName, expected[row].image);
        QCOMPARE(cell.accessory, expected[row].accessory);
        QCOMPARE(cell.height, expected[row].height);
        // The height is held by the row and also answered by the table callback; the two must
        // agree.
        QCOMPARE(list->tableViewHeightForRowAtIndexPath(row), expected[row].height);
    }

    // A category row has no detail button to tap.
    list->tableViewAccessoryButtonTappedForRowWithIndexPath(2);
    // Index 2 is 套餐体验区, the first category row in the list. The call is made directly, so the
    // controller itself has to ignore it.
    QVERIFY(!BrowseListFixture::topSheet());
}

void TestBrowseList::titleAndBackItem()
{
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(20, "家庭业务"));
    QCOMPARE(list->title(), "家庭业务");
    QCOMPARE(list->navigationItem()->title(), "家庭业务");
    // The back item belongs to this list but is shown by the screen pushed above it, which is why
    // the last check reads 返回 from the new top screen.
    BarButtonItem *back = list->navigationItem()->backBarButtonItem();
    QVERIFY(back);
    QCOMPARE(back->title(), "返回");
    QCOMPARE(back->style(), BarButtonItem::Style::Bordered);

    list->tableViewDidSelectRowAtIndexPath(0);
    QCOMPARE(m_fixture.stack()->depth(), 3);
    QCOMPARE(m_fixture.stack()->topViewController()->backButtonTitle(), "返回");
}

// From a list, the exact name picks the screen: just 省内亲友网 and 市内亲友网 lead to the family-network
// screen. The search decides by the code instead, so 亲友网优惠 opens the recommendation here and the
// family-network screen there.
void TestBrowseList::selectingARowOpensByExactName_data()
{
    QTest::addColumn<int>("busiId");
    QTest::addColumn<QString>("rowName");
    QTest::addColumn<QString>("screenClass");

    QTest::newRow("sub-category") << 10 << "流量包"
                                  << "BusiListController";
    QTest::newRow("省内亲友网") << 20 << "省内亲友网"
                                << "QinyouNetViewController";
    QTest::newRow("市内亲友网") << 20 << "市内亲友网"
                                << "QinyouNetViewController";
    QTest::newRow("code ends in QYW, other name") << 20 << "亲友网优惠"
                                                  << "BusiRecommendViewController";
    QTest::newRow("name near a family network") << 20 << "亲友网套餐"
                                                << "BusiRecommendViewController";
    QTest::newRow("ordinary business") << 10 << "动感地带套餐"
                                       << "BusiRecommendViewController";
    QTest::newRow("from the hot list") << 2 << "省内亲友网"
                                       << "QinyouNetViewController";
}

void TestBrowseList::selectingARowOpensByExactName()
{
    QFETCH(int, busiId);
    QFETCH(QString, rowName);
    QFETCH(QString, screenClass);

    BusiListController *list = m_fixture.openList(BrowseListFixture::category(busiId, "列表"));
    const int row = int(BrowseListFixture::namesOf(list->busiArray()).indexOf(rowName));
    QVERIFY(row >= 0);
    // Taken before the tap, as the reference for the entry the opened screen must have received.
    const BusiInfo entry = list->busiArray().at(row);
    list->tableViewDidSelectRowAtIndexPath(row);

    QCOMPARE(m_fixture.stack()->depth(), 3);
    ViewController *opened = m_fixture.stack()->topViewController();
    // The class name of the meta-object is that of the actual class, whereas qobject_cast would
    // accept a subclass as well.
    QCOMPARE(opened->metaObject()->className(), screenClass);
    // The casts only choose which further checks apply, since the class is already settled. Just
    // the sub-category data row gets into this branch, so the two expected names can be fixed.
    if (auto *subList = qobject_cast<BusiListController *>(opened)) {
        QCOMPARE(subList->busiInfo().busiId, entry.busiId);
        // The title and rows of the pushed list are there once its view has loaded, so this comes
        // before they are read.
        subList->loadViewIfNeeded();
        QCOMPARE(subList->title(), rowName);
        QCOMPARE(
            BrowseListFixture::namesOf(subList->busiArray()), (QStringList { "10元流量包", "20元流量包" }));
    } else if (auto *business = qobject_cast<BusiRecommendViewController *>(opened)) {
        QCOMPARE(business->title(), "业务推荐");
        QCOMPARE(business->busiInfo().busiCode, entry.busiCode);
    } else if (auto *family = qobject_cast<QinyouNetViewController *>(opened)) {
        QCOMPARE(family->title(), "业务推荐");
        QCOMPARE(family->busiInfo().busiCode, entry.busiCode);
    }
}

int main(int argc, char **argv)
{
    BrowseCatalogue::isolateDataFolder();
    QGuiApplication app(argc, argv);
    TestBrowseList test;
    // The exit code is non-zero as soon as one test or data row fails.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browse_list.moc"
