// The real QML window, offscreen: tab bar, navigation bars, stacks, alerts, sheets and toasts,
// driven by mouse clicks through the window.
#include "ActionSheet.h"
#include "AlertView.h"
#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "ScreenOverlays.h"
#include "ScreenViews.h"
#include "TabBarController.h"
#include "Toast.h"
#include "support/PhoneWindowHarness.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A tiny screen: a greeting and a button that pushes a detail screen.
class TestScreen : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(QString greeting READ greeting CONSTANT)

public:
    TestScreen(const QString &title, const QString &greeting)
        : m_greeting(greeting)
    {
        setTitle(title);
    }

    QString greeting() const { return m_greeting; }
    Q_INVOKABLE void openDetail();

    Q_INVOKABLE void rowTapped() { ++rowTaps; }
    Q_INVOKABLE void accessoryTapped() { ++accessoryTaps; }

    int loads = 0;
    int appearances = 0;
    int rowTaps = 0;
    int accessoryTaps = 0;
    QPointer<TestScreen> detail;

protected:
    void viewDidLoad() override { ++loads; }
    void viewWillAppear(bool) override { ++appearances; }

private:
    QString m_greeting;
};

// The screen openDetail() pushes; only its view differs.
class DetailTestScreen : public TestScreen
{
    Q_OBJECT

public:
    using TestScreen::TestScreen;
};

void TestScreen::openDetail()
{
    detail = new DetailTestScreen("详情", "这是一个详情页面，中文应当正常显示。");
    navigationController()->pushViewController(detail, true);
}

} // namespace

class TestToolkitWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheShellWithItsTitles();
    void pushesAndGoesBackByTheBackButton();
    void switchesTabsByTapping();
    void rightBarButtonTriggers();
    void tableCellTellsRowFromDetailButton();
    void alertButtonsAnswerTapsOnTheTopAlertOnly();
    void sheetButtonsAnswerTaps();
    void progressAlertBlocksTheScreen();
    void toastSitsAboveTheBottom_data();
    void toastSitsAboveTheBottom();
    void snapshotLooksRight();

private:
    QString visibleTitle() const { return m_app->ui().textOf("navigationTitle"); }
    bool stackBusy(int tab) const
    {
        QQuickItem *stack = m_app->ui().findItem(QStringLiteral("tabStack%1").arg(tab));
        return !stack || stack->property("busy").toBool();
    }

    std::unique_ptr<PhoneWindowHarness> m_app;
    TestScreen *m_busiRoot = nullptr;
    TestScreen *m_userRoot = nullptr;
    BarButtonItem *m_search = nullptr;
};

void TestToolkitWindow::init()
{
    ScreenViews::add(TestScreen::staticMetaObject, QUrl("qrc:/toolkit-test/RootTestView.qml"));
    ScreenViews::add(DetailTestScreen::staticMetaObject, QUrl("qrc:/toolkit-test/DetailTestView.qml"));
    m_busiRoot = new TestScreen("荐宝通", "欢迎使用荐宝通");
    m_userRoot = new TestScreen("我的荐宝通", "我的账户");
    m_busiRoot->navigationItem()->setBackBarButtonItem(
        new BarButtonItem("首页", BarButtonItem::Style::Bordered));
    m_search = new BarButtonItem(BarButtonItem::SystemItem::Search);
    m_busiRoot->navigationItem()->setRightBarButtonItem(m_search);

    using Tab = PhoneWindowHarness::Tab;
    m_app = std::make_unique<PhoneWindowHarness>(QList { Tab { m_busiRoot, "业务推荐", "tabbar_busi.png", 1 },
        Tab { m_userRoot, "我的荐宝通", "tabbar_user.png", 2 } });
    QVERIFY(m_app->isShown());
    QTRY_VERIFY(m_app->ui().findItem("greeting"));
}

void TestToolkitWindow::cleanup()
{
    m_app.reset();
}

void TestToolkitWindow::showsTheShellWithItsTitles()
{
    QCOMPARE(m_app->window()->size(), QSize(320, 480));
    QVERIFY(!m_app->window()->property("landscape").toBool());
    QCOMPARE(visibleTitle(), "荐宝通");
    QCOMPARE(m_app->ui().textOf("tabButton0"), "业务推荐");
    QCOMPARE(m_app->ui().accessibleName("tabButton0"), "业务推荐");
    QCOMPARE(m_app->ui().textOf("tabButton1"), "我的荐宝通");
    QCOMPARE(m_app->ui().textOf("greeting"), "欢迎使用荐宝通");
    QVERIFY2(!m_app->ui().findItem("backButton"), "a root screen has no back button");
    QCOMPARE(m_busiRoot->loads, 1);
    QCOMPARE(m_userRoot->loads, 0);

    m_app->window()->resize(480, 320);
    QTRY_VERIFY(m_app->window()->property("landscape").toBool());
}

