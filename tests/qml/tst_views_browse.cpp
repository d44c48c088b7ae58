// The business list and the search in the real QML window, offscreen, driven by clicks and
// typing through the window; each grabs a picture to look at.
#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "BusiListController.h"
#include "ScreenOverlays.h"
#include "SearchBar.h"
#include "SearchController.h"
#include "SearchDimmingView.h"
#include "TabBarController.h"
#include "browse/BrowseCatalogue.h"
#include "support/GrowthCheck.h"
#include "support/PhoneWindowHarness.h"
#include "support/UiThreadGaps.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlEngine>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Gaps shorter than a frame are not felt; below it the machine's noise decides the ratio.
constexpr double frameMs = 16.0;

} // namespace

class TestBrowseViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShowsRowsSheetAndToast();
    void emptyFavouritesShowTheHint();
    void searchDimsWhileEditingAndListsOnTheSearchKey();
    void searchKeyCostsTheRowsInSightNotTheResults();
    void keysReachResultsOutOfSight();

private:
    // A window whose only tab is rooted at `root`.
    void showWindowWith(ViewController *root);
    void snapshot(const QString &fileName);
    NavigationController *stack() const { return m_app->stack(); }

    std::unique_ptr<PhoneWindowHarness> m_app;
};

void TestBrowseViews::init()
{
    QVERIFY(BrowseCatalogue::install(BrowseCatalogue::sampleEntries(), BrowseCatalogue::sampleHotCodes()));
}

void TestBrowseViews::cleanup()
{
    m_app.reset();
}

void TestBrowseViews::showWindowWith(ViewController *root)
{
    m_app = std::make_unique<PhoneWindowHarness>(QList { PhoneWindowHarness::Tab { root } });
    QVERIFY(m_app->isShown());
}

void TestBrowseViews::snapshot(const QString &fileName)
{
    QVERIFY(m_app->ui().waitUntilSteady());
    const QString path = QuickTestWindow::snapshotPath(fileName);
    QVERIFY(m_app->ui().grabToPng(path));
    qInfo("window picture: %s", qPrintable(path));
}

void TestBrowseViews::listShowsRowsSheetAndToast()
{
    auto *list = new BusiListController;
    BusiInfo tariffs;
    tariffs.busiId = 10;
    tariffs.busiName = "套餐资费";
    list->setBusiInfo(tariffs);
    showWindowWith(list);

    QTRY_VERIFY(m_app->ui().canTap("busiRow3"));
    QCOMPARE(m_app->ui().textOf("navigationTitle"), "套餐资费");
    QCOMPARE(m_app->ui().textOf("busiRow0"), "动感地带套餐");
    QCOMPARE(m_app->ui().textOf("busiRow3"), "流量包");
    QCOMPARE(m_app->ui().findItem("busiRow0")->height(), 55.0);
    QCOMPARE(m_app->ui().findItem("busiRow2")->height(), 44.0);
    QVERIFY(m_app->ui().findItem("busiRow1Accessory"));
    QVERIFY2(!m_app->ui().findItem("busiRow2Accessory"), "a category row has no detail button");
    QCOMPARE(m_app->ui().accessibleName("busiRow1"), "全球通88元套餐");
    QCOMPARE(m_app->ui().accessibleName("busiRow1Accessory"), "详情");
    QVERIFY(!m_app->ui().findItem("emptyHint"));
    snapshot("browse-list.png");

    QVERIFY(m_app->ui().tapItem("busiRow1Accessory"));
    QTRY_VERIFY(m_app->ui().findItem("sheetButton0"));
    QCOMPARE(m_app->ui().textOf("sheetButton0"), "添加到收藏夹");
    snapshot("browse-list-sheet.png");
    QVERIFY(m_app->ui().tapItem("sheetButton0"));
    QTRY_VERIFY(!m_app->ui().findItem("sheetButton0"));
    QCOMPARE(m_app->overlays().shownToasts().size(), 1);
    m_app->clock().advance(500);
    snapshot("browse-list-toast.png");
    QCOMPARE(BrowseCatalogue::favoriteCodes(), QStringList { "QQT88" });

    QVERIFY(m_app->ui().tapItem("busiRow3"));
    QCOMPARE(stack()->depth(), 2);
    QTRY_COMPARE(m_app->ui().textOf("navigationTitle"), "流量包");
    QCOMPARE(m_app->ui().textOf("backButton"), "返回");
    QTRY_COMPARE(m_app->ui().textOf("busiRow0"), "10元流量包");
}

