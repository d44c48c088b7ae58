/*
 * Keeps a row of navigation stacks and passes each one its on-screen state. Changes to the tabs,
 * the selection or the bar's own visibility end in updateStacksOnScreen, which leaves at most the
 * selected stack on screen. Signals go out first, so a directly connected listener runs before the
 * stacks have switched.
 */
#include "TabBarController.h"

TabBarController::TabBarController(QObject *parent)
    : QObject(parent)
{ }

void TabBarController::setViewControllers(const QList<NavigationController *> &viewControllers)
{
    for (NavigationController *tab : std::as_const(m_tabs)) {
        if (!viewControllers.contains(tab)) {
            tab->setOnScreen(false);
            tab->deleteLater();
        }
    }
    m_tabs.clear();
    for (NavigationController *tab : viewControllers) {
        // Null entries and repeats are dropped, so indexes count only the tabs kept.
        if (tab && !m_tabs.contains(tab)) {
            tab->setParent(this);
            m_tabs.append(tab);
        }
    }
    m_selectedIndex = m_tabs.isEmpty() ? -1 : 0;
    emit viewControllersChanged();
    // Sent even when the index stays 0, since selectedViewController shares this signal and its
    // stack may differ.
    emit selectedIndexChanged();
    updateStacksOnScreen();
}

NavigationController *TabBarController::viewControllerAt(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    if (index == m_selectedIndex || index < 0 || index >= m_tabs.size())
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
    updateStacksOnScreen();
}

void TabBarController::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    emit onScreenChanged();
    updateStacksOnScreen();
}

void TabBarController::updateStacksOnScreen()
{
    // The leaving stack goes off screen before the arriving one appears.
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        if (i != m_selectedIndex)
            m_tabs[i]->setOnScreen(false);
    }
    if (NavigationController *selected = selectedViewController())
        selected->setOnScreen(m_onScreen);
}
