// Start-up as main() runs it: the network-status monitor first, then the catalogue database,
// then the navigation shell, then the window. Each test starts with its own data folder.
#include "base/ShellRouteSource.h"

#include "AlertView.h"
#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "BusiController.h"
#include "MoreController.h"
#include "MosaicItemView.h"
#include "MosaicView.h"
#include "NavigationController.h"
#include "SqliteUtil.h"
#include "TabBarController.h"
#include "UserController.h"
#include "WindowPlacement.h"
#include "brisa_nordoAppDelegate.h"
#include "support/QuickTestWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// One row of expectations for a tab. The tag counts from 1 while the tab's index counts from 0,
// and rootClass is compared as a meta-object pointer, so a subclass of the expected controller
// would not match.
struct ExpectedTab
{
    QString title;
    QString image;
    int tag;
    QString rootTitle;
    const QMetaObject *rootClass;
};

// The tabs of the shell, in order. A tab that joins the shell joins this list.
const QList<ExpectedTab> &expectedTabs()
{
    static const QList<ExpectedTab> tabs {
        { "业务推荐", "tabbar_busi.png", 1, "荐宝通", &BusiController::staticMetaObject },
        { "我的荐宝通", "tabbar_user.png", 2, "我的荐宝通", &UserController::staticMetaObject },
        { "更多", "tabbar_more.png", 3, "更多", &MoreController::staticMetaObject },
    };
    return tabs;
}

// Gives an empty array when the file cannot be opened, which never equals the 32 bytes of a real
// SHA-256 digest.
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstStartRunsInOrderAndInstallsTheCatalogue();
    void laterStartsKeepTheExistingCatalogue();
    void shellHoldsItsTabs();
    void windowShowsTheHomeScreenAndRouteChangesAlertOverIt();
    void windowKeepsTheAgentsSizeAcrossRuns();
    void windowHasTheClientsIcon();

private:
    ShellRouteSource *routes() const { return m_routes; }

    // Does not own the source: the factory hands ownership to its caller, and the QPointer turns
    // null when the source is destroyed.
    QPointer<ShellRouteSource> m_routes;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<brisa_nordoAppDelegate> m_delegate;
    // What the monitor's start found: whether the catalogue file and the shell existed yet.
    std::optional<bool> m_catalogueAtMonitorStart;
    // Empty until the monitor starts, so a start that never happened differs from one that found
    // no shell.
    std::optional<bool> m_shellAtMonitorStart;
};

void TestStartUp::initTestCase()
{
    // Installed once for the whole run. The lambda captures this, so each source it makes writes
    // its findings into the members, and m_routes follows the newest one.
    NetworkStatusMonitor::setRouteSourceFactoryForTesting([this] {
        auto source = std::make_unique<ShellRouteSource>();
        source->onStart = [this] {
            m_catalogueAtMonitorStart = QFile::exists(SqliteUtil().dbFilePath());
            // A delegate that does not exist yet counts as no shell, and its pointer is not
            // followed.
            m_shellAtMonitorStart = m_delegate && m_delegate->tabBarController();
        };
        // The plain pointer is taken before the return moves the unique_ptr away.
        m_routes = source.get();
        return source;
    });
}

void TestStartUp::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid());
    qputenv("XDG_DATA_HOME", m_data->path().toUtf8());
    // A kept window size stays in the test that made it.
    qputenv("XDG_CONFIG_HOME", m_data->filePath(QStringLiteral("config")).toUtf8());
    m_delegate = std::make_unique<brisa_nordoAppDelegate>();
}

void TestStartUp::cleanup()
{
    // The delegate goes first, so the folder is not deleted under a running application.
    m_delegate.reset();
    m_data.reset();
}

void TestStartUp::firstStartRunsInOrderAndInstallsTheCatalogue()
{
    const QString catalogue = SqliteUtil().dbFilePath();
    // Without this the later check that the file exists would prove nothing about the
    // installation.
    QVERIFY(!QFile::exists(catalogue));

    QVERIFY(m_delegate->application(qGuiApp, {}));

    QVERIFY(routes());
    QCOMPARE(routes()->starts, 1);
    // Compared with an optional holding false: an empty one would fail too, so this also proves
    // that the start hook ran.
    QCOMPARE(m_catalogueAtMonitorStart, std::optional<bool>(false));
    QCOMPARE(m_shellAtMonitorStart, std::optional<bool>(false));
    QVERIFY(QFile::exists(catalogue));
    // The home screen was made after the copy, so it found the shipped top-level entries.
    auto *home = qobject_cast<BusiController *>(m_delegate->busiNaviController()->viewControllerAt(0));
    QVERIFY(home);
    const QList<BusiInfo> topLevel = SqliteUtil().findBusiInfoByParentId(0);
    QVERIFY(topLevel.size() >= 3);
    // Measured against the database itself, so the shipped catalogue may grow without breaking the
    // test; only the minimum of three entries is fixed.
    QCOMPARE(home->menuItems().size(), topLevel.size());
    QVERIFY(m_delegate->window() && m_delegate->window()->isVisible());
    QVERIFY2(m_delegate->overlays()->shownAlerts().isEmpty(), "nothing is announced at start");
}