void TestBrowseViews::emptyFavouritesShowTheHint()
{
    auto *list = new BusiListController;
    BusiInfo favorites;
    favorites.busiId = 1;
    favorites.busiName = "我的收藏";
    list->setBusiInfo(favorites);
    showWindowWith(list);

    QTRY_VERIFY(m_app->ui().findItem("emptyHint"));
    QCOMPARE(m_app->ui().textOf("emptyHint"), "收藏夹是空的！");
    QVERIFY(!m_app->ui().findItem("busiRow0"));
    QVERIFY(!m_app->ui().findItem("rightBarButton"));
    snapshot("browse-favourites-empty.png");
}

void TestBrowseViews::searchDimsWhileEditingAndListsOnTheSearchKey()
{
    auto *search = new SearchController;
    search->setTitle("业务搜索");
    showWindowWith(search);
    QTRY_VERIFY(m_app->ui().canTap("searchField"));
    QVERIFY(!m_app->ui().findItem("searchCancelButton"));
    QVERIFY(!m_app->ui().findItem("disableViewOverlay"));

    QVERIFY(m_app->ui().tapItem("searchField"));
    QTRY_VERIFY(search->uiSearchBar()->isFirstResponder());
    QTRY_VERIFY(m_app->ui().findItem("disableViewOverlay"));
    QCOMPARE(m_app->ui().textOf("searchCancelButton"), "取消");
    QCOMPARE(m_app->ui().accessibleName("searchCancelButton"), "取消");
    QVERIFY(m_app->ui().typeInto("searchField", "亲友网"));
    QCOMPARE(search->uiSearchBar()->text(), "亲友网");
    QVERIFY2(!m_app->ui().findItem("searchRow0"), "typing alone lists nothing");

    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_VERIFY(m_app->ui().findItem("searchRow3"));
    QCOMPARE(m_app->ui().textOf("searchRow0"), "亲友网优惠");
    QVERIFY(!m_app->ui().findItem("disableViewOverlay"));
    QVERIFY(!m_app->ui().findItem("searchCancelButton"));
    QVERIFY(!search->uiSearchBar()->isFirstResponder());
    snapshot("browse-search-results.png");

    // Editing again: the results stay, dimmed, and a tap on them does nothing.
    QVERIFY(m_app->ui().tapItem("searchField"));
    QTRY_VERIFY(m_app->ui().findItem("disableViewOverlay"));
    QTRY_COMPARE(search->disableViewOverlay()->alpha(), 0.6);
    snapshot("browse-search-editing.png");
    QVERIFY(m_app->ui().tapItem("searchRow1"));
    QCOMPARE(stack()->depth(), 1);

    QVERIFY(m_app->ui().tapItem("searchCancelButton"));
    QTRY_VERIFY(!m_app->ui().findItem("disableViewOverlay"));
    QCOMPARE(m_app->ui().textOf("searchField"), "");
    QCOMPARE(m_app->ui().textOf("searchRow3"), "亲友网套餐");
}

void TestBrowseViews::searchKeyCostsTheRowsInSightNotTheResults()
{
    if (!GrowthCheck::applies)
        QSKIP("timing checks do not run in the sanitized build");
    // 20,000 businesses: "YW" finds them all, "TC" the first 2,000 and "TCYW199" eleven.
    QJsonArray entries { BrowseCatalogue::entry(1, 0, "业务", {}, 0) };
    for (int i = 0; i < 20000; ++i)
        entries.append(BrowseCatalogue::entry(i + 2, 1, QStringLiteral("业务%1").arg(i),
            QStringLiteral("C%1").arg(i), 1, QStringLiteral("%1YW%2").arg(i < 2000 ? "TC" : "LL").arg(i)));
    QVERIFY(BrowseCatalogue::install(entries, {}));
    auto *search = new SearchController;
    search->setTitle("业务搜索");
    showWindowWith(search);
    QTRY_VERIFY(m_app->ui().canTap("searchField"));

    // The longest gap from the search key until the results' first row is drawn.
    const auto searchKey = [&](const QString &text, int found, const QString &firstName) {
        if (!m_app->ui().tapItem("searchField"))
            return std::numeric_limits<double>::infinity();
        if (!QTest::qWaitFor([&] { return search->uiSearchBar()->isFirstResponder(); }, 5000))
            return std::numeric_limits<double>::infinity();
        search->uiSearchBar()->setText(text);
        const double gap = UiThreadGaps::longestDuring([&] {
            QTest::keyClick(m_app->window(), Qt::Key_Return);
            UiThreadGaps::runUntil(
                [&] {
                    return search->rows()->count() == found && m_app->ui().textOf("searchRow0") == firstName;
                },
                60000);
            UiThreadGaps::runUntil([] { return false; }, 100); // the rows drawn
        });
        return search->rows()->count() == found ? gap : std::numeric_limits<double>::infinity();
    };
    const QString few = QStringLiteral("TCYW199");
    QVERIFY(searchKey(few, 11, "业务199") < std::numeric_limits<double>::infinity());
    // The best of three of each, in turns, so that a pause of a busy machine in one run does not count.
    double toSmall = std::numeric_limits<double>::infinity();
    double toLarge = toSmall;
    double fromSmall = toSmall;
    double fromLarge = toSmall;
    for (int round = 0; round < 3; ++round) {
        toSmall = std::min(toSmall, searchKey("TC", 2000, "业务0"));
        fromSmall = std::min(fromSmall, searchKey(few, 11, "业务199"));
        toLarge = std::min(toLarge, searchKey("YW", 20000, "业务0"));
        fromLarge = std::min(fromLarge, searchKey(few, 11, "业务199"));
    }
    qInfo("longest UI-thread gap: 2,000 results %.1f ms, 20,000 results %.1f ms; "
          "from 2,000 to 11 %.1f ms, from 20,000 to 11 %.1f ms",
        toSmall, toLarge, fromSmall, fromLarge);
    QVERIFY2(std::max(toLarge, frameMs) <= GrowthCheck::allowedGrowth * std::max(toSmall, frameMs),
        qPrintable(QStringLiteral("%1 ms for 20,000 results, %2 ms for 2,000").arg(toLarge).arg(toSmall)));
    QVERIFY2(std::max(fromLarge, frameMs) <= GrowthCheck::allowedGrowth * std::max(fromSmall, frameMs),
        qPrintable(QStringLiteral("%1 ms from 20,000 results to 11, %2 ms from 2,000")
                       .arg(fromLarge)
                       .arg(fromSmall)));
}

