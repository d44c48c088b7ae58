// Screens on navigation stacks and tabs: when they load and appear, who owns them, and what
// their navigation bars offer.
#include "NavigationController.h"
#include "TabBarController.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records its life-cycle calls.
class CountingScreen : public ViewController
{
public:
    // Without a title the screen is untitled, which the back button test needs for its fallback.
    explicit CountingScreen(const QString &title = {}) { setTitle(title); }

    int loads = 0;
    int appearances = 0;
    // Noted during the load itself; asking after the push would not tell whether the stack was
    // already reachable then.
    bool hadNavigationControllerWhenLoaded = false;

protected:
    void viewDidLoad() override
    {
        ++loads;
        hadNavigationControllerWhenLoaded = navigationController() != nullptr;
    }
    void viewWillAppear(bool) override { ++appearances; }
};

// The tests run straight through without returning to an event loop, so an object given to
// deleteLater() would stay alive. This sends the pending deletions of all objects in the thread at
// once. Checks that a screen is gone, or is still held, mean something only after this call.
void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Follows the stacks and tabs by counters and guarded pointers alone, with no window:
// setOnScreen() and setViewAttached() play the part of the view. Loading and appearing happen
// inside the calls, so the counts are compared straight after them.
class TestToolkitNavigation : public QObject
{
    Q_OBJECT

private slots:
    void screenLoadsOnceAndAppearsOnEachShowing();
    void stackOffScreenDefersLoading();
    void tabSwitchMakesTheTopScreenAppear();
    void poppedScreenIsDeletedLater();
    void mirroredStackKeepsPoppedScreenUntilReleased();
    void pageReleasedWhileBeingPoppedGoes();
    void rootCannotBePoppedNorScreenPushedTwice();
    void deletingTheStackDeletesItsScreens();
    void backButtonTitle_data();
    void backButtonTitle();
    void barItemsFollowTheirOwners();
};

// Loading happens once in a screen's life, appearing each time it becomes the top of a stack on
// screen.
void TestToolkitNavigation::screenLoadsOnceAndAppearsOnEachShowing()
{
    // Made with new and never deleted here: the stack owns its screens.
    auto *root = new CountingScreen("荐宝通");
    NavigationController stack(root);
    stack.setOnScreen(true);
    QCOMPARE(root->loads, 1);
    QCOMPARE(root->appearances, 1);

    auto *list = new CountingScreen("list");
    QSignalSpy pushed(&stack, &NavigationController::pushed);
    stack.pushViewController(list, true);
    QCOMPARE(list->loads, 1);
    QCOMPARE(list->appearances, 1);
    QVERIFY2(list->hadNavigationControllerWhenLoaded, "a pushed screen can reach its stack while loading");
    QCOMPARE(pushed.count(), 1);
    QCOMPARE(stack.topViewController(), list);
    QCOMPARE(stack.depth(), 2);

    auto *detail = new CountingScreen("detail");
    stack.pushViewController(detail, true);
    // Takes `detail` off, so `list` is on top again: its appearances go from 1 to 2 while its
    // loads stay at 1. The next pop does the same for the root, this time without animation, which
    // makes no difference to the counts.
    stack.popViewControllerAnimated(true);
    QCOMPARE(list->loads, 1);
    QCOMPARE(list->appearances, 2);
    stack.popViewControllerAnimated(false);
    QCOMPARE(root->loads, 1);
    QCOMPARE(root->appearances, 2);
    QCOMPARE(stack.topViewController(), root);
}

