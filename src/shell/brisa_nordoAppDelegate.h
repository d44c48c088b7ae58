#pragma once

#include "NavigationController.h"
#include "ScreenOverlays.h"
#include "TabBarController.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariantMap>

#include <memory>

class QGuiApplication;
class QIcon;

// The application delegate: the start-up sequence, the navigation shell of tabs and stacks,
// and the one window. After start-up it only keeps these alive; nothing happens on the
// application's later transitions.
class brisa_nordoAppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit brisa_nordoAppDelegate(QObject *parent = nullptr);
    ~brisa_nordoAppDelegate() override;

    // The start-up sequence: network-status monitor, catalogue database, navigation shell,
    // window shown. False only when the window cannot be built. The options are not read.
    bool application(QGuiApplication *application, const QVariantMap &launchOptions);

    void applicationWillResignActive(QGuiApplication *) { }
    void applicationDidEnterBackground(QGuiApplication *) { }
    void applicationWillEnterForeground(QGuiApplication *) { }
    void applicationDidBecomeActive(QGuiApplication *) { }
    void applicationWillTerminate(QGuiApplication *) { }

    // The one window, once start-up has shown it.
    QQuickWindow *window() const { return m_window.get(); }

    // The stacks of the tabs (none for a tab the shell does not hold yet) and the tab bar; the
    // tab bar owns the stacks.
    NavigationController *busiNaviController() const { return m_busiNaviController; }
    NavigationController *userNaviController() const { return m_userNaviController; }
    NavigationController *moreNaviController() const { return m_moreNaviController; }
    TabBarController *tabBarController() const { return m_tabBarController.get(); }

    // Where alerts, sheets and toasts go: over the window, from before the window exists.
    ScreenOverlays *overlays() { return &m_overlays; }
    QQmlEngine *engine() { return &m_engine; }

    // The window's icon where no icon theme has the client's: rendered from its SVG at build time.
    static QIcon builtInIcon();

private:
    void buildNavigationShell();
    bool showWindow();

    ScreenOverlays m_overlays;
    QQmlEngine m_engine;
    QPointer<NavigationController> m_busiNaviController;
    QPointer<NavigationController> m_userNaviController;
    QPointer<NavigationController> m_moreNaviController;
    std::unique_ptr<TabBarController> m_tabBarController;
    std::unique_ptr<QQuickWindow> m_window;
};
