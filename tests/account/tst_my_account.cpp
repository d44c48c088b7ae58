// The account binding screen on a real navigation stack, against the real development service
// and the real credential store: the stored form, "注销", the binding checks in their order,
// the typing limit, and the accepted, refused and failed binds.
#include "MyAccountController.h"
#include "SoapConnection.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/ServiceProcess.h"

#include <QPointer>
#include <QTest>

namespace {

// The longest wait for one bind, in milliseconds; an idle connection ends it early.
constexpr int answerTimeoutMs = 10000;

using OptionalText = std::optional<QString>;

} // namespace

// Lets Qt Test keep an optional text in a data column and fetch it again. An empty optional stands
// for a value that is not stored, which an empty string could not tell apart from a stored empty
// text.
Q_DECLARE_METATYPE(OptionalText)

class TestMyAccount : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void showsTheStoredAccount_data();
    void showsTheStoredAccount();
    void logoutForgetsTheAccount();
    void bindChecksInOrder_data();
    void bindChecksInOrder();
    void limitsTyping_data();
    void limitsTyping();
    void returnAndBackgroundHideTheKeyboard();
    void acceptedBindStoresAndCloses_data();
    void acceptedBindStoresAndCloses();
    void refusedBindStoresNothing();
    void networkFailureStoresNothing();

private:
    MyAccountController *open();
    void bind(const QString &phone, const QString &password);
    void waitForAnswer();

    std::unique_ptr<ScreenHarness> m_harness;
    QPointer<MyAccountController> m_screen;
};

// start() brings the service back after networkFailureStoresNothing() has stopped it. The store is
// emptied before any screen opens, because the form shows what is stored.
void TestMyAccount::init()
{
    QVERIFY(ServiceProcess::running());
    QVERIFY2(ServiceProcess::running()->start(), qPrintable(ServiceProcess::running()->errorText()));
    StoredCredentials::clear();
    m_harness = std::make_unique<ScreenHarness>();
}

void TestMyAccount::cleanup()
{
    m_harness.reset();
    StoredCredentials::clear();
}

// An account to be shown has to be stored before this call. With one stored, the form opens
// without its bind button; the tests that bind call deleteuttonPressed() after opening.
MyAccountController *TestMyAccount::open()
{
    m_screen = new MyAccountController;
    m_screen->setTitle(QStringLiteral("我的账号"));
    return m_harness->push(m_screen.data());
}

// setText() is not held to the typing limit that limitsTyping() checks, so a row can hand in 12
// characters. The screen's checks are done when this returns, and a request that passed them is
// still out.
void TestMyAccount::bind(const QString &phone, const QString &password)
{
    m_screen->userPhoneText()->setText(phone);
    m_screen->userPwdText()->setText(password);
    m_screen->bindButtonPressed();
}

// No null test is needed, unlike in TestLogin: even an accepted bind leaves the screen open until
// its message is answered. Once the connection is idle the progress alert has to be gone too,
// either null or no longer visible.
void TestMyAccount::waitForAnswer()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->connection()->busy(), answerTimeoutMs);
    QVERIFY2(!m_screen->loginAlert() || !m_screen->loginAlert()->isVisible(), "progress alert gone");
}

// One stored value is enough for the stored form: the bind button stays hidden in all three rows.
void TestMyAccount::showsTheStoredAccount_data()
{
    QTest::addColumn<OptionalText>("phone");
    QTest::addColumn<OptionalText>("password");

    QTest::newRow("phone and password") << OptionalText("13800138000") << OptionalText("secret");
    // A login without "记住密码".
    QTest::newRow("phone only") << OptionalText("13800138000") << OptionalText();
    QTest::newRow("password only") << OptionalText() << OptionalText("secret");
}