// A stack that is not on screen only keeps the order of its screens; the work of loading waits
// until a screen is really to be shown.
void TestToolkitNavigation::stackOffScreenDefersLoading()
{
    auto *root = new CountingScreen;
    NavigationController stack(root);
    auto *pushed = new CountingScreen;
    stack.pushViewController(pushed, false);
    QCOMPARE(root->loads, 0);
    QCOMPARE(pushed->loads, 0);

    // Only the top screen is loaded, not the ones it covers. The root follows when the pop
    // uncovers it.
    stack.setOnScreen(true);
    QCOMPARE(root->loads, 0);
    QCOMPARE(pushed->loads, 1);
    QCOMPARE(pushed->appearances, 1);
    stack.popViewControllerAnimated(false);
    QCOMPARE(root->loads, 1);
    QCOMPARE(root->appearances, 1);

    // A screen can also be loaded on its own, outside a stack. The second call does nothing, and
    // loading alone is no appearance. No stack owns this screen, so the test deletes it.
    auto *standalone = new CountingScreen;
    standalone->loadViewIfNeeded();
    standalone->loadViewIfNeeded();
    QCOMPARE(standalone->loads, 1);
    QCOMPARE(standalone->appearances, 0);
    delete standalone;
}

void TestToolkitNavigation::tabSwitchMakesTheTopScreenAppear()
{
    auto *busi = new CountingScreen("荐宝通");
    auto *user = new CountingScreen("我的荐宝通");
    auto *more = new CountingScreen("更多");
    TabBarController tabs;
    // Selects the first tab but loads nothing yet, as the tabs themselves are not on screen.
    tabs.setViewControllers(
        { new NavigationController(busi), new NavigationController(user), new NavigationController(more) });
    QCOMPARE(tabs.count(), 3);
    QCOMPARE(tabs.selectedIndex(), 0);
    QCOMPARE(busi->loads, 0);

    tabs.setOnScreen(true);
    QCOMPARE(busi->appearances, 1);
    QCOMPARE(user->loads, 0);
    QCOMPARE(more->loads, 0);

    // The stack of the first tab goes off screen and the second tab's top screen is loaded at its
    // first showing.
    tabs.setSelectedIndex(1);
    QVERIFY(!tabs.viewControllerAt(0)->isOnScreen());
    QCOMPARE(user->loads, 1);
    QCOMPARE(user->appearances, 1);

    // Pushed on a tab that is hidden by now, so it stays unloaded until that tab is selected
    // again.
    auto *pushedOnBusi = new CountingScreen;
    tabs.viewControllerAt(0)->pushViewController(pushedOnBusi, true);
    QCOMPARE(pushedOnBusi->loads, 0);

    // The top of the first tab is now the pushed screen: it appears, while `busi` beneath it keeps
    // its count of 1.
    tabs.setSelectedIndex(0);
    QCOMPARE(busi->appearances, 1);
    QCOMPARE(pushedOnBusi->appearances, 1);
    // Selecting the tab that is already selected is no new showing.
    tabs.setSelectedIndex(0);
    QCOMPARE(pushedOnBusi->appearances, 1);
    // With three tabs the valid indexes are 0 to 2; 7 is ignored and the selection stays at 0.
    tabs.setSelectedIndex(7);
    QCOMPARE(tabs.selectedIndex(), 0);

    tabs.setSelectedIndex(1);
    QCOMPARE(user->loads, 1);
    QCOMPARE(user->appearances, 2);
    tabs.setOnScreen(false);
    QVERIFY(!tabs.viewControllerAt(1)->isOnScreen());
}

// With no view attached, the pop itself schedules the deletion. The returned pointer can be used
// until deferred deletions run, so a caller must not keep it longer.
void TestToolkitNavigation::poppedScreenIsDeletedLater()
{
    NavigationController stack(new CountingScreen);
    stack.setOnScreen(true);
    // A QPointer turns null when its object is deleted, which lets the test ask about the screen
    // afterwards.
    QPointer<CountingScreen> pushed = new CountingScreen;
    stack.pushViewController(pushed, true);
    QCOMPARE(pushed->parent(), &stack);

    QSignalSpy popped(&stack, &NavigationController::popped);
    ViewController *returned = stack.popViewControllerAnimated(true);
    QCOMPARE(returned, pushed.data());
    QCOMPARE(popped.count(), 1);
    QVERIFY2(!pushed.isNull(), "the popped screen survives until control returns to the event loop");
    // The screen leaves its stack at once, although the object is still alive.
    QCOMPARE(pushed->navigationController(), nullptr);
    QCOMPARE(stack.depth(), 1);

    runDeferredDeletes();
    QVERIFY(pushed.isNull());
}

