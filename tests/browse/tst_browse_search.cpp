// The business search, driven through its controller and its search bar on a real catalogue
// file: searching only on the search key, the locked and dimmed results while editing,
// cancel, and the recommendation screen chosen by the business code.
#include "AlertView.h"
#include "BusiRecommendViewController.h"
#include "NavigationController.h"
#include "QinyouNetViewController.h"
#include "ScreenOverlays.h"
#include "SearchBar.h"
#include "SearchController.h"
#include "SearchDimmingView.h"
#include "browse/BrowseCatalogue.h"
#include "support/ManualClock.h"

#include <QFile>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Keeps the order of the results, so comparing the names also checks the sorting.
QStringList namesOf(const QList<BusiInfo> &entries)
{
    QStringList names;
    for (const BusiInfo &entry : entries)
        names << entry.busiName;
    return names;
}

// Reads the table rows rather than the stored results. Tests compare both with the same list to
// show that the table follows the search.
QStringList rowTexts(SearchController *search)
{
    QStringList texts;
    for (const TableRow &cell : search->rows()->rows())
        texts << cell.text;
    return texts;
}

} // namespace

// Builds its own stack and overlays instead of using the list fixture, because the search screen
// is pushed once in init() and then used by every test.
class TestBrowseSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyWithItsBarAndOverlay();
    void overlayFollowsTheViewSize_data();
    void overlayFollowsTheViewSize();
    void searchFindsBusinessesByNameOrAlias_data();
    void searchFindsBusinessesByNameOrAlias();
    void unreadableCatalogueGivesAnEmptyTable();
    void resultRowsAreOneLineBusinessCells();
    void typingNeverSearches();
    void editingLocksAndDimsTheResults();
    void cancelKeepsTheResults();
    void searchKeyEndsEditing();
    void resultOpensRecommendationByCode_data();
    void resultOpensRecommendationByCode();

private:
    // Types into the bar and presses the search key, as the user does.
    void search(const QString &text);

    // Declared in the order they depend on each other. Members are destroyed in reverse, so the
    // clock outlives the overlays that point to it even if cleanup() did not run.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ScreenOverlays> m_overlays;
    std::unique_ptr<NavigationController> m_stack;
    // Plain pointers into the screen that init() pushed; they are valid from init() to cleanup()
    // and set anew for each test.
    SearchController *m_search = nullptr;
    SearchBar *m_bar = nullptr;
};

void TestBrowseSearch::init()
{
    QVERIFY(BrowseCatalogue::install(BrowseCatalogue::sampleEntries(), BrowseCatalogue::sampleHotCodes()));
    m_clock = std::make_unique<ManualClock>();
    m_overlays = std::make_unique<ScreenOverlays>(m_clock.get());
    m_stack = std::make_unique<NavigationController>(new ViewController);
    m_search = new SearchController;
    m_search->setTitle("业务搜索");
    m_stack->pushViewController(m_search, true);
    // The search bar is fetched after the view has loaded, and checked at once because the tests
    // use it without looking.
    m_search->loadViewIfNeeded();
    m_bar = m_search->uiSearchBar();
    QVERIFY(m_bar);
}

void TestBrowseSearch::cleanup()
{
    // The screens go first, while the overlays and the clock they may still use exist.
    m_stack.reset();
    m_overlays.reset();
    m_clock.reset();
}

void TestBrowseSearch::search(const QString &text)
{
    // The order matters: editing starts, the text changes, and the search key then runs the search
    // and ends the editing.
    m_bar->beginEditing();
    m_bar->editText(text);
    m_bar->clickSearchButton();
}

