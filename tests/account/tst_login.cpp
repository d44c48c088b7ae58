// The login screen on a real navigation stack, against the real development service and the
// real credential store.
#include "ClientSettings.h"
#include "LoginController.h"
#include "SoapConnection.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/ServiceProcess.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRectF>
#include <QTest>

namespace {

// Polling ends as soon as the answer is in, so the full 10 seconds pass only when none comes.
constexpr int answerTimeoutMs = 10000;

} // namespace

// The tests call the controller's methods directly and then compare alerts, stack depth and stored
// credentials. Every data row starts from an empty store and a new harness, so a test that needs
// an earlier account must store it itself.
class TestLogin : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void checksInOrder_data();
    void checksInOrder();
    void buildsItsControls();
    void acceptedLoginStoresAndCloses_data();
    void acceptedLoginStoresAndCloses();
    void refusedLoginTouchesNothing_data();
    void refusedLoginTouchesNothing();
    void networkFailureStoresNothing();
    void doneKeyOnlyHidesTheKeyboard();
    void passwordAndTokenNeverReachTheLog();

private:
    LoginController *pushLogin();
    void typeCredentials(const QString &phone, const QString &password);
    void waitForAnswer();

    std::unique_ptr<ScreenHarness> m_harness;
    // Turns null when the screen is deleted, which is how waitForAnswer() notices that an accepted
    // login has already taken it away.
    QPointer<LoginController> m_screen;
};

// Qt Test calls this before each test function and again for each data row. start() is called
// every time because networkFailureStoresNothing() stops the service and the next test needs it
// back.
void TestLogin::init()
{
    QVERIFY(ServiceProcess::running());
    QVERIFY2(ServiceProcess::running()->start(), qPrintable(ServiceProcess::running()->errorText()));
    StoredCredentials::clear();
    // Made after the store is emptied, since a login screen prefills its fields from what is
    // stored when it opens.
    m_harness = std::make_unique<ScreenHarness>();
}

void TestLogin::cleanup()
{
    m_harness.reset();
    StoredCredentials::clear();
}

// An account to be prefilled has to be stored before this call. Calling it again points m_screen
// at the new screen, as acceptedLoginStoresAndCloses() does for its second login.
LoginController *TestLogin::pushLogin()
{
    m_screen = new LoginController;
    m_screen->setTitle(QStringLiteral("用户登录"));
    return m_harness->push(m_screen.data());
}

void TestLogin::typeCredentials(const QString &phone, const QString &password)
{
    m_screen->userPhoneText()->setText(phone);
    m_screen->userPwdText()->setText(password);
}

// Runs the event loop while polling, which lets the network answer be handled. The null test comes
// first so that a deleted screen is not asked for its connection. This tells only that the request
// has ended, not how, so callers check the result themselves.
void TestLogin::waitForAnswer()
{
    // An accepted login closes the screen, which then goes.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen || !m_screen->connection()->busy(), answerTimeoutMs);
}

// Rows with two faults fix the order: "10 characters, no password" expects the length message and
// "begins with 2, no password" the wrong number message, although the password is missing in both.
// Only "both empty" gets a message that names both fields.
void TestLogin::checksInOrder_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");

    QTest::newRow("both empty") << ""
                                << ""
                                << "请填写手机号码和登录密码！";
    QTest::newRow("phone empty") << ""
                                 << "pw"
                                 << "请填写手机号码！";
    // The phone checks come before the password check.
    QTest::newRow("10 characters, no password") << "1380013800"
                                                << ""
                                                << "手机号码的长度应为11位！";
    QTest::newRow("12 characters") << "138001380001"
                                   << "pw"
                                   << "手机号码的长度应为11位！";
    // Eleven characters, so the length check passes and the first digit is what fails.
    QTest::newRow("begins with 2") << "23800138000"
                                   << "pw"
                                   << "错误的手机号码！";
    QTest::newRow("begins with 2, no password") << "23800138000"
                                                << ""
                                                << "错误的手机号码！";
    QTest::newRow("password empty") << "13800138000"
                                    << ""
                                    << "请填写登录密码！";
}

