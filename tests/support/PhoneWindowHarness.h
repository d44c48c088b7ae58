#pragma once

#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "NavigationController.h"
#include "ScreenOverlays.h"
#include "TabBarController.h"
#include "support/ManualClock.h"
#include "support/QuickTestWindow.h"

#include <QList>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The real phone window, offscreen, over tabs whose stacks start at the given root screens;
// by default one tab "业务推荐" rooted at a blank screen, onto which tests push the screen
// they look at. Toasts stay until the test's clock moves.
struct PhoneWindowTab
{
    ViewController *root = nullptr; // nullptr: a blank screen titled "荐宝通"
    QString title = QStringLiteral("业务推荐");
    QString image = QStringLiteral("tabbar_busi.png");
    int tag = 1;
};

class PhoneWindowHarness
{
public:
    using Tab = PhoneWindowTab;

    explicit PhoneWindowHarness(const QList<Tab> &tabs = { Tab {} })
        : m_overlays(&m_clock)
    {
        QList<NavigationController *> stacks;
        for (const Tab &tab : tabs) {
            ViewController *root = tab.root;
            if (!root) {
                root = new ViewController;
                root->setTitle(QStringLiteral("荐宝通"));
            }
            auto *stack = new NavigationController(root);
            stack->navigationBar()->setTintColor(BRISAUtil::navigationBarBgColor());
            stack->setTabBarItem(new TabBarItem(tab.title, tab.image, tab.tag));
            stacks.append(stack);
        }
        m_tabs.setViewControllers(stacks);
        m_window.reset(BrisaViews::createAppWindow(m_engine, &m_tabs, &m_overlays));
        if (m_window) {
            m_ui = std::make_unique<QuickTestWindow>(m_window.get());
            m_window->show();
        }
    }

    ~PhoneWindowHarness()
    {
        m_ui.reset();
        m_window.reset();
    }

    // False when the window could not be built or shown.
    bool isShown() const { return m_window && QTest::qWaitForWindowExposed(m_window.get()); }

    NavigationController *stack() const { return m_tabs.viewControllerAt(0); }
    TabBarController &tabs() { return m_tabs; }
    QQuickWindow *window() const { return m_window.get(); }
    QuickTestWindow &ui() { return *m_ui; }
    ScreenOverlays &overlays() { return m_overlays; }
    ManualClock &clock() { return m_clock; }

    template<typename Screen> Screen *push(Screen *screen)
    {
        stack()->pushViewController(screen, false);
        return screen;
    }

    // True once no tab's stack is moving a screen in or out.
    bool stacksAtRest() const
    {
        for (int tab = 0; tab < m_tabs.count(); ++tab) {
            QQuickItem *stack = m_ui->findItem(QStringLiteral("tabStack%1").arg(tab));
            if (stack && stack->property("busy").toBool())
                return false;
        }
        return true;
    }

private:
    ManualClock m_clock;
    ScreenOverlays m_overlays;
    TabBarController m_tabs;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QuickTestWindow> m_ui;
};