void TestStartUp::laterStartsKeepTheExistingCatalogue()
{
    // Puts a catalogue of two top-level entries in place before the application starts, as an
    // earlier run would have left it.
    SqliteUtil store;
    store.createDatabase();
    QVERIFY(store.updateBusiInfos(QJsonArray {
        QJsonObject { { "id", 1 }, { "parentId", 0 }, { "busiName", "我的收藏" }, { "isLeaf", 0 } },
        QJsonObject { { "id", 7 }, { "parentId", 0 }, { "busiName", "本地特色" }, { "isLeaf", 0 } },
    }));
    // Taken after the last write of the set-up. Comparing the whole file catches a rewrite that
    // the entry count alone would not show.
    const QByteArray before = fileDigest(store.dbFilePath());

    QVERIFY(m_delegate->application(qGuiApp, {}));

    QCOMPARE(fileDigest(store.dbFilePath()), before);
    auto *home = qobject_cast<BusiController *>(m_delegate->busiNaviController()->viewControllerAt(0));
    QCOMPARE(home->menuItems().size(), 2);
    QCOMPARE(home->menuItems()[1].title(), "本地特色");
}

void TestStartUp::shellHoldsItsTabs()
{
    QVERIFY(m_delegate->application(qGuiApp, {}));
    TabBarController *tabs = m_delegate->tabBarController();

    // The cast is needed because QCOMPARE wants the same type on both sides, and size() is a
    // qsizetype.
    QCOMPARE(tabs->count(), int(expectedTabs().size()));
    QCOMPARE(tabs->selectedIndex(), 0);
    QCOMPARE(tabs->viewControllerAt(0), m_delegate->busiNaviController());
    for (int i = 0; i < expectedTabs().size(); ++i) {
        const ExpectedTab &expected = expectedTabs()[i];
        NavigationController *stack = tabs->viewControllerAt(i);
        QCOMPARE(stack->depth(), 1);
        QCOMPARE(stack->tabBarItem()->title(), expected.title);
        QCOMPARE(stack->tabBarItem()->image(), expected.image);
        QCOMPARE(stack->tabBarItem()->tag(), expected.tag);
        QCOMPARE(stack->navigationBar()->tintColor(), BRISAUtil::navigationBarBgColor());
        QCOMPARE(stack->viewControllerAt(0)->title(), expected.rootTitle);
        QCOMPARE(stack->viewControllerAt(0)->metaObject(), expected.rootClass);
    }
}

void TestStartUp::windowShowsTheHomeScreenAndRouteChangesAlertOverIt()
{
    // Set before the application starts, so that a matching warning during the loading of the
    // views fails the test. It matches only messages that name a qrc:/ path followed by Error,
    // Cannot or Unable.
    QTest::failOnWarning(QRegularExpression("qrc:/.*(Error|Cannot|Unable)"));
    QVERIFY(m_delegate->application(qGuiApp, {}));
    QuickTestWindow ui(m_delegate->window());
    QVERIFY(QTest::qWaitForWindowExposed(m_delegate->window()));

    QTRY_COMPARE(ui.textOf("navigationTitle"), "荐宝通");
    QCOMPARE(ui.textOf("tabButton0"), "业务推荐");
    QTRY_VERIFY(ui.findItem("mosaicButton0"));
    QVERIFY(ui.findItem("rightBarButton"));
    const QString homePicture = QuickTestWindow::snapshotPath("shell-home.png");
    QVERIFY(ui.grabToPng(homePicture));
    qInfo("home screen: %s", qPrintable(homePicture));

    // Turned to landscape, the grid takes four columns: 480 wide, 207 high below the bars.
    m_delegate->window()->resize(480, 320);
    auto *home = qobject_cast<BusiController *>(m_delegate->busiNaviController()->viewControllerAt(0));
    // Of the 320 pixels of height, 113 go to the bars and 207 are left. The wait allows for the
    // layout following the resize later.
    QTRY_COMPARE(home->menuView()->boundsSize(), QSizeF(480, 207));
    // Index 3 is the fourth item. Its y of 16 keeps it in the first row, where a grid of three
    // columns would have moved it to the second.
    QCOMPARE(home->menuView()->itemViews()[3]->frame().topLeft(), QPointF(364, 16));
    QQuickItem *fourth = ui.findItem("mosaicButton3");
    QVERIFY(fourth);
    // The line before checks the computed frame; this one checks that the item on the window
    // really stands there.
    QTRY_COMPARE(fourth->mapToItem(ui.findItem("mosaicGrid"), QPointF(0, 0)), QPointF(364, 16));

    routes()->report(
        QNetworkInformation::Reachability::Online, QNetworkInformation::TransportMedium::Cellular);

    // Checked without waiting, so the alert must be registered before report() returns. Only its
    // text on the window is given time to appear.
    QCOMPARE(m_delegate->overlays()->shownAlerts().size(), 1);
    QTRY_COMPARE(ui.textOf("alertMessage"), "数据2G/3G网络完成链接");
    QVERIFY(ui.tapItem("alertButton0"));
    QTRY_VERIFY(m_delegate->overlays()->shownAlerts().isEmpty());
}

