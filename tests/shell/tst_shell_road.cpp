// The road of a recommendation through the real window, on a real development service on
// loopback, with a fresh data folder and the real credential store: from a home tile down to a
// business, the login it asks for, the recommendation sent, and what the service stored. And
// the same road when the service is gone.
#include "support/ServiceWindow.h"

#include "AlertView.h"
#include "BusiRecommendViewController.h"
#include "KeyChainUtil.h"
#include "Toast.h"
#include "support/ServiceProcess.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Typed in by each test and looked for again in the stored line, so both sides of the check come
// from this one constant.
const QString customerNumber = QStringLiteral("13912345678");

} // namespace

class TestRoadOfARecommendation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recommendsAfterLoggingInOnTheWay();
    void spaceOnTheSuccessAlertSendsNothingMore();
    void aServiceThatIsGoneKeepsTheTypedNumber();

private:
    // Home → 套餐资费 → 基础套餐 → 58元商旅套餐: the recommendation screen of TC58.
    bool openBusinessFromTheHomeScreen();
    bool typeCustomerNumber();

    ServiceWindow m_client;
};

void TestRoadOfARecommendation::initTestCase()
{
    ServiceWindow::prepare();
}

void TestRoadOfARecommendation::init()
{
    QVERIFY2(m_client.start(), qPrintable(m_client.lastError()));
}

void TestRoadOfARecommendation::cleanup()
{
    m_client.stop();
    ServiceProcess *service = ServiceProcess::running();
    if (!service->isRunning())
        QVERIFY2(service->start(), qPrintable(service->errorText()));
}

bool TestRoadOfARecommendation::openBusinessFromTheHomeScreen()
{
    ShellDriver &app = m_client.app();
    // Each tap pushes one screen, so the expected depth climbs from 1 to 4. The && chain stops at
    // the first step that fails, and callers then print lastError(). The last wait checks the
    // business name because the title 业务推荐 does not tell one business from another.
    return app.waitForScreen(1, "荐宝通") && app.tap("mosaicButton2") && app.waitForScreen(2, "套餐资费")
        && app.tap("busiRow0") && app.waitForScreen(3, "基础套餐") && app.tap("busiRow1")
        && app.waitForScreen(4, "业务推荐") && app.waitForText("busiNameTextview", "58元商旅套餐");
}

bool TestRoadOfARecommendation::typeCustomerNumber()
{
    return m_client.app().type("phoneTextField", customerNumber)
        && m_client.app().waitForText("phoneTextField", customerNumber);
}

void TestRoadOfARecommendation::recommendsAfterLoggingInOnTheWay()
{
    ShellDriver &app = m_client.app();
    ServiceProcess *service = ServiceProcess::running();
    const QStringList storedBefore = service->recommendations(ServiceProcess::demoPhone());

    QVERIFY2(openBusinessFromTheHomeScreen(), qPrintable(app.lastError()));
    QVERIFY2(typeCustomerNumber(), qPrintable(app.lastError()));
    QVERIFY(app.tap("rightBarButton"));

    // Not logged in: the sheet offers the login screen.
    QVERIFY2(app.waitForText("sheetTitle", "必须用户登陆后才能推荐业务"), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("sheetButton0"), "登录");
    QVERIFY(app.tap("sheetButton0"));
    QVERIFY2(app.waitForScreen(5, "用户登录"), qPrintable(app.lastError()));
    QVERIFY(app.type("userPhoneText", ServiceProcess::demoPhone()));
    QVERIFY(app.type("userPwdText", ServiceProcess::demoPassword()));
    QVERIFY(app.tap("rightBarButton"));

    // The accepted login closes the login screen; the number is still there.
    QVERIFY2(app.waitForScreen(4, "业务推荐", 15000), qPrintable(app.lastError()));
    QCOMPARE(KeyChainUtil::load(KeyChainUtil::KEY_USER_PHONE), ServiceProcess::demoPhone());
    QCOMPARE(app.ui().textOf("phoneTextField"), customerNumber);
    QVERIFY(app.tap("rightBarButton"));

    QVERIFY2(
        app.waitForText("alertMessage", "短信成功发送，谢谢您的支持！", 15000), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("alertTitle"), "成功提示");
    m_client.snapshot("shell-road-success.png");
    QVERIFY(app.tap("alertButton0"));
    QVERIFY2(app.waitForScreen(3, "基础套餐"), qPrintable(app.lastError()));
    QVERIFY(m_client.delegate().overlays()->shownAlerts().isEmpty());

    const QStringList stored = service->recommendations(ServiceProcess::demoPhone());
    QCOMPARE(stored.size(), storedBefore.size() + 1);
    const QString expected = QStringLiteral("OPIOS_%1#TC58").arg(customerNumber);
    QVERIFY2(std::any_of(
                 stored.begin(), stored.end(), [&](const QString &line) { return line.contains(expected); }),
        qPrintable(stored.join('\n')));
}