void TestLogin::checksInOrder()
{
    QFETCH(QString, phone);
    QFETCH(QString, password);
    pushLogin();
    typeCredentials(phone, password);
    m_screen->loginAction();

    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
    // QTEST compares with the "message" column of the current row, which is why that column is not
    // fetched above.
    QTEST(m_harness->topAlertMessage(), "message");
    QCOMPARE(m_harness->topAlert()->buttonTitles(), QStringList { QStringLiteral("确定") });
    QVERIFY2(!m_screen->connection()->busy(), "a failed check sends nothing");
    // This is the progress alert, which a login gets only when a request goes out.
    QVERIFY(m_screen->loginAlert() == nullptr);
}

void TestLogin::buildsItsControls()
{
    pushLogin();
    QCOMPARE(m_screen->userPhoneText()->placeholder(), QStringLiteral("荐宝通注册的手机号码"));
    QCOMPARE(m_screen->userPwdText()->placeholder(), QStringLiteral("荐宝通网站的登录密码"));
    QVERIFY(m_screen->userPwdText()->isSecureTextEntry());
    QVERIFY(!m_screen->userPhoneText()->isSecureTextEntry());
    QVERIFY(m_screen->isSaveSwitch());
    QCOMPARE(m_screen->userPhoneText()->text(), QString());

    BarButtonItem *login = m_screen->navigationItem()->rightBarButtonItem();
    QVERIFY(login);
    QCOMPARE(login->title(), QStringLiteral("登录"));
    QCOMPARE(login->style(), BarButtonItem::Style::Done);

    QCOMPARE(m_screen->hintText(),
        QStringLiteral("1.登录密码为您在荐宝通网站上注册使用的服务密码。\n\n2.您可以在")
            + ClientSettings::websiteURL()
            + QStringLiteral(" 上设置服务密码；先通过短信密码登录，再设置服务密码。"));
    // For a width of 320 the fields are inset by 10 on both sides, 320 - 2 * 10 = 300, while the
    // separator spans the full 320. Only the top left corner of the switch is compared, which
    // leaves its size free.
    const QVariantMap frames = LoginController::framesFor(320);
    QCOMPARE(frames.value("userPhoneText").toRectF(), QRectF(10, 30, 300, 35));
    QCOMPARE(frames.value("userPwdText").toRectF(), QRectF(10, 100, 300, 35));
    QCOMPARE(frames.value("isSaveSwitch").toRectF().topLeft(), QPointF(90, 145));
    QCOMPARE(frames.value("separator").toRectF(), QRectF(0, 185, 320, 1));
    QCOMPARE(frames.value("hint").toRectF(), QRectF(10, 190, 300, 120));
}

void TestLogin::acceptedLoginStoresAndCloses_data()
{
    QTest::addColumn<bool>("savePassword");
    QTest::newRow("记住密码 on") << true;
    QTest::newRow("记住密码 off") << false;
}

void TestLogin::acceptedLoginStoresAndCloses()
{
    QFETCH(bool, savePassword);
    const QString phone = ServiceProcess::demoPhone();
    const QString password = ServiceProcess::demoPassword();
    // A password kept from before goes when the switch is off.
    StoredCredentials::set(KeyChainUtil::KEY_USER_PWD, QStringLiteral("old password"));
    pushLogin();
    typeCredentials(phone, password);
    m_screen->setSaveSwitch(savePassword);
    m_screen->loginAction();

    // These checks must come before waitForAnswer(): the progress alert is up only while the
    // request is out, and loginAlert() has to be that same alert.
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("数据请求中，请稍候..."));
    QVERIFY(m_harness->topAlert()->showsActivityIndicator());
    QCOMPARE(m_screen->loginAlert(), m_harness->topAlert());
    waitForAnswer();

    QVERIFY2(m_harness->nothingShown(), "an accepted login shows no message");
    // The stack has depth 2 while a login screen is open, so 1 means that it has closed.
    QCOMPARE(m_harness->stack()->depth(), 1);
    const std::optional<QString> token = StoredCredentials::load(KeyChainUtil::KEY_TOKEN);
    QVERIFY(token && !token->isEmpty());
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE), std::optional<QString>(phone));
    // With the switch off no value at all is expected, so the "old password" stored above has to
    // be removed, not just left alone.
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PWD),
        savePassword ? std::optional<QString>(password) : std::nullopt);

    // The next login screen opens prefilled only when both are stored.
    pushLogin();
    // With the switch off the phone is stored, yet its field still opens empty because the
    // password is missing.
    QCOMPARE(m_screen->userPhoneText()->text(), savePassword ? phone : QString());
    QCOMPARE(m_screen->userPwdText()->text(), savePassword ? password : QString());
    QVERIFY(m_screen->isSaveSwitch());
}