void TestMyAccount::showsTheStoredAccount()
{
    QFETCH(OptionalText, phone);
    QFETCH(OptionalText, password);
    StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, phone);
    StoredCredentials::set(KeyChainUtil::KEY_USER_PWD, password);
    MyAccountController *screen = open();

    // A value that is not stored shows as an empty text.
    QCOMPARE(screen->userPhoneText()->text(), phone.value_or(QString()));
    QCOMPARE(screen->userPwdText()->text(), password.value_or(QString()));
    QCOMPARE(screen->userPhoneText()->placeholder(), QStringLiteral("荐宝通注册的手机号码"));
    QCOMPARE(screen->userPwdText()->placeholder(), QStringLiteral("荐宝通网站的登录密码"));
    QVERIFY(screen->userPwdText()->isSecureTextEntry());
    QVERIFY(!screen->isBindButtonShown());
    BarButtonItem *logout = screen->navigationItem()->rightBarButtonItem();
    QVERIFY(logout);
    QCOMPARE(logout->title(), QStringLiteral("注销"));
    QCOMPARE(logout->style(), BarButtonItem::Style::Done);
}

void TestMyAccount::logoutForgetsTheAccount()
{
    StoredCredentials::logIn(
        QStringLiteral("13800138000"), QStringLiteral("secret"), QStringLiteral("token"));
    MyAccountController *screen = open();
    // The second press finds nothing left to forget and must give the same result, again without a
    // message.
    for (int press = 0; press < 2; ++press) {
        screen->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE));
        QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_USER_PWD));
        QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_TOKEN));
        QCOMPARE(screen->userPhoneText()->text(), QString());
        QCOMPARE(screen->userPwdText()->text(), QString());
        QVERIFY(screen->isBindButtonShown());
        QCOMPARE(m_harness->stack()->topViewController(), screen);
        QVERIFY(m_harness->nothingShown());
    }
}

// The tag goes with what happens after the alert's button is tapped: 4 leaves the phone field
// empty and focused, 5 focuses the password field, 0 changes nothing. So "begins with 2" loses its
// 11 characters, while "10 characters" keeps its text for correction.
void TestMyAccount::bindChecksInOrder_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("tag"); // 0: the common alert
    QTest::addColumn<QString>("phoneAfterTheAlert");
    QTest::addColumn<QString>("focusAfterTheAlert"); // "phone", "password" or ""

    QTest::newRow("both empty") << ""
                                << ""
                                << "请输入手机号码和登录密码！" << 4 << ""
                                << "phone";
    QTest::newRow("phone empty") << ""
                                 << "pw"
                                 << "请输入手机号码！" << 4 << ""
                                 << "phone";
    // Here the password is checked before the length of the number.
    QTest::newRow("3 characters, no password") << "138"
                                               << ""
                                               << "请输入登录密码！" << 5 << "138"
                                               << "password";
    QTest::newRow("10 characters") << "1380013800"
                                   << "pw"
                                   << "手机号码的长度应为11位！" << 0 << "1380013800"
                                   << "";
    QTest::newRow("12 characters") << "138001380001"
                                   << "pw"
                                   << "手机号码的长度应为11位！" << 0 << "138001380001"
                                   << "";
    QTest::newRow("begins with 2") << "23800138000"
                                   << "pw"
                                   << "您输入的手机号码不符合规则!" << 4 << ""
                                   << "phone";
    // An empty message marks the row that is sent: "1ab00138000" has 11 characters and begins with
    // 1, and the letters in between are not looked at.
    QTest::newRow("11 characters with letters pass the checks") << "1ab00138000"
                                                                << "pw"
                                                                << "" << 0 << "1ab00138000"
                                                                << "";
}

