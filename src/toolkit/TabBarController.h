#pragma once

#include "NavigationController.h"

#include <QList>
#include <QObject>

// Tabs, each a navigation stack; one is selected. Owns the stacks it holds.
class TabBarController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY viewControllersChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(
        NavigationController *selectedViewController READ selectedViewController NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool onScreen READ isOnScreen WRITE setOnScreen NOTIFY onScreenChanged)

public:
    explicit TabBarController(QObject *parent = nullptr);

    // Selects the first tab.
    void setViewControllers(const QList<NavigationController *> &viewControllers);
    QList<NavigationController *> viewControllers() const { return m_tabs; }
    Q_INVOKABLE NavigationController *viewControllerAt(int index) const;
    int count() const { return int(m_tabs.size()); }

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    NavigationController *selectedViewController() const { return viewControllerAt(m_selectedIndex); }

    // Whether the tab bar is in a shown window; only the selected stack is then on screen.
    bool isOnScreen() const { return m_onScreen; }
    void setOnScreen(bool onScreen);

signals:
    void viewControllersChanged();
    void selectedIndexChanged();
    void onScreenChanged();

private:
    void updateStacksOnScreen();

    QList<NavigationController *> m_tabs;
    int m_selectedIndex = -1;
    bool m_onScreen = false;
};