void TestStartUp::windowKeepsTheAgentsSizeAcrossRuns()
{
    // The first run opens at the classic size, with its classic frames, and keeps nothing.
    QVERIFY(m_delegate->application(qGuiApp, {}));
    QQuickWindow *window = m_delegate->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(320, 480));
    auto *home = qobject_cast<BusiController *>(m_delegate->busiNaviController()->viewControllerAt(0));
    QTRY_COMPARE(home->menuView()->boundsSize(), QSizeF(320, 367));
    QVERIFY(!QFile::exists(WindowPlacement::filePath()));

    // Sized by the agent, then closed: the next run opens at that size.
    window->resize(400, 640);
    QTRY_COMPARE(window->size(), QSize(400, 640));
    window->close();
    QVERIFY(QFile::exists(WindowPlacement::filePath()));
    m_delegate = std::make_unique<brisa_nordoAppDelegate>();
    QVERIFY(m_delegate->application(qGuiApp, {}));
    QVERIFY(QTest::qWaitForWindowExposed(m_delegate->window()));
    QCOMPARE(m_delegate->window()->size(), QSize(400, 640));

    // Resized by anything else and destroyed without a close, as the tests' windows are: the
    // kept size stays.
    m_delegate->window()->resize(360, 720);
    m_delegate = std::make_unique<brisa_nordoAppDelegate>();
    QVERIFY(m_delegate->application(qGuiApp, {}));
    QCOMPARE(m_delegate->window()->size(), QSize(400, 640));

    // A kept size beyond the screen or below the window's minimum is brought within them.
    QSettings(WindowPlacement::filePath(), QSettings::IniFormat).setValue("window/size", QSize(100, 90000));
    m_delegate = std::make_unique<brisa_nordoAppDelegate>();
    QVERIFY(m_delegate->application(qGuiApp, {}));
    const QSize screen = m_delegate->window()->screen()->availableGeometry().size();
    QCOMPARE(m_delegate->window()->size(), QSize(m_delegate->window()->minimumWidth(), screen.height()));
}

void TestStartUp::windowHasTheClientsIcon()
{
    // No icon theme has the client's: the built-in icon, at the sizes window managers ask for.
    QVERIFY(m_delegate->application(qGuiApp, {}));
    const QIcon builtIn = m_delegate->window()->icon();
    QVERIFY(!builtIn.isNull());
    for (const int size : { 32, 64, 256 }) {
        const QImage image = builtIn.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }

    // An icon theme with the client's icon, as an installed client finds it, comes first.
    const QString theme = m_data->filePath(QStringLiteral("icons/hicolor"));
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/64x64/apps")));
    QFile index(theme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=hicolor\nDirectories=64x64/apps\n\n[64x64/apps]\nSize=64\nType=Fixed\n");
    index.close();
    QImage themed(64, 64, QImage::Format_ARGB32);
    themed.fill(Qt::red);
    QVERIFY(
        themed.save(theme + QStringLiteral("/64x64/apps/%1.png").arg(QGuiApplication::desktopFileName())));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({ m_data->filePath(QStringLiteral("icons")) });
    QIcon::setThemeName(QStringLiteral("hicolor"));
    m_delegate = std::make_unique<brisa_nordoAppDelegate>();
    QVERIFY(m_delegate->application(qGuiApp, {}));
    const QImage shown = m_delegate->window()->icon().pixmap(QSize(64, 64)).toImage();
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
    QCOMPARE(shown.pixelColor(32, 32), QColor(Qt::red));
}

int main(int argc, char **argv)
{
    QuickTestWindow::useSoftwareRendering();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cn.brisa.test"));
    BrisaViews::initialize();
    TestStartUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_startup.moc"
