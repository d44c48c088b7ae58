#pragma once

#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "NavigationController.h"
#include "ScreenOverlays.h"
#include "TabBarController.h"
#include "support/ManualClock.h"
#include "support/QuickTestWindow.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The real phone window, offscreen, with one tab whose stack starts at a blank root screen;
// tests push the screen they look at. Toasts stay until the test's clock moves.
class PhoneWindowHarness
{
public:
    PhoneWindowHarness()
        : m_overlays(&m_clock)
        , m_root(new ViewController)
    {
        m_root->setTitle(QStringLiteral("荐宝通"));
        auto *stack = new NavigationController(m_root);
        stack->navigationBar()->setTintColor(BRISAUtil::navigationBarBgColor());
        stack->setTabBarItem(
            new TabBarItem(QStringLiteral("业务推荐"), QStringLiteral("tabbar_busi.png"), 1));
        m_tabs.setViewControllers({ stack });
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
    QuickTestWindow &ui() { return *m_ui; }
    ScreenOverlays &overlays() { return m_overlays; }
    ManualClock &clock() { return m_clock; }

    template<typename Screen> Screen *push(Screen *screen)
    {
        stack()->pushViewController(screen, false);
        return screen;
    }

private:
    ManualClock m_clock;
    ScreenOverlays m_overlays;
    ViewController *m_root;
    TabBarController m_tabs;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QuickTestWindow> m_ui;
};
