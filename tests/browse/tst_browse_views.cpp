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
#include "support/ManualClock.h"
#include "support/QuickTestWindow.h"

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
    NavigationController *stack() const { return m_tabs->viewControllerAt(0); }

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ScreenOverlays> m_overlays;
    std::unique_ptr<TabBarController> m_tabs;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QuickTestWindow> m_ui;
};

void TestBrowseViews::init()
{
    QVERIFY(BrowseCatalogue::install(BrowseCatalogue::sampleEntries(), BrowseCatalogue::sampleHotCodes()));
    m_clock = std::make_unique<ManualClock>();
    m_overlays = std::make_unique<ScreenOverlays>(m_clock.get());
}

void TestBrowseViews::cleanup()
{
    m_ui.reset();
    m_window.reset();
    m_engine.reset();
    m_tabs.reset();
    m_overlays.reset();
    m_clock.reset();
}

void TestBrowseViews::showWindowWith(ViewController *root)
{
    auto *navigation = new NavigationController(root);
    navigation->navigationBar()->setTintColor(BRISAUtil::navigationBarBgColor());
    navigation->setTabBarItem(new TabBarItem("业务推荐", "tabbar_busi.png", 1));
    m_tabs = std::make_unique<TabBarController>();
    m_tabs->setViewControllers({ navigation });
    m_engine = std::make_unique<QQmlEngine>();
    m_window.reset(BrisaViews::createAppWindow(*m_engine, m_tabs.get(), m_overlays.get()));
    QVERIFY(m_window);
    m_ui = std::make_unique<QuickTestWindow>(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestBrowseViews::snapshot(const QString &fileName)
{
    QTest::qWait(400); // let pushes and panels finish moving
    const QString path = QuickTestWindow::snapshotPath(fileName);
    QVERIFY(m_ui->grabToPng(path));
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

    QTRY_VERIFY(m_ui->canTap("busiRow3"));
    QCOMPARE(m_ui->textOf("navigationTitle"), "套餐资费");
    QCOMPARE(m_ui->textOf("busiRow0"), "动感地带套餐");
    QCOMPARE(m_ui->textOf("busiRow3"), "流量包");
    QCOMPARE(m_ui->findItem("busiRow0")->height(), 55.0);
    QCOMPARE(m_ui->findItem("busiRow2")->height(), 44.0);
    QVERIFY(m_ui->findItem("busiRow1Accessory"));
    QVERIFY2(!m_ui->findItem("busiRow2Accessory"), "a category row has no detail button");
    QCOMPARE(m_ui->accessibleName("busiRow1"), "全球通88元套餐");
    QCOMPARE(m_ui->accessibleName("busiRow1Accessory"), "详情");
    QVERIFY(!m_ui->findItem("emptyHint"));
    snapshot("browse-list.png");

    QVERIFY(m_ui->tapItem("busiRow1Accessory"));
    QTRY_VERIFY(m_ui->findItem("sheetButton0"));
    QCOMPARE(m_ui->textOf("sheetButton0"), "添加到收藏夹");
    snapshot("browse-list-sheet.png");
    QVERIFY(m_ui->tapItem("sheetButton0"));
    QTRY_VERIFY(!m_ui->findItem("sheetButton0"));
    QCOMPARE(m_overlays->shownToasts().size(), 1);
    m_clock->advance(500);
    snapshot("browse-list-toast.png");
    QCOMPARE(BrowseCatalogue::favoriteCodes(), QStringList { "QQT88" });

    QVERIFY(m_ui->tapItem("busiRow3"));
    QCOMPARE(stack()->depth(), 2);
    QTRY_COMPARE(m_ui->textOf("navigationTitle"), "流量包");
    QCOMPARE(m_ui->textOf("backButton"), "返回");
    QTRY_COMPARE(m_ui->textOf("busiRow0"), "10元流量包");
}

void TestBrowseViews::emptyFavouritesShowTheHint()
{
    auto *list = new BusiListController;
    BusiInfo favorites;
    favorites.busiId = 1;
    favorites.busiName = "我的收藏";
    list->setBusiInfo(favorites);
    showWindowWith(list);

    QTRY_VERIFY(m_ui->findItem("emptyHint"));
    QCOMPARE(m_ui->textOf("emptyHint"), "收藏夹是空的！");
    QVERIFY(!m_ui->findItem("busiRow0"));
    QVERIFY(!m_ui->findItem("rightBarButton"));
    snapshot("browse-favourites-empty.png");
}

void TestBrowseViews::searchDimsWhileEditingAndListsOnTheSearchKey()
{
    auto *search = new SearchController;
    search->setTitle("业务搜索");
    showWindowWith(search);
    QTRY_VERIFY(m_ui->canTap("searchField"));
    QVERIFY(!m_ui->findItem("searchCancelButton"));
    QVERIFY(!m_ui->findItem("disableViewOverlay"));

    QVERIFY(m_ui->tapItem("searchField"));
    QTRY_VERIFY(search->uiSearchBar()->isFirstResponder());
    QTRY_VERIFY(m_ui->findItem("disableViewOverlay"));
    QCOMPARE(m_ui->textOf("searchCancelButton"), "取消");
    QCOMPARE(m_ui->accessibleName("searchCancelButton"), "取消");
    QVERIFY(m_ui->typeInto("searchField", "亲友网"));
    QCOMPARE(search->uiSearchBar()->text(), "亲友网");
    QVERIFY2(!m_ui->findItem("searchRow0"), "typing alone lists nothing");

    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTRY_VERIFY(m_ui->findItem("searchRow3"));
    QCOMPARE(m_ui->textOf("searchRow0"), "亲友网优惠");
    QVERIFY(!m_ui->findItem("disableViewOverlay"));
    QVERIFY(!m_ui->findItem("searchCancelButton"));
    QVERIFY(!search->uiSearchBar()->isFirstResponder());
    snapshot("browse-search-results.png");

    // Editing again: the results stay, dimmed, and a tap on them does nothing.
    QVERIFY(m_ui->tapItem("searchField"));
    QTRY_VERIFY(m_ui->findItem("disableViewOverlay"));
    QTRY_COMPARE(search->disableViewOverlay()->alpha(), 0.6);
    snapshot("browse-search-editing.png");
    QVERIFY(m_ui->tapItem("searchRow1"));
    QCOMPARE(stack()->depth(), 1);

    QVERIFY(m_ui->tapItem("searchCancelButton"));
    QTRY_VERIFY(!m_ui->findItem("disableViewOverlay"));
    QCOMPARE(m_ui->textOf("searchField"), "");
    QCOMPARE(m_ui->textOf("searchRow3"), "亲友网套餐");
}

int main(int argc, char **argv)
{
    // The data folder and the renderer are settled before the application object exists, so that
    // no window or catalogue is created with the normal ones.
    BrowseCatalogue::isolateDataFolder();
    QuickTestWindow::useSoftwareRendering();
    QGuiApplication app(argc, argv);
    BrisaViews::initialize();
    TestBrowseViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browse_views.moc"