void TestMyAccount::bindChecksInOrder()
{
    QFETCH(QString, phone);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(int, tag);
    QFETCH(QString, focusAfterTheAlert);
    MyAccountController *screen = open();
    // Comes before each bind of typed credentials. In acceptedBindStoresAndCloses() the account
    // just turned down as unchanged is sent once this has been called.
    screen->deleteuttonPressed();
    bind(phone, password);

    if (message.isEmpty()) {
        // Sent as typed; the service refuses it.
        QVERIFY(screen->connection()->busy());
        waitForAnswer();
        QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("手机号码与登录密码不匹配，绑定失败!"));
        // The row that was sent ends here; its columns for the phone text and the focus are not
        // compared.
        return;
    }
    QVERIFY2(!screen->connection()->busy(), "a failed check sends nothing");
    QCOMPARE(m_harness->alerts().size(), 1);
    AlertView *alert = m_harness->topAlert();
    QCOMPARE(alert->title(), QStringLiteral("提示"));
    QCOMPARE(alert->message(), message);
    QCOMPARE(alert->buttonTitles(), QStringList { "确定" });
    QCOMPARE(alert->tag(), tag);

    // The follow-up belongs to the tap, so text and focus are compared only after it.
    alert->tapButton(0);
    QTEST(screen->userPhoneText()->text(), "phoneAfterTheAlert");
    // Both fields are compared in each row, so an empty column expects neither of them to have the
    // focus.
    QCOMPARE(screen->userPhoneText()->isFirstResponder(), focusAfterTheAlert == u"phone");
    QCOMPARE(screen->userPwdText()->isFirstResponder(), focusAfterTheAlert == u"password");
    QCOMPARE(m_harness->stack()->topViewController(), screen);
}

// What counts is where an edit starts, not how long the text becomes: index 10 is accepted, index
// 11 is refused. Pasting 4 characters at index 10 of a 10-character text gives 10 + 4 = 14, yet
// even deleting the 12th character is refused.
void TestMyAccount::limitsTyping_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("location");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("after");

    QTest::newRow("the 11th character") << "1380013800" << 10 << 0 << "0"
                                        << "13800138000";
    QTest::newRow("a 12th character is refused") << "13800138000" << 11 << 0 << "1"
                                                 << "13800138000";
    QTest::newRow("deleting the 11th character") << "13800138000" << 10 << 1 << ""
                                                 << "1380013800";
    QTest::newRow("deleting beyond the 11th is refused") << "138001380001" << 11 << 1 << ""
                                                         << "138001380001";
    QTest::newRow("a long paste at index 10") << "1380013800" << 10 << 0 << "0000"
                                              << "13800138000000";
    // The text already has 12 characters, but the edit starts at index 0 and so goes through.
    QTest::newRow("an edit at the start of a long text") << "138001380001" << 0 << 1 << "2"
                                                         << "238001380001";
}

void TestMyAccount::limitsTyping()
{
    QFETCH(QString, before);
    QFETCH(int, location);
    QFETCH(int, length);
    QFETCH(QString, replacement);
    QFETCH(QString, after);
    MyAccountController *screen = open();
    // The same limit holds for the password field, so the phone number rows serve for both.
    for (TextFieldState *field : { screen->userPhoneText(), screen->userPwdText() }) {
        field->setText(before);
        field->replaceCharacters({ location, length }, replacement);
        QCOMPARE(field->text(), after);
        // The clear button empties a field of any length.
        field->clear();
        QCOMPARE(field->text(), QString());
    }
}

void TestMyAccount::returnAndBackgroundHideTheKeyboard()
{
    MyAccountController *screen = open();
    screen->userPwdText()->becomeFirstResponder();
    QVERIFY(screen->textFieldShouldReturn(screen->userPwdText()));
    QVERIFY(!screen->userPwdText()->isFirstResponder());

    // The Return key was tried with the password field focused; the tap on the background is tried
    // with the phone field.
    screen->userPhoneText()->becomeFirstResponder();
    screen->buttonpressed();
    QVERIFY(!screen->userPhoneText()->isFirstResponder());
    QVERIFY(!screen->userPwdText()->isFirstResponder());
    QVERIFY2(!screen->connection()->busy(), "the keys never bind");
}

