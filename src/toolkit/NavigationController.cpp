/*
 * Keeps a stack of screens and tells a mirroring view, through pushed() and popped(), how it
 * changes. adopt() puts a screen on the stack and watches its title, back item and destruction, so
 * that back buttons and depth follow. A popped screen moves to m_popped while a view is attached
 * and waits there for releasePoppedViewController() or for the view to detach; otherwise its
 * deletion is scheduled at once. Screens appear only while the stack itself is on screen.
 */
#include "NavigationController.h"

#include "ToolkitLog.h"

#include <utility>

namespace {

// The back item's title wins over the screen's own title, and the fixed text stands in when both
// are empty, so a back button always has a label.
QString backTitleOffered(ViewController *screen)
{
    NavigationItem *item = screen->navigationItem();
    if (BarButtonItem *back = item->backBarButtonItem(); back && !back->title().isEmpty())
        return back->title();
    if (!item->title().isEmpty())
        return item->title();
    return QStringLiteral("返回");
}

} // namespace

NavigationController::NavigationController(ViewController *rootViewController, QObject *parent)
    : QObject(parent)
    , m_navigationBar(this)
{
    if (!rootViewController) {
        qCWarning(lcToolkit, "navigation controller created without a root screen");
        return;
    }
    adopt(rootViewController);
}

NavigationController::~NavigationController()
{
    // Top first, as the screens were stacked; no callbacks into this half-destroyed object.
    const QList<ViewController *> all = m_popped + m_stack;
    // A screen still connected would run forget() when deleted below, and that would change
    // m_stack while the loop walks it.
    for (ViewController *screen : all)
        disconnect(screen, nullptr, this, nullptr);
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        delete *it;
    qDeleteAll(m_popped);
}

void NavigationController::pushViewController(ViewController *viewController, bool animated)
{
    // A screen belongs to one stack at a time, and its navigationController() is the mark of that.
    if (!viewController || viewController->navigationController() || m_stack.contains(viewController)) {
        qCWarning(lcToolkit, "pushViewController: screen missing or already on a stack");
        return;
    }
    adopt(viewController);
    emit depthChanged();
    // Off screen the push stays silent; setOnScreen() makes the top screen appear later.
    if (m_onScreen)
        viewController->appear(animated);
    emit pushed(viewController, animated);
}

ViewController *NavigationController::popViewControllerAnimated(bool animated)
{
    // The root stays, so a stack that has a screen is not emptied by popping.
    if (m_stack.size() <= 1)
        return nullptr;
    ViewController *leaving = m_stack.takeLast();
    // Its bar keeps the back button while the page slides away.
    leaving->setNavigationController(nullptr);
    emit depthChanged();
    if (m_onScreen)
        m_stack.last()->appear(animated);
    // Listed before the view hears of it: a page popped without animation is gone at once.
    if (m_viewAttached) {
        m_popped.append(leaving);
    } else {
        disconnect(leaving, nullptr, this, nullptr);
        leaving->deleteLater();
    }
    // The screen is still valid for the handlers and the caller, as its deletion is at most
    // scheduled and waits for the event loop.
    emit popped(leaving, animated);
    return leaving;
}

ViewController *NavigationController::topViewController() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last();
}

ViewController *NavigationController::viewControllerAt(int index) const
{
    return index >= 0 && index < m_stack.size() ? m_stack.at(index) : nullptr;
}

void NavigationController::setTabBarItem(TabBarItem *item)
{
    if (item == m_tabBarItem)
        return;
    if (item && !item->parent())
        item->setParent(this);
    m_tabBarItem = item;
    emit tabBarItemChanged();
}

void NavigationController::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    emit onScreenChanged();
    // Only the top screen appears, and without animation; those below wait until a pop uncovers
    // them.
    if (m_onScreen && topViewController())
        topViewController()->appear(false);
}

void NavigationController::setViewAttached(bool attached)
{
    if (attached == m_viewAttached)
        return;
    m_viewAttached = attached;
    if (!m_viewAttached)
        deletePopped();
    emit viewAttachedChanged();
}

void NavigationController::releasePoppedViewController(ViewController *viewController)
{
    // A screen that is not listed, such as one deletePopped() has already taken, is left alone, so
    // a late or repeated report does no harm.
    if (!m_popped.removeOne(viewController))
        return;
    disconnect(viewController, nullptr, this, nullptr);
    viewController->deleteLater();
}

void NavigationController::adopt(ViewController *viewController)
{
    viewController->setParent(this);
    m_stack.append(viewController);
    viewController->setNavigationController(this);
    // destroyed() covers screens deleted from outside; the paths that delete a screen here
    // disconnect it first.
    connect(viewController, &QObject::destroyed, this, &NavigationController::forget);
    NavigationItem *item = viewController->navigationItem();
    connect(item, &NavigationItem::titleChanged, this, &NavigationController::refreshBackButtons);
    connect(item, &NavigationItem::backBarButtonItemChanged, this, &NavigationController::refreshBackButtons);
    refreshBackButtons();
}

void NavigationController::forget(QObject *viewController)
{
    // Someone deleted a screen behind our back; keep the stack consistent. By now only its
    // QObject part is left, so compare addresses as QObject and never cast down.
    const auto isGone = [viewController](ViewController *screen) { return screen == viewController; };
    m_popped.removeIf(isGone);
    // A gap changes the neighbours: with A, B, C stacked, losing B makes C offer A's title, and
    // losing A makes B the root without a back button.
    if (m_stack.removeIf(isGone) > 0) {
        refreshBackButtons();
        emit depthChanged();
    }
}

void NavigationController::refreshBackButtons()
{
    // Each label comes from the screen below, so one title change can affect the screen above it.
    // The root at index 0 gets no button and an empty title.
    for (qsizetype i = 0; i < m_stack.size(); ++i)
        m_stack[i]->setBackButton(i > 0, i > 0 ? backTitleOffered(m_stack[i - 1]) : QString());
}

void NavigationController::deletePopped()
{
    // The list is emptied before the loop, so m_popped no longer names screens that are due for
    // deletion.
    const QList<ViewController *> popped = std::exchange(m_popped, {});
    for (ViewController *screen : popped) {
        disconnect(screen, nullptr, this, nullptr);
        screen->deleteLater();
    }
}
