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
#include "support/PhoneWindowHarness.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QTest>

#include <memory>

class TestBrowseViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShowsRowsSheetAndToast();
    void emptyFavouritesShowTheHint();
    void searchDimsWhileEditingAndListsOnTheSearchKey();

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