// With a view attached, a popped screen is kept for the page that is still sliding away. It goes
// in one of two ways: the view releases it, as with `second`, or the view is detached, as with
// `first`.
void TestToolkitNavigation::mirroredStackKeepsPoppedScreenUntilReleased()
{
    NavigationController stack(new CountingScreen);
    stack.setViewAttached(true);
    QPointer<ViewController> first = new CountingScreen;
    QPointer<ViewController> second = new CountingScreen;
    stack.pushViewController(first, true);
    stack.pushViewController(second, true);

    stack.popViewControllerAnimated(true);
    // Shows that nothing is scheduled yet: a deletion already pending would be carried out here.
    runDeferredDeletes();
    QVERIFY2(!second.isNull(), "the view still shows the leaving page");
    stack.releasePoppedViewController(second);
    runDeferredDeletes();
    QVERIFY(second.isNull());

    stack.popViewControllerAnimated(true);
    stack.setViewAttached(false);
    runDeferredDeletes();
    QVERIFY2(first.isNull(), "a view that goes away releases what it held");
}

// The popped signal reaches the lambda directly, so the release comes while
// popViewControllerAnimated() is still running. The stack must already count the screen as popped
// when it emits the signal; otherwise the release would find nothing and the screen would be kept.
void TestToolkitNavigation::pageReleasedWhileBeingPoppedGoes()
{
    NavigationController stack(new CountingScreen);
    stack.setViewAttached(true);
    // A pop without animation takes the page away while the view is being told.
    connect(&stack, &NavigationController::popped, &stack,
        [&stack](ViewController *screen) { stack.releasePoppedViewController(screen); });
    QPointer<ViewController> screen = new CountingScreen;
    stack.pushViewController(screen, false);
    stack.popViewControllerAnimated(false);
    runDeferredDeletes();
    QVERIFY2(screen.isNull(), "the popped screen and its requests go with its page");
}

void TestToolkitNavigation::rootCannotBePoppedNorScreenPushedTwice()
{
    auto *root = new CountingScreen;
    NavigationController stack(root);
    // The root stays whatever is asked, and null tells the caller that nothing was popped.
    QCOMPARE(stack.popViewControllerAnimated(true), nullptr);
    QCOMPARE(stack.depth(), 1);

    auto *pushed = new CountingScreen;
    // Of these four pushes only the first counts: the screen already there, the root and null are
    // ignored, so the depth is 1 + 1 = 2.
    stack.pushViewController(pushed, false);
    stack.pushViewController(pushed, false);
    stack.pushViewController(root, false);
    stack.pushViewController(nullptr, false);
    QCOMPARE(stack.depth(), 2);

    NavigationController other(new CountingScreen);
    // A screen belongs to one stack at a time: the second stack refuses it and the first keeps it.
    other.pushViewController(pushed, false);
    QCOMPARE(other.depth(), 1);
    QCOMPARE(pushed->navigationController(), &stack);
}

// Covers the three places a screen can be in when its stack dies: the root, one pushed on top, and
// one popped but not yet released by the view.
void TestToolkitNavigation::deletingTheStackDeletesItsScreens()
{
    QPointer<ViewController> root = new CountingScreen;
    QPointer<ViewController> pushed = new CountingScreen;
    QPointer<ViewController> leaving = new CountingScreen;
    {
        NavigationController stack(root);
        stack.setViewAttached(true);
        stack.pushViewController(pushed, false);
        stack.pushViewController(leaving, false);
        // The attached view never releases `leaving`, so at the end of the block the stack still
        // holds it and has to delete it.
        stack.popViewControllerAnimated(true);
    }
    // Checked without running the deferred deletions: the screens go together with the stack.
    QVERIFY(root.isNull());
    QVERIFY(pushed.isNull());
    QVERIFY(leaving.isNull());

    // A screen deleted behind the stack's back leaves it, instead of dangling.
    NavigationController stack(new CountingScreen);
    auto *doomed = new CountingScreen;
    stack.pushViewController(doomed, false);
    // Deleted directly, not popped: the stack must notice and drop its entry, which takes the
    // depth from 2 back to 1.
    delete doomed;
    QCOMPARE(stack.depth(), 1);
    QVERIFY(stack.topViewController() != nullptr);
}

