// The login screen through its real view, offscreen, in the phone window, against the real
// development service: typing, the switch, "登录" and the stored credentials.
#include "LoginController.h"
#include "SoapConnection.h"
#include "support/PhoneWindowHarness.h"
#include "support/ScreenHarness.h"
#include "support/ServiceProcess.h"

#include <QPointer>
#include <QTest>

class TestLoginView : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void logsInThroughTheForm();
    void wrongPasswordIsRefusedOnScreen();
    void withoutAStoreTheSwitchStaysOnAndSaysSo();

private:
    LoginController *pushLogin();

    std::unique_ptr<PhoneWindowHarness> m_window;
};

void TestLoginView::initTestCase()
{
    BrisaViews::initialize();
}

void TestLoginView::init()
{
    QVERIFY(ServiceProcess::running());
    StoredCredentials::clear();
    m_window = std::make_unique<PhoneWindowHarness>();
    QVERIFY(m_window->isShown());
}

void TestLoginView::cleanup()
{
    m_credentials.setKeepsValuesAcrossRuns(true);
    m_window.reset();
    StoredCredentials::clear();
}

LoginController *TestLoginView::pushLogin()
{
    auto *screen = new LoginController;
    screen->setTitle(QStringLiteral("用户登录"));
    return m_window->push(screen);
}

void TestLoginView::logsInThroughTheForm()
{
    QuickTestWindow &ui = m_window->ui();
    QPointer<LoginController> screen = pushLogin();
    QTRY_VERIFY(ui.findItem("userPwdText"));
    QTRY_COMPARE(ui.textOf("navigationTitle"), QStringLiteral("用户登录"));
    QCOMPARE(ui.textOf("rightBarButton"), QStringLiteral("登录"));
    QVERIFY(ui.textOf("loginHint")
                .startsWith(QStringLiteral("1.登录密码为您在荐宝通网站上注册使用的服务密码。")));
    // Both fields ask the input method for a Done key.
    for (const char *field : { "userPhoneText", "userPwdText" })
        QCOMPARE(ui.enterKeyType(field), int(Qt::EnterKeyDone));

    QVERIFY(ui.typeInto("userPhoneText", ServiceProcess::demoPhone()));
    QVERIFY(ui.typeInto("userPwdText", ServiceProcess::demoPassword()));
    QCOMPARE(screen->userPhoneText()->text(), ServiceProcess::demoPhone());
    QCOMPARE(screen->userPwdText()->text(), ServiceProcess::demoPassword());
    QVERIFY2(ui.textOf("userPwdText") == ServiceProcess::demoPassword()
            && ui.findItem("userPwdText")->property("displayText").toString()
                != ServiceProcess::demoPassword(),
        "the password is not shown in clear");

    // The Done key of the password field only hides the keyboard.
    QTest::keyClick(ui.window(), Qt::Key_Return);
    QTRY_VERIFY(!screen->userPwdText()->isFirstResponder());
    QVERIFY(!screen->connection()->busy());
    QVERIFY(ui.grabToPng(QuickTestWindow::snapshotPath("login.png")));
    qInfo("snapshot: %s", qPrintable(QuickTestWindow::snapshotPath("login.png")));

    // "记住密码" off: the phone and the token are kept, the password is not.
    QVERIFY(ui.tapItem("isSaveSwitch"));
    QVERIFY(!screen->isSaveSwitch());
    QVERIFY(ui.tapItem("rightBarButton"));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->stack()->depth(), 1, 10000);
    QCOMPARE(
        StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE), std::optional(ServiceProcess::demoPhone()));
    QVERIFY(StoredCredentials::load(KeyChainUtil::KEY_TOKEN));
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_USER_PWD));
}

void TestLoginView::wrongPasswordIsRefusedOnScreen()
{
    QuickTestWindow &ui = m_window->ui();
    QPointer<LoginController> screen = pushLogin();
    QTRY_VERIFY(ui.findItem("userPwdText"));
    QVERIFY(ui.typeInto("userPhoneText", ServiceProcess::demoPhone()));
    QVERIFY(ui.typeInto("userPwdText", QStringLiteral("wrong")));
    QVERIFY(ui.tapItem("rightBarButton"));
    QTRY_COMPARE_WITH_TIMEOUT(
        ui.textOf("alertMessage"), QStringLiteral("用户名或密码错误,请确认后重试!"), 10000);
    QVERIFY(ui.waitUntilSteady());
    QVERIFY(ui.grabToPng(QuickTestWindow::snapshotPath("login_refused.png")));
    QVERIFY(ui.tapItem("alertButton0"));
    QTRY_VERIFY(!ui.findItem("topAlert"));
    QCOMPARE(m_window->stack()->depth(), 2);
    QCOMPARE(ui.textOf("userPwdText"), QStringLiteral("wrong"));
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_TOKEN));
}

void TestLoginView::withoutAStoreTheSwitchStaysOnAndSaysSo()
{
    QuickTestWindow &ui = m_window->ui();
    // With a store, no note and a switch the agent can turn off.
    QPointer<LoginController> screen = pushLogin();
    QTRY_VERIFY(ui.findItem("isSaveSwitch"));
    QVERIFY(ui.findItem("isSaveSwitch")->isEnabled());
    QVERIFY(!ui.findItem("keepLoginNote"));
    m_window->stack()->popViewControllerAnimated(false);
    QTRY_COMPARE(m_window->stack()->depth(), 1);

    m_credentials.setKeepsValuesAcrossRuns(false);
    screen = pushLogin();
    QTRY_VERIFY(ui.findItem("keepLoginNote"));
    QQuickItem *saveSwitch = ui.findItem("isSaveSwitch");
    QVERIFY(!saveSwitch->isEnabled());
    QVERIFY(saveSwitch->property("checked").toBool());
    QCOMPARE(ui.textOf("keepLoginNote"), QStringLiteral("本机无法保存登录信息，退出后需重新登录"));
    // Between the switch and the separator, which keep their frames.
    QQuickItem *noteItem = ui.findItem("keepLoginNote");
    const QRectF note
        = noteItem->mapRectToItem(saveSwitch->parentItem(), QRectF(QPointF(), noteItem->size()));
    QCOMPARE(saveSwitch->position(), QPointF(90, 145));
    QVERIFY2(note.top() >= saveSwitch->y() + saveSwitch->height(), "the note lies under the switch");
    QCOMPARE(note.bottom(), LoginController::framesFor(320).value("separator").toRectF().top());
    QVERIFY(ui.typeInto("userPhoneText", ServiceProcess::demoPhone()));
    QVERIFY(ui.typeInto("userPwdText", ServiceProcess::demoPassword()));
    QVERIFY(ui.waitUntilSteady());
    QVERIFY(ui.grabToPng(QuickTestWindow::snapshotPath("login_no_store.png")));
    qInfo("snapshot: %s", qPrintable(QuickTestWindow::snapshotPath("login_no_store.png")));

    // Neither a tap nor the controller turns it off; the login works and lasts this run.
    ui.tapItem("isSaveSwitch");
    screen->setSaveSwitch(false);
    QVERIFY(screen->isSaveSwitch());
    QVERIFY(ui.tapItem("rightBarButton"));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->stack()->depth(), 1, 10000);
    QCOMPARE(
        StoredCredentials::load(KeyChainUtil::KEY_USER_PWD), std::optional(ServiceProcess::demoPassword()));
}

BRISA_SERVICE_TEST_MAIN_BEFORE(TestLoginView, QuickTestWindow::useSoftwareRendering)
#include "tst_views_login.moc"
