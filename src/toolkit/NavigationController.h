#pragma once

#include "NavigationBar.h"
#include "TabBarItem.h"
#include "ViewController.h"

#include <QList>
#include <QObject>
#include <QPointer>

// A stack of screens; the top one is on screen. The controller owns the screens it holds.
// A popped screen is deleted later: at once (deleteLater) when no view mirrors the stack,
// otherwise when the mirroring view reports that the screen's page is gone.
class NavigationController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(ViewController *topViewController READ topViewController NOTIFY depthChanged)
    Q_PROPERTY(NavigationBar *navigationBar READ navigationBar CONSTANT)
    Q_PROPERTY(TabBarItem *tabBarItem READ tabBarItem NOTIFY tabBarItemChanged)
    Q_PROPERTY(bool onScreen READ isOnScreen WRITE setOnScreen NOTIFY onScreenChanged)
    Q_PROPERTY(bool viewAttached READ isViewAttached WRITE setViewAttached NOTIFY viewAttachedChanged)

public:
    explicit NavigationController(ViewController *rootViewController, QObject *parent = nullptr);
    ~NavigationController() override;

    Q_INVOKABLE void pushViewController(ViewController *viewController, bool animated);
    // Returns the popped screen (deleted later), or nullptr when only the root is left.
    Q_INVOKABLE ViewController *popViewControllerAnimated(bool animated);

    ViewController *topViewController() const;
    QList<ViewController *> viewControllers() const { return m_stack; }
    Q_INVOKABLE ViewController *viewControllerAt(int index) const;
    int depth() const { return int(m_stack.size()); }

    NavigationBar *navigationBar() { return &m_navigationBar; }

    TabBarItem *tabBarItem() const { return m_tabBarItem; }
    // Adopts a parentless item.
    void setTabBarItem(TabBarItem *item);

    // Whether the stack is on screen (its tab selected in a shown window). Coming on screen
    // makes the top screen appear.
    bool isOnScreen() const { return m_onScreen; }
    void setOnScreen(bool onScreen);

    bool isViewAttached() const { return m_viewAttached; }
    void setViewAttached(bool attached);
    // The mirroring view has taken away the page of a popped screen.
    Q_INVOKABLE void releasePoppedViewController(ViewController *viewController);

signals:
    void pushed(ViewController *viewController, bool animated);
    void popped(ViewController *viewController, bool animated);
    void depthChanged();
    void tabBarItemChanged();
    void onScreenChanged();
    void viewAttachedChanged();

private:
    void adopt(ViewController *viewController);
    void forget(QObject *viewController);
    void refreshBackButtons();
    void deletePopped();

    QList<ViewController *> m_stack;
    QList<ViewController *> m_popped;
    NavigationBar m_navigationBar;
    QPointer<TabBarItem> m_tabBarItem;
    bool m_onScreen = false;
    bool m_viewAttached = false;
};