void TestBrowseViews::keysReachResultsOutOfSight()
{
    // 300 results: most of them out of sight, and not made until the keys go there.
    QJsonArray entries { BrowseCatalogue::entry(1, 0, "业务", {}, 0) };
    for (int i = 0; i < 300; ++i)
        entries.append(BrowseCatalogue::entry(
            i + 2, 1, QStringLiteral("业务%1").arg(i), QStringLiteral("C%1").arg(i), 1));
    QVERIFY(BrowseCatalogue::install(entries, {}));
    auto *search = new SearchController;
    search->setTitle("业务搜索");
    showWindowWith(search);
    QTRY_VERIFY(m_app->ui().canTap("searchField"));
    QVERIFY(m_app->ui().tapItem("searchField"));
    QTRY_VERIFY(search->uiSearchBar()->isFirstResponder());
    QTest::keyClick(m_app->window(), Qt::Key_Return);
    QTRY_COMPARE(search->rows()->count(), 300);
    QVERIFY2(!m_app->ui().findItem("searchRow299"), "a row out of sight is not made");

    const auto focusName = [this] {
        QQuickItem *focus = m_app->window()->activeFocusItem();
        return focus ? focus->objectName() : QString();
    };
    const auto focusInSight = [this] {
        QQuickItem *focus = m_app->window()->activeFocusItem();
        QQuickItem *table = m_app->ui().findItem("searchTable");
        return focus && table
            && table->mapRectToScene(QRectF(0, 0, table->width(), table->height()))
                   .contains(focus->mapRectToScene(QRectF(0, 0, focus->width(), focus->height())));
    };
    QTRY_COMPARE(focusName(), "searchRow0");
    const struct
    {
        Qt::Key key;
        const char *focus;
    } moves[] = {
        { Qt::Key_End, "searchRow299" },
        { Qt::Key_Up, "searchRow298" },
        { Qt::Key_Home, "searchRow0" },
        { Qt::Key_Down, "searchRow1" },
        { Qt::Key_End, "searchRow299" },
    };
    for (const auto &move : moves) {
        QTest::keyClick(m_app->window(), move.key);
        QCOMPARE(focusName(), move.focus);
        QVERIFY2(focusInSight(), move.focus);
    }
    // Rows made on the way up stand before the ones below them: Tab goes down the list.
    QTest::keyClick(m_app->window(), Qt::Key_PageUp);
    const QString paged = focusName();
    QVERIFY2(paged.startsWith(QLatin1String("searchRow")) && paged != "searchRow299", qPrintable(paged));
    QVERIFY(focusInSight());
    for (int row = paged.mid(9).toInt() + 1, presses = 0; presses < 3; ++row, ++presses) {
        QTest::keyClick(m_app->window(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("searchRow%1").arg(row));
    }
}

int main(int argc, char **argv)
{
    BrowseCatalogue::isolateDataFolder();
    QuickTestWindow::useSoftwareRendering();
    QGuiApplication app(argc, argv);
    BrisaViews::initialize();
    TestBrowseViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_views_browse.moc"