void TestBrowseSearch::startsEmptyWithItsBarAndOverlay()
{
    QVERIFY(m_search->busiInfoArr().isEmpty());
    QCOMPARE(m_search->numberOfSectionsInTableView(), 1);
    QCOMPARE(m_search->tableViewNumberOfRowsInSection(0), 0);
    QCOMPARE(m_bar->placeholder(), "业务搜索(中文或拼音首字母)");
    QCOMPARE(m_bar->height(), 40);
    QVERIFY(!m_bar->showsCancelButton());

    SearchDimmingView *overlay = m_search->disableViewOverlay();
    QVERIFY(overlay);
    // The overlay starts at y 40, right below the bar of height 40, and so leaves the bar
    // uncovered.
    QCOMPARE(overlay->frame(), QRectF(0, 40, 320, 416));
    QCOMPARE(overlay->backgroundColor(), QColor(Qt::black));
    QCOMPARE(overlay->alpha(), 0.0);
    QVERIFY(!overlay->isInView());
    QVERIFY(m_search->allowsSelection());
    QVERIFY(m_search->isScrollEnabled());
}

// The frame follows from the view size: x 0, y 40, the full width, and the view height plus 49.
// For 360 x 607 this gives a height of 607 + 49 = 656.
void TestBrowseSearch::overlayFollowsTheViewSize_data()
{
    QTest::addColumn<QSizeF>("view");
    QTest::addColumn<QRectF>("frame");

    QTest::newRow("320 x 480 window") << QSizeF(320, 367) << QRectF(0, 40, 320, 416);
    QTest::newRow("360 x 720 window") << QSizeF(360, 607) << QRectF(0, 40, 360, 656);
    QTest::newRow("740 x 360 window") << QSizeF(740, 247) << QRectF(0, 40, 740, 296);
}

void TestBrowseSearch::overlayFollowsTheViewSize()
{
    QFETCH(QSizeF, view);
    QFETCH(QRectF, frame);
    SearchDimmingView *overlay = m_search->disableViewOverlay();
    QSignalSpy moved(overlay, &SearchDimmingView::frameChanged);

    m_search->setViewSize(view);

    QCOMPARE(overlay->frame(), frame);
    // The first data row is the size the view already has, so the frame does not change and no
    // signal may come. The other sizes give exactly one.
    QCOMPARE(moved.count(), view == QSizeF(320, 367) ? 0 : 1);
    // An empty size (a view not laid out yet) leaves the overlay where it is.
    m_search->setViewSize(QSizeF());
    // QSizeF() is -1 by -1, so applying the usual rule to it would give the overlay a width of -1.
    QCOMPARE(overlay->frame(), frame);
}

void TestBrowseSearch::searchFindsBusinessesByNameOrAlias_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("results");

    // Catalogue order is the order of insertion: 20元流量包 stands before 10元流量包, while the category
    // list sorts them the other way round by busiId.
    QTest::newRow("empty text: every business in catalogue order")
        << ""
        << QStringList { "收藏说明", "热点说明", "全球通88元套餐", "动感地带套餐", "20元流量包", "10元流量包",
               "亲友网优惠", "省内亲友网", "市内亲友网", "亲友网套餐" };
    // 流量包 is also the name of a sub-category, and that entry must not be among the results.
    QTest::newRow("part of a name, never the category")
        << "流量" << QStringList { "20元流量包", "10元流量包" };
    QTest::newRow("lower-case pinyin initials") << "llb" << QStringList { "20元流量包", "10元流量包" };
    // 省内亲友网 has the code QNQYW, so SNQYW reaches it through its alias; the code is not searched.
    QTest::newRow("initials shared by two") << "SNQYW" << QStringList { "省内亲友网", "市内亲友网" };
    QTest::newRow("name or alias") << "QYW"
                                   << QStringList { "亲友网优惠", "省内亲友网", "市内亲友网", "亲友网套餐" };
    QTest::newRow("nothing found") << "宽带" << QStringList {};
    // The text is not trimmed. With the leading space it matches nothing, although 流量 alone finds
    // two businesses.
    QTest::newRow("kept as typed, spaces too") << " 流量" << QStringList {};
}

void TestBrowseSearch::searchFindsBusinessesByNameOrAlias()
{
    QFETCH(QString, text);
    QFETCH(QStringList, results);

    search(text);
    QCOMPARE(namesOf(m_search->busiInfoArr()), results);
    QCOMPARE(rowTexts(m_search), results);
    QCOMPARE(m_search->tableViewNumberOfRowsInSection(0), results.size());
    // Finding nothing is not reported either: the empty table is the whole answer.
    QVERIFY2(m_overlays->shownAlerts().isEmpty() && m_overlays->shownToasts().isEmpty(), "no message, ever");
}