void TestToolkitWindow::pushesAndGoesBackByTheBackButton()
{
    NavigationController *stack = m_app->tabs().viewControllerAt(0);
    QVERIFY(m_app->ui().tapItem("openButton"));
    QCOMPARE(stack->depth(), 2);
    QPointer<TestScreen> detail = m_busiRoot->detail;
    QVERIFY(detail);
    QTRY_COMPARE(m_app->ui().textOf("detailText"), detail->greeting());
    QTRY_COMPARE(visibleTitle(), "详情");
    QCOMPARE(m_app->ui().textOf("backButton"), "首页");

    QTRY_VERIFY2(!stackBusy(0), "taps wait for the push to end");
    QVERIFY(m_app->ui().tapItem("backButton"));
    QCOMPARE(stack->depth(), 1);
    QTRY_VERIFY2(detail.isNull(), "the popped screen goes once its page has left");
    QTRY_COMPARE(visibleTitle(), "荐宝通");
    QCOMPARE(m_busiRoot->appearances, 2);
    QCOMPARE(m_busiRoot->loads, 1);
}

void TestToolkitWindow::switchesTabsByTapping()
{
    QVERIFY(m_app->ui().tapItem("tabButton1"));
    QCOMPARE(m_app->tabs().selectedIndex(), 1);
    QCOMPARE(m_userRoot->loads, 1);
    QTRY_COMPARE(visibleTitle(), "我的荐宝通");
    QTRY_COMPARE(m_app->ui().textOf("greeting"), "我的账户");

    QVERIFY(m_app->ui().tapItem("tabButton0"));
    QTRY_COMPARE(visibleTitle(), "荐宝通");
    QCOMPARE(m_busiRoot->appearances, 2);
}

void TestToolkitWindow::rightBarButtonTriggers()
{
    QSignalSpy triggered(m_search, &BarButtonItem::triggered);
    QQuickItem *button = m_app->ui().findItem("rightBarButton");
    QVERIFY(button);
    QCOMPARE(m_app->ui().accessibleName("rightBarButton"), "搜索");
    QVERIFY(m_app->ui().tapItem("rightBarButton"));
    QCOMPARE(triggered.count(), 1);

    m_busiRoot->navigationItem()->setRightBarButtonItem(nullptr);
    QTRY_VERIFY(!m_app->ui().findItem("rightBarButton"));
}

void TestToolkitWindow::tableCellTellsRowFromDetailButton()
{
    QVERIFY(m_app->ui().tapItem("testCellAccessory"));
    QCOMPARE(m_busiRoot->accessoryTaps, 1);
    QCOMPARE(m_busiRoot->rowTaps, 0);
    QVERIFY(m_app->ui().tapItem("testCell"));
    QCOMPARE(m_busiRoot->rowTaps, 1);
    QCOMPARE(m_busiRoot->accessoryTaps, 1);
}

void TestToolkitWindow::alertButtonsAnswerTapsOnTheTopAlertOnly()
{
    QPointer<AlertView> confirm = new AlertView("提示", "确定要清空收藏夹吗？", {}, { "确定", "取消" });
    QSignalSpy confirmClicks(confirm, &AlertView::clickedButtonAtIndex);
    confirm->show();
    QPointer<AlertView> notice = BRISAUtil::showAlertDialog({}, "请输入客户手机号码！");
    QSignalSpy noticeClicks(notice, &AlertView::clickedButtonAtIndex);

    QTRY_COMPARE(m_app->ui().textOf("alertMessage"), "请输入客户手机号码！");
    QVERIFY2(!m_app->ui().findItem("alertButton1"), "only the top alert's buttons are on screen");
    QVERIFY(m_app->ui().tapItem("alertButton0"));
    QCOMPARE(noticeClicks.count(), 1);
    QCOMPARE(confirmClicks.count(), 0);

    // The alert below is on top now. A tap beside it reaches nothing underneath.
    QTRY_COMPARE(m_app->ui().textOf("alertMessage"), "确定要清空收藏夹吗？");
    QCOMPARE(m_app->ui().textOf("alertButton0"), "确定");
    QCOMPARE(m_app->ui().textOf("alertButton1"), "取消");
    QTest::mouseClick(m_app->window(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 90));
    QCOMPARE(m_app->tabs().viewControllerAt(0)->depth(), 1);
    QVERIFY(m_app->ui().tapItem("alertButton1"));
    QCOMPARE(confirmClicks.count(), 1);
    QCOMPARE(confirmClicks.at(0).at(0).toInt(), 1);
    QTRY_VERIFY(!m_app->ui().findItem("topAlert"));

    QVERIFY(m_app->ui().tapItem("openButton"));
    QCOMPARE(m_app->tabs().viewControllerAt(0)->depth(), 2);
}

void TestToolkitWindow::sheetButtonsAnswerTaps()
{
    auto *sheet = new ActionSheet(
        "[流量包] 请选择要执行的操作", "取消", {}, { "添加到收藏夹", "查看业务介绍", "推荐办理业务" });
    QSignalSpy clicks(sheet, &ActionSheet::clickedButtonAtIndex);
    sheet->showInView();
    QTRY_COMPARE(m_app->ui().textOf("sheetTitle"), "[流量包] 请选择要执行的操作");
    QCOMPARE(m_app->ui().textOf("sheetButton3"), "取消");
    QTRY_VERIFY(m_app->ui().canTap("sheetButton2")); // once the sheet has risen into the window
    QVERIFY(m_app->ui().tapItem("sheetButton2"));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 2);
    QTRY_VERIFY(!m_app->ui().findItem("topSheet"));
}