// The value is the index of the tapped button. "取消" does not undo the bind, which is stored before
// the message is answered, so both rows expect the same end.
void TestMyAccount::acceptedBindStoresAndCloses_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("确定") << 0;
    QTest::newRow("取消") << 1;
}

void TestMyAccount::acceptedBindStoresAndCloses()
{
    QFETCH(int, button);
    const QString phone = ServiceProcess::demoPhone();
    const QString password = ServiceProcess::demoPassword();
    // The store already holds this very account, so the first press can be turned down as
    // unchanged, and "old token" makes it visible whether the token is replaced.
    StoredCredentials::logIn(phone, password, QStringLiteral("old token"));
    MyAccountController *screen = open();
    // The unchanged account is not bound again.
    screen->bindButtonPressed();
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("手机号码与登录密码均未发生变更，无需再次绑定！"));
    QCOMPARE(m_harness->topAlert()->tag(), 0);
    QVERIFY(!screen->connection()->busy());
    // Removes that alert so that the count and the top alert below belong to the bind alone.
    m_harness->dismissAll();

    // Started before the bind so that the request and its answer are both covered.
    LogCapture log;
    screen->deleteuttonPressed();
    bind(phone, password);
    // Read before the wait, as this alert is up only until the answer arrives.
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("请求处理中，请稍候..."));
    QCOMPARE(screen->loginAlert(), m_harness->topAlert());
    waitForAnswer();

    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE), phone);
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PWD), password);
    const OptionalText token = StoredCredentials::load(KeyChainUtil::KEY_TOKEN);
    // The service has to issue a new token even for the same account. The tests run from left to
    // right, so the optional is read only when it holds a value.
    QVERIFY(token && !token->isEmpty() && *token != u"old token");
    QVERIFY2(!log.anyContains(password) && !log.anyContains(*token), "neither password nor token is logged");

    QCOMPARE(m_harness->alerts().size(), 1);
    AlertView *accepted = m_harness->topAlert();
    QCOMPARE(accepted->title(), QStringLiteral("提示"));
    QCOMPARE(accepted->message(), QStringLiteral("账号绑定成功！"));
    QCOMPARE(accepted->buttonTitles(), (QStringList { "确定", "取消" }));
    QCOMPARE(accepted->tag(), 3);
    QCOMPARE(m_harness->stack()->topViewController(), screen);
    accepted->tapButton(button);
    // Only the stack is asked after the tap, since the closed screen may be gone.
    QCOMPARE(m_harness->stack()->depth(), 1);
}

void TestMyAccount::refusedBindStoresNothing()
{
    MyAccountController *screen = open();
    screen->deleteuttonPressed();
    bind(ServiceProcess::demoPhone(), QStringLiteral("wrong password"));
    waitForAnswer();
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("手机号码与登录密码不匹配，绑定失败!"));
    // init() left the store empty, so finding nothing shows that the refused bind wrote nothing,
    // not even the phone number it sent.
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE));
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_USER_PWD));
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_TOKEN));
    // Unlike the checks with tag 4, a refusal by the service leaves the phone number as typed.
    QCOMPARE(screen->userPhoneText()->text(), ServiceProcess::demoPhone());
    QCOMPARE(screen->userPwdText()->text(), QStringLiteral("wrong password"));
    QCOMPARE(m_harness->stack()->topViewController(), screen);
}

void TestMyAccount::networkFailureStoresNothing()
{
    MyAccountController *screen = open();
    screen->deleteuttonPressed();
    // Stopped after the screen has opened and before the bind, so the request is what fails. The
    // next init() starts the service again.
    ServiceProcess::running()->stop();
    bind(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    // A failed request leaves the connection idle as well, so the same wait serves here.
    waitForAnswer();
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("数据请求失败，\n请检查您的手机网络！"));
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE));
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_TOKEN));
    QCOMPARE(m_harness->stack()->topViewController(), screen);
}

BRISA_SERVICE_TEST_MAIN(TestMyAccount)
#include "tst_my_account.moc"