void TestBrowseSearch::unreadableCatalogueGivesAnEmptyTable()
{
    // Fills the table with two rows first, so the empty table at the end shows that a failed
    // search drops the earlier results instead of leaving them.
    search("流量");
    QVERIFY(QFile::remove(BrowseCatalogue::livePath()));
    search("流量");
    QCOMPARE(m_search->rows()->count(), 0);
    QVERIFY(m_overlays->shownAlerts().isEmpty() && m_overlays->shownToasts().isEmpty());
}

// These cells differ from those of a category list: no price line, a plain arrow instead of the
// detail button, and the default height.
void TestBrowseSearch::resultRowsAreOneLineBusinessCells()
{
    search("亲友网");
    QCOMPARE(m_search->rows()->count(), 4);
    for (const TableRow &cell : m_search->rows()->rows()) {
        QVERIFY2(cell.detailText.isEmpty(), "no money text in search results");
        QCOMPARE(cell.imageName, "file_document.png");
        QCOMPARE(cell.accessory, TableRow::Accessory::DisclosureIndicator);
        QCOMPARE(cell.height, TableRow::defaultHeight);
    }
}

void TestBrowseSearch::typingNeverSearches()
{
    m_bar->beginEditing();
    // Ends with an empty text on purpose: searching for it would list every business, so even one
    // search triggered by typing would leave rows behind.
    for (const QString &text : QStringList { "流", "流量", "" })
        m_bar->editText(text);
    QVERIFY(m_search->busiInfoArr().isEmpty());
    QCOMPARE(m_search->rows()->count(), 0);

    search("流量");
    QCOMPARE(m_search->rows()->count(), 2);
    m_bar->beginEditing();
    m_bar->editText("亲友");
    // The rows still belong to 流量, the last text that was searched for, and not to the 亲友 now in
    // the bar.
    QCOMPARE(rowTexts(m_search), (QStringList { "20元流量包", "10元流量包" }));
}

void TestBrowseSearch::editingLocksAndDimsTheResults()
{
    search("流量");
    m_search->tapRow(1);
    QCOMPARE(m_search->selectedRow(), 1);
    // Back from the result off screen: the row stays selected until editing starts.
    QVERIFY(m_stack->popViewControllerAnimated(false));
    QCOMPARE(m_search->selectedRow(), 1);
    // Taken after going back, as the reference for the tap at the end that must open nothing.
    const int depth = m_stack->depth();

    m_bar->beginEditing();
    QVERIFY(m_bar->isFirstResponder());
    QVERIFY(!m_search->allowsSelection());
    QVERIFY(!m_search->isScrollEnabled());
    // -1 means no row is selected: starting to edit drops the selection that survived the way
    // back.
    QCOMPARE(m_search->selectedRow(), -1);
    QVERIFY(m_bar->showsCancelButton());
    QCOMPARE(m_bar->cancelButtonTitle(), "取消");

    SearchDimmingView *overlay = m_search->disableViewOverlay();
    QVERIFY(overlay->isInView());
    // The animation is found by its object name among the children of the controller, so renaming
    // it would break this test.
    auto *fadeIn = m_search->findChild<QPropertyAnimation *>("FadeIn");
    QVERIFY(fadeIn);
    QCOMPARE(fadeIn->targetObject(), overlay);
    QCOMPARE(fadeIn->propertyName(), QByteArray("alpha"));
    QCOMPARE(fadeIn->duration(), 500);
    QCOMPARE(fadeIn->endValue().toReal(), 0.6);
    // Checked before the event loop runs again, so the fade cannot have finished: the overlay must
    // fade in and not jump to its final value.
    QVERIFY(overlay->alpha() < 0.6);
    // Qt's own timers drive the animation, not the manual clock. QTRY_COMPARE keeps processing
    // events until the value is reached, and its default limit of five seconds leaves ample room
    // for the 500 ms.
    QTRY_COMPARE(overlay->alpha(), 0.6);

    // While editing, a tap on a result neither opens a screen nor selects the row.
    m_search->tapRow(0);
    QCOMPARE(m_stack->depth(), depth);
    QCOMPARE(m_search->selectedRow(), -1);
}

