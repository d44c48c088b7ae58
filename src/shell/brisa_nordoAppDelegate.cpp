#include "brisa_nordoAppDelegate.h"

#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "BusiController.h"
#include "MoreController.h"
#include "NavigationController.h"
#include "SqliteUtil.h"
#include "TabBarController.h"
#include "TabBarItem.h"
#include "UserController.h"
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcStartUp, "brisa.startup")

brisa_nordoAppDelegate::brisa_nordoAppDelegate(QObject *parent)
    : QObject(parent)
{ }

brisa_nordoAppDelegate::~brisa_nordoAppDelegate()
{
    // The window mirrors the tab bar, so it goes first; the tab bar then takes its stacks.
    m_window.reset();
    m_tabBarController.reset();
}

bool brisa_nordoAppDelegate::application(QGuiApplication *, const QVariantMap &)
{
    BRISAUtil::checkNetWork();
    SqliteUtil().createDatabase();
    buildNavigationShell();
    return showWindow();
}

void brisa_nordoAppDelegate::buildNavigationShell()
{
    // Each step covers every tab before the next step starts; a new tab adds one line to each.
    auto *busiController = new BusiController();
    busiController->setTitle(QStringLiteral("荐宝通"));
    auto *userController = new UserController();
    userController->setTitle(QStringLiteral("我的荐宝通"));
    auto *moreController = new MoreController();
    moreController->setTitle(QStringLiteral("更多"));

    m_busiNaviController = new NavigationController(busiController);
    m_userNaviController = new NavigationController(userController);
    m_moreNaviController = new NavigationController(moreController);

    m_busiNaviController->navigationBar()->setTintColor(BRISAUtil::navigationBarBgColor());
    m_userNaviController->navigationBar()->setTintColor(BRISAUtil::navigationBarBgColor());
    m_moreNaviController->navigationBar()->setTintColor(BRISAUtil::navigationBarBgColor());

    m_busiNaviController->setTabBarItem(
        new TabBarItem(QStringLiteral("业务推荐"), QStringLiteral("tabbar_busi.png"), 1));
    m_userNaviController->setTabBarItem(
        new TabBarItem(QStringLiteral("我的荐宝通"), QStringLiteral("tabbar_user.png"), 2));
    m_moreNaviController->setTabBarItem(
        new TabBarItem(QStringLiteral("更多"), QStringLiteral("tabbar_more.png"), 3));

    m_tabBarController = std::make_unique<TabBarController>();
    m_tabBarController->setViewControllers(
        { m_busiNaviController, m_userNaviController, m_moreNaviController });
}

QIcon brisa_nordoAppDelegate::builtInIcon()
{
    QIcon icon;
    for (const int size : { 32, 64, 256 })
        icon.addFile(QStringLiteral(":/brisa/icon/%1.png").arg(size), QSize(size, size));
    return icon;
}

bool brisa_nordoAppDelegate::showWindow()
{
    // The window holds the tab bar's view; the tab bar is not its root.
    m_window.reset(BrisaViews::createAppWindow(m_engine, m_tabBarController.get(), &m_overlays));
    if (!m_window)
        return false;
    // The theme's icon of the installed client, else the built-in one. Wayland shells take the
    // icon from the desktop entry the desktop file name names.
    m_window->setIcon(QIcon::fromTheme(QGuiApplication::desktopFileName(), builtInIcon()));
    WindowPlacement::restoreAndKeep(m_window.get());
    // One line once the first frame is drawn: the end of start-up, seen from outside the process.
    connect(
        m_window.get(), &QQuickWindow::frameSwapped, this,
        [this] {
            const NavigationController *shown = m_tabBarController->selectedViewController();
            qCDebug(lcStartUp, "first frame shown: %s (desktop file %s)",
                qUtf8Printable(shown ? shown->topViewController()->title() : QString()),
                qUtf8Printable(QGuiApplication::desktopFileName()));
        },
        Qt::SingleShotConnection);
    m_window->show();
    m_window->requestActivate();
    return true;
}