// Every row has to pass the screen's own checks so that the refusal comes from the service. "1ab
// cd12345" manages that with 11 characters and a leading 1.
void TestLogin::refusedLoginTouchesNothing_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");

    QTest::newRow("wrong password") << ServiceProcess::demoPhone() << "not the password";
    // Only the first character is checked for a digit; the rest goes as typed.
    QTest::newRow("letters and a space") << "1ab cd12345"
                                         << "pw";
    QTest::newRow("unknown agent") << "13999999999" << ServiceProcess::demoPassword();
}

void TestLogin::refusedLoginTouchesNothing()
{
    QFETCH(QString, phone);
    QFETCH(QString, password);
    // A full account is stored first so that an overwrite as well as a removal would show in the
    // last three comparisons.
    StoredCredentials::logIn(
        QStringLiteral("13700000000"), QStringLiteral("kept"), QStringLiteral("kept-token"));
    pushLogin();
    QCOMPARE(m_screen->userPhoneText()->text(), QStringLiteral("13700000000"));
    typeCredentials(phone, password);
    m_screen->loginAction();
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("数据请求中，请稍候..."));
    waitForAnswer();

    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("用户名或密码错误,请确认后重试!"));
    QCOMPARE(m_harness->stack()->topViewController(), m_screen.data());
    QCOMPARE(m_screen->userPhoneText()->text(), phone);
    QCOMPARE(m_screen->userPwdText()->text(), password);
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE), std::optional<QString>("13700000000"));
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PWD), std::optional<QString>("kept"));
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_TOKEN), std::optional<QString>("kept-token"));
}

void TestLogin::networkFailureStoresNothing()
{
    // Stopped before the login so that the request cannot be answered; init() starts the service
    // again for the next test.
    ServiceProcess::running()->stop();
    pushLogin();
    typeCredentials(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    m_screen->loginAction();
    waitForAnswer();

    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("数据请求失败，\n请检查您的手机网络！"));
    QVERIFY(m_screen->loginAlert() == nullptr);
    QCOMPARE(m_harness->stack()->topViewController(), m_screen.data());
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE));
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_TOKEN));
}

void TestLogin::doneKeyOnlyHidesTheKeyboard()
{
    pushLogin();
    // Complete credentials are typed so that a Done key which submitted the form would pass the
    // checks and leave the connection busy.
    typeCredentials(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    m_screen->userPwdText()->becomeFirstResponder();
    QVERIFY(m_screen->textFieldShouldReturn(m_screen->userPwdText()));
    QVERIFY(!m_screen->userPwdText()->isFirstResponder());
    QVERIFY(!m_screen->connection()->busy());
    QVERIFY(m_harness->nothingShown());

    m_screen->userPhoneText()->becomeFirstResponder();
    m_screen->userPwdText()->becomeFirstResponder();
    m_screen->touchesBegan();
    QVERIFY(!m_screen->userPhoneText()->isFirstResponder());
    QVERIFY(!m_screen->userPwdText()->isFirstResponder());
}

void TestLogin::passwordAndTokenNeverReachTheLog()
{
    // Turns on all brisa.* categories, so that messages normally filtered out are searched as
    // well. The rules hold for the whole process, hence the reset at the end.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.*=true"));
    const QString password = ServiceProcess::demoPassword();
    {
        LogCapture messages(LogCapture::Echo::On);
        pushLogin();
        typeCredentials(ServiceProcess::demoPhone(), password);
        m_screen->loginAction();
        waitForAnswer();
        // The login must have succeeded, or there would be no token to look for below.
        QCOMPARE(m_harness->stack()->depth(), 1);
        // With nothing captured, the two searches below would pass without proving anything.
        QVERIFY2(messages.count() > 0, "the request was logged");
        QVERIFY(!messages.anyContains(password));
        QVERIFY(!messages.anyContains(*StoredCredentials::load(KeyChainUtil::KEY_TOKEN)));
    }
    QLoggingCategory::setFilterRules(QString());
}

BRISA_SERVICE_TEST_MAIN(TestLogin)
#include "tst_login.moc"