void TestRoadOfARecommendation::spaceOnTheSuccessAlertSendsNothingMore()
{
    ShellDriver &app = m_client.app();
    ServiceProcess *service = ServiceProcess::running();
    KeyChainUtil::save(KeyChainUtil::KEY_USER_PHONE, ServiceProcess::demoPhone());
    KeyChainUtil::save(KeyChainUtil::KEY_USER_PWD, ServiceProcess::demoPassword());
    const qsizetype storedBefore = service->recommendations(ServiceProcess::demoPhone()).size();

    QVERIFY2(openBusinessFromTheHomeScreen(), qPrintable(app.lastError()));
    QVERIFY2(typeCustomerNumber(), qPrintable(app.lastError()));
    QVERIFY(app.tap("rightBarButton"));
    QVERIFY2(
        app.waitForText("alertMessage", "短信成功发送，谢谢您的支持！", 15000), qPrintable(app.lastError()));

    // The key goes to the alert's "确定", not to the "推荐" the mouse pressed.
    QTest::keyClick(app.ui().window(), Qt::Key_Space);
    QVERIFY2(app.waitForScreen(3, "基础套餐"), qPrintable(app.lastError()));
    // Back on the list, the keyboard is on the row that opened the screen: the next Space opens
    // that business afresh, its number empty, and sends nothing.
    QTest::keyClick(app.ui().window(), Qt::Key_Space);
    QVERIFY2(app.waitForScreen(4, "业务推荐"), qPrintable(app.lastError()));
    QVERIFY2(app.waitForText("busiNameTextview", "58元商旅套餐"), qPrintable(app.lastError()));
    QVERIFY(m_client.delegate().overlays()->shownAlerts().isEmpty());
    QCOMPARE(app.ui().textOf("phoneTextField"), QString());
    QCOMPARE(service->recommendations(ServiceProcess::demoPhone()).size(), storedBefore + 1);
}

void TestRoadOfARecommendation::aServiceThatIsGoneKeepsTheTypedNumber()
{
    ShellDriver &app = m_client.app();
    KeyChainUtil::save(KeyChainUtil::KEY_USER_PHONE, ServiceProcess::demoPhone());
    KeyChainUtil::save(KeyChainUtil::KEY_USER_PWD, ServiceProcess::demoPassword());
    ServiceProcess::running()->stop();

    QVERIFY2(openBusinessFromTheHomeScreen(), qPrintable(app.lastError()));
    QVERIFY2(typeCustomerNumber(), qPrintable(app.lastError()));
    QVERIFY(app.tap("rightBarButton"));

    QVERIFY2(app.waitForText("toastText", "网络链接失败，请确认您的网络已打开", 15000),
        qPrintable(app.lastError()));
    m_client.snapshot("shell-road-network-failure.png");
    QVERIFY2(m_client.delegate().overlays()->shownAlerts().isEmpty(),
        "the progress alert is gone and nothing else is shown");
    QCOMPARE(app.stack()->depth(), 4);
    QCOMPARE(app.ui().textOf("phoneTextField"), customerNumber);
    auto *screen = qobject_cast<BusiRecommendViewController *>(app.topScreen());
    QVERIFY(screen);
    QCOMPARE(screen->phoneTextField()->text(), customerNumber);
}

BRISA_SERVICE_TEST_MAIN_BEFORE(TestRoadOfARecommendation, QuickTestWindow::useSoftwareRendering)
#include "tst_shell_road.moc"