void TestBrowseSearch::cancelKeepsTheResults()
{
    search("亲友网");
    const QStringList results = rowTexts(m_search);
    m_bar->beginEditing();
    m_bar->editText("流量");
    // Created after editing has begun, so it counts just what the cancel button sets off.
    QSignalSpy ended(m_bar, &SearchBar::textDidEndEditing);

    m_bar->clickCancelButton();

    // Cancel empties the bar without searching for the empty text; otherwise all businesses would
    // replace the four results.
    QCOMPARE(m_bar->text(), "");
    QCOMPARE(rowTexts(m_search), results);
    QCOMPARE(namesOf(m_search->busiInfoArr()), results);
    QVERIFY(!m_bar->isFirstResponder());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!m_bar->showsCancelButton());
    QVERIFY(!m_search->disableViewOverlay()->isInView());
    QVERIFY(m_search->allowsSelection());
    QVERIFY(m_search->isScrollEnabled());

    // Shows that the table is really unlocked: the tap opens a third screen above the root and the
    // search.
    m_search->tapRow(1);
    QCOMPARE(m_stack->depth(), 3);
}

// The search key unlocks the table just as cancel does, but keeps the text in the bar.
void TestBrowseSearch::searchKeyEndsEditing()
{
    search("流量");
    QVERIFY(!m_bar->isFirstResponder());
    QVERIFY(!m_bar->showsCancelButton());
    QVERIFY(!m_search->disableViewOverlay()->isInView());
    QVERIFY(m_search->allowsSelection());
    QVERIFY(m_search->isScrollEnabled());
    QCOMPARE(m_bar->text(), "流量");
}

// Here the code decides: one that ends in QYW opens the family-network screen whatever the name,
// so 亲友网优惠 goes there. 亲友网套餐 has a similar name but a code with another ending, and gets the
// ordinary recommendation.
void TestBrowseSearch::resultOpensRecommendationByCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("screenClass");

    QTest::newRow("QNQYW") << "省内"
                           << "省内亲友网"
                           << "QinyouNetViewController";
    QTest::newRow("ends in QYW, family name") << "市内"
                                              << "市内亲友网"
                                              << "QinyouNetViewController";
    QTest::newRow("ends in QYW, other name") << "优惠"
                                             << "亲友网优惠"
                                             << "QinyouNetViewController";
    QTest::newRow("QYW not at the end") << "亲友网套餐"
                                        << "亲友网套餐"
                                        << "BusiRecommendViewController";
    QTest::newRow("ordinary code") << "88"
                                   << "全球通88元套餐"
                                   << "BusiRecommendViewController";
}

void TestBrowseSearch::resultOpensRecommendationByCode()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, screenClass);

    search(text);
    // Each text is chosen to find exactly one business, so row 0 is known to be the one meant.
    QCOMPARE(rowTexts(m_search), QStringList { name });
    const QString code = m_search->busiInfoArr().first().busiCode;
    m_search->tapRow(0);

    QCOMPARE(m_stack->depth(), 3);
    ViewController *opened = m_stack->topViewController();
    QCOMPARE(opened->metaObject()->className(), screenClass);
    QCOMPARE(opened->title(), "业务推荐");
    // The class was compared above, so one of the two casts succeeds and its screen must carry the
    // code of the tapped result.
    if (auto *business = qobject_cast<BusiRecommendViewController *>(opened))
        QCOMPARE(business->busiInfo().busiCode, code);
    if (auto *family = qobject_cast<QinyouNetViewController *>(opened))
        QCOMPARE(family->busiInfo().busiCode, code);
}

int main(int argc, char **argv)
{
    BrowseCatalogue::isolateDataFolder();
    QGuiApplication app(argc, argv);
    TestBrowseSearch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browse_search.moc"