void TestToolkitWindow::progressAlertBlocksTheScreen()
{
    QPointer<AlertView> hud = BRISAUtil::showHUD("数据请求中，请稍候...", m_busiRoot);
    QTRY_COMPARE(m_app->ui().textOf("alertTitle"), "数据请求中，请稍候...");
    QVERIFY(m_app->ui().findItem("alertSpinner"));
    QVERIFY(!m_app->ui().findItem("alertButton0"));

    QQuickItem *open = m_app->ui().findItem("openButton");
    QVERIFY(open);
    const QPointF centre = open->mapToScene(QPointF(open->width() / 2, open->height() / 2));
    QTest::mouseClick(m_app->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QVERIFY(m_app->ui().tapItem("tabButton1"));
    QCOMPARE(m_app->tabs().viewControllerAt(0)->depth(), 1);
    QCOMPARE(m_app->tabs().selectedIndex(), 0);
    QVERIFY(hud->isVisible());

    hud->dismissWithClickedButtonIndex(0, true);
    QTRY_VERIFY(!m_app->ui().findItem("topAlert"));
    QVERIFY(m_app->ui().tapItem("tabButton1"));
    QCOMPARE(m_app->tabs().selectedIndex(), 1);
}

void TestToolkitWindow::toastSitsAboveTheBottom_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QString>("text");

    QTest::newRow("portrait, one line") << QSize(320, 480) << "操作失败！";
    QTest::newRow("portrait, two lines") << QSize(320, 480) << "4G流量包\n被成功添加到收藏夹中！";
    QTest::newRow("landscape") << QSize(480, 320) << "网络链接失败，请确认您的网络已打开";
}

void TestToolkitWindow::toastSitsAboveTheBottom()
{
    QFETCH(QSize, windowSize);
    QFETCH(QString, text);

    m_app->window()->resize(windowSize);
    QTRY_COMPARE(m_app->window()->contentItem()->size(), QSizeF(windowSize));
    Toast::showText(text);
    m_app->clock().advance(500);
    QQuickItem *toast = nullptr;
    QTRY_VERIFY((toast = m_app->ui().findItem("toast")));
    QCOMPARE(m_app->ui().textOf("toastText"), text);
    QCOMPARE(toast->opacity(), 1.0);
    QCOMPARE(toast->width(), windowSize.width() - 20.0);
    QCOMPARE(toast->x(), 10.0);
    QVERIFY(toast->height() >= 38.0);
    QCOMPARE(toast->y() + toast->height(), windowSize.height() - 59.0);
    if (text.contains('\n'))
        QVERIFY2(toast->height() > 38.0, "two lines need more room than one");

    m_app->clock().advance(2500);
    QTRY_VERIFY(!m_app->ui().findItem("toast"));
}

void TestToolkitWindow::snapshotLooksRight()
{
    // The shell as it starts: status strip, bar, root view, tab bar.
    const QString shellPicture = QuickTestWindow::snapshotPath("toolkit-shell.png");
    QVERIFY(m_app->ui().grabToPng(shellPicture));
    qInfo("window picture: %s", qPrintable(shellPicture));

    // The root screen under an action sheet: bar with the search item, a table row, the sheet.
    auto *sheet = new ActionSheet(
        "[4G流量包] 请选择要执行的操作", "取消", {}, { "从收藏夹中移除", "查看业务介绍", "推荐办理业务" });
    sheet->showInView();
    QTRY_VERIFY(m_app->ui().canTap("sheetButton3"));
    QVERIFY(m_app->ui().waitUntilSteady());
    const QString sheetPicture = QuickTestWindow::snapshotPath("toolkit-sheet.png");
    QVERIFY(m_app->ui().grabToPng(sheetPicture));
    qInfo("window picture: %s", qPrintable(sheetPicture));
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);

    // A pushed screen with its back button, a toast and an alert over it.
    QVERIFY(m_app->ui().tapItem("openButton"));
    QTRY_COMPARE(visibleTitle(), "详情");
    Toast::showText("4G流量包\n被成功添加到收藏夹中！");
    m_app->clock().advance(500);
    BRISAUtil::showAlertDialog("成功提示", "短信成功发送，谢谢您的支持！");
    QTRY_VERIFY(m_app->ui().findItem("topAlert"));
    QVERIFY(m_app->ui().waitUntilSteady());
    const QString alertPicture = QuickTestWindow::snapshotPath("toolkit-alert.png");
    QVERIFY(m_app->ui().grabToPng(alertPicture));
    qInfo("window picture: %s", qPrintable(alertPicture));
}

int main(int argc, char **argv)
{
    QuickTestWindow::useSoftwareRendering();
    QGuiApplication app(argc, argv);
    BrisaViews::initialize();
    TestToolkitWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_views_window.moc"