// The rows give the order of choice: the back item of the screen below, then its title, then a
// fixed word when it has neither. An empty `belowBackItem` stands for no item at all.
void TestToolkitNavigation::backButtonTitle_data()
{
    QTest::addColumn<QString>("belowTitle");
    QTest::addColumn<QString>("belowBackItem");
    QTest::addColumn<QString>("expected");

    QTest::newRow("title of the screen below") << "荐宝通"
                                               << ""
                                               << "荐宝通";
    QTest::newRow("back item of the screen below") << "荐宝通"
                                                   << "首页"
                                                   << "首页";
    QTest::newRow("untitled screen below") << ""
                                           << ""
                                           << "返回";
}

void TestToolkitNavigation::backButtonTitle()
{
    QFETCH(QString, belowTitle);
    QFETCH(QString, belowBackItem);
    QFETCH(QString, expected);

    auto *below = new CountingScreen(belowTitle);
    if (!belowBackItem.isEmpty())
        below->navigationItem()->setBackBarButtonItem(
            new BarButtonItem(belowBackItem, BarButtonItem::Style::Bordered));
    NavigationController stack(below);
    // The root has nothing below it to go back to.
    QVERIFY(!below->hasBackButton());

    auto *above = new CountingScreen("业务推荐");
    stack.pushViewController(above, true);
    QVERIFY(above->hasBackButton());
    QCOMPARE(above->backButtonTitle(), expected);

    // Set after the push, as a screen might do late: the bar follows.
    below->navigationItem()->setBackBarButtonItem(new BarButtonItem("返回", BarButtonItem::Style::Bordered));
    // Asked again without another push. In the row that had set a back item, the new one takes
    // over from it.
    QCOMPARE(above->backButtonTitle(), "返回");
}

// The owner of a bar item depends on how it was made: one without a parent is adopted by the
// navigation item, one with a parent stays with that parent.
void TestToolkitNavigation::barItemsFollowTheirOwners()
{
    CountingScreen screen;
    NavigationItem *item = screen.navigationItem();
    QSignalSpy changed(item, &NavigationItem::rightBarButtonItemChanged);

    QPointer<BarButtonItem> adopted = new BarButtonItem(BarButtonItem::SystemItem::Search);
    item->setRightBarButtonItem(adopted);
    QCOMPARE(adopted->parent(), item);
    QCOMPARE(adopted->accessibleName(), "搜索");
    QVERIFY(!adopted->iconSource().isEmpty());

    auto *trash = new BarButtonItem(BarButtonItem::SystemItem::Trash, &screen);
    item->setRightBarButtonItem(trash);
    QCOMPARE(trash->parent(), &screen);
    // Forgets the signals from setting the items, so the count below comes from the deletion
    // alone.
    changed.clear();
    // The navigation item does not own this one, so it must watch for its end and report null
    // afterwards, not a dangling pointer.
    delete trash;
    QCOMPARE(item->rightBarButtonItem(), nullptr);
    QVERIFY2(changed.count() >= 1, "the bar hears that its item is gone");

    auto *done = new BarButtonItem("推荐", BarButtonItem::Style::Done);
    item->setRightBarButtonItem(done);
    QSignalSpy triggered(done, &BarButtonItem::triggered);
    done->trigger();
    done->setEnabled(false);
    // A disabled item ignores the trigger, so the count stays at 1 from the first call.
    done->trigger();
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(done->displayTitle(), "推荐");
    QVERIFY(done->isProminent());

    screen.setTitle("业务推荐");
    QCOMPARE(item->title(), "业务推荐");
}

// No window is shown, so an application object without GUI is enough.
QTEST_GUILESS_MAIN(TestToolkitNavigation)
#include "tst_toolkit_navigation.moc"
