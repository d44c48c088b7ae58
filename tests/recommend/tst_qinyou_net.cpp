// The family-network recommendation screen on a real navigation stack, against the real
// development service and the real credential store.
#include "LoginController.h"
#include "QinyouNetViewController.h"
#include "SoapConnection.h"
#include "support/ScreenHarness.h"
#include "support/ServiceProcess.h"

#include <QPointer>
#include <QTest>

namespace {

// Caps the polling in waitForAnswer(). The wait ends as soon as the connection is idle, so the
// full ten seconds pass only when no answer comes.
constexpr int answerTimeoutMs = 10000;

// Only the code varies between tests, because the kind digit sent with a recommendation depends on
// it: "QNQYW" gives 2 and "SNQYW" gives 1. The other values merely fill the record.
BusiInfo familyNetwork(const QString &code)
{
    BusiInfo info;
    info.busiId = 201;
    info.busiName = QStringLiteral("省内亲友网");
    info.busiCode = code;
    info.busiDesc = QStringLiteral("主号码与子号码之间省内通话优惠。");
    info.isLeaf = 1;
    return info;
}

} // namespace

// Every test starts from the state init() builds: service up, no credentials, and the screen
// pushed as the second one on the stack. A test then stores the credentials it needs, fills the
// fields, calls submitButtonPressed() directly, and reads the outcome from the harness (alerts,
// sheets, stack depth) or from what the service recorded. Tests that send a request must call
// waitForAnswer() before they look at the result.
class TestQinyouNet : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void withoutAPasswordOffersTheLoginSheet();
    void sheetLoginPushesTheLoginScreen();
    void checksInOrder_data();
    void checksInOrder();
    void wrongNumberAlertsEmptyOnlyTheirField_data();
    void wrongNumberAlertsEmptyOnlyTheirField();
    void acceptedRecommendationCarriesTheKind_data();
    void acceptedRecommendationCarriesTheKind();
    void refusedRecommendationKeepsBothNumbers();
    void networkFailureShowsTheMessageAndKeepsBothNumbers();

private:
    void enterNumbers(const QString &main, const QString &sub);
    void waitForAnswer();

    std::unique_ptr<ScreenHarness> m_harness;
    // Does not own the screen. It turns null when the screen is destroyed, so nothing is left
    // dangling after a test that closes the screen or after the harness is reset.
    QPointer<QinyouNetViewController> m_screen;
};

void TestQinyouNet::init()
{
    // running() is checked before it is dereferenced on the next line. A failed check in init()
    // makes Qt Test skip the test function, so the tests can use m_screen without checking it.
    QVERIFY(ServiceProcess::running());
    // Started before each test because networkFailureShowsTheMessageAndKeepsBothNumbers() stops
    // the service. The other tests leave it up, so start() must also succeed when the service is
    // already running.
    QVERIFY2(ServiceProcess::running()->start(), qPrintable(ServiceProcess::running()->errorText()));
    // The two login sheet tests depend on no password being left in the store.
    StoredCredentials::clear();
    m_harness = std::make_unique<ScreenHarness>();
    m_screen = new QinyouNetViewController;
    m_screen->setBusiInfo(familyNetwork(QStringLiteral("QNQYW")));
    m_screen->setTitle(QStringLiteral("业务推荐"));
    // The stack already holds one screen, so this push makes the depth 2. Later checks rely on it:
    // 2 means the screen stayed, 1 means it closed.
    m_harness->push(m_screen.data());
}

// Qt Test also calls this after a failed test, so no login leaks into the next one, wherever the
// failing check was.
void TestQinyouNet::cleanup()
{
    m_harness.reset();
    StoredCredentials::clear();
}

// Uses setText() rather than edit(), which applies the typing limit. That is how the 12-digit
// number of "main long" can reach the check made on submit.
void TestQinyouNet::enterNumbers(const QString &main, const QString &sub)
{
    m_screen->mainPhoneTextField()->setText(main);
    m_screen->subPhoneTextField()->setText(sub);
}

void TestQinyouNet::waitForAnswer()
{
    // The macro keeps processing events while it polls, which lets the answer arrive. On a timeout
    // it returns from this helper only, so the caller's following checks still run.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->connection()->busy(), answerTimeoutMs);
}

void TestQinyouNet::withoutAPasswordOffersTheLoginSheet()
{
    StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, ServiceProcess::demoPhone());
    // A phone and a token are stored but no password, which shows that a token alone does not
    // count as being logged in.
    StoredCredentials::set(KeyChainUtil::KEY_TOKEN, QStringLiteral("token"));
    // Both numbers are valid, so the missing password is the one thing that can hold the request
    // back.
    enterNumbers(QStringLiteral("13912345601"), QStringLiteral("13912345602"));
    m_screen->submitButtonPressed();

    ActionSheet *sheet = m_harness->topSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->title(), QStringLiteral("用户登录后才能进行业务推荐"));
    QCOMPARE(sheet->buttonTitles(), QStringList({ QStringLiteral("登录"), QStringLiteral("取消") }));
    QVERIFY(m_harness->alerts().isEmpty());

    // Cancelling must leave the screen where it was: nothing shown over it and the depth still 2.
    sheet->tapButton(sheet->cancelButtonIndex());
    QVERIFY(m_harness->nothingShown());
    QCOMPARE(m_harness->stack()->depth(), 2);
}

void TestQinyouNet::sheetLoginPushesTheLoginScreen()
{
    // Both fields are still empty here, and yet a sheet appears instead of the "请输入主号码！" alert.
    // The login check therefore comes before the checks of the numbers.
    m_screen->submitButtonPressed();
    QVERIFY(m_harness->topSheet());
    // Button 0 is "登录", in the order that withoutAPasswordOffersTheLoginSheet() checks.
    m_harness->topSheet()->tapButton(0);
    // The cast gives null if any other kind of screen is on top, and the next line turns that into
    // a failure.
    auto *login = qobject_cast<LoginController *>(m_harness->stack()->topViewController());
    QVERIFY(login);
    QCOMPARE(login->title(), QStringLiteral("用户登录"));
}

void TestQinyouNet::checksInOrder_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("message");
    // The tag tells the alerts apart: 3 and 4 mark a wrong main or sub number, whose field is
    // emptied on dismissal, while missing numbers and wrong lengths carry 0.
    QTest::addColumn<int>("tag");

    const QString good = QStringLiteral("13912345601");
    // The main number is judged whole before the sub number is looked at.
    QTest::newRow("both empty") << ""
                                << ""
                                << "请输入主号码！" << 0;
    QTest::newRow("main short, sub empty") << "1391234560"
                                           << ""
                                           << "主号码的长度应为11位！" << 0;
    QTest::newRow("main long") << "139123456011" << good << "主号码的长度应为11位！" << 0;
    // Eleven digits, so the length check passes and the leading 2 is what gets the number refused.
    // The empty sub number must not be reported first.
    QTest::newRow("main begins with 2, sub empty") << "23912345601"
                                                   << ""
                                                   << "错误的主号码！" << 3;
    QTest::newRow("sub empty") << good << ""
                               << "请输入子号码！" << 0;
    QTest::newRow("sub short") << good << "1391234560"
                               << "子号码的长度应为11位！" << 0;
    QTest::newRow("sub begins with 2") << good << "23912345602"
                                       << "错误的子号码！" << 4;
}

void TestQinyouNet::checksInOrder()
{
    QFETCH(QString, main);
    QFETCH(QString, sub);
    // Without a stored login the sheet would come up and the numbers would never be checked.
    StoredCredentials::logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    enterNumbers(main, sub);
    m_screen->submitButtonPressed();

    // Exactly one alert: the first failed check ends the submit, even in rows where both numbers
    // are bad.
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
    QTEST(m_harness->topAlertMessage(), "message");
    QTEST(m_harness->topAlert()->tag(), "tag");
    QCOMPARE(m_harness->topAlert()->buttonTitles(), QStringList { QStringLiteral("确定") });
    // A refused number must not start a request.
    QVERIFY(!m_screen->connection()->busy());
}

void TestQinyouNet::wrongNumberAlertsEmptyOnlyTheirField_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("sub");
    // True when the main field is the one to be emptied, false for the sub field. Each row makes
    // just one of the two numbers wrong.
    QTest::addColumn<bool>("mainEmptied");

    QTest::newRow("main") << "23912345601"
                          << "13912345602" << true;
    QTest::newRow("sub") << "13912345601"
                         << "23912345602" << false;
}

void TestQinyouNet::wrongNumberAlertsEmptyOnlyTheirField()
{
    QFETCH(QString, main);
    QFETCH(QString, sub);
    QFETCH(bool, mainEmptied);
    StoredCredentials::logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    enterNumbers(main, sub);
    m_screen->submitButtonPressed();
    QVERIFY(m_harness->topAlert());
    // The field is looked at after the alert's button is tapped, since dismissing the alert is
    // what empties it.
    m_harness->topAlert()->tapButton(0);

    TextFieldState *emptied = mainEmptied ? m_screen->mainPhoneTextField() : m_screen->subPhoneTextField();
    TextFieldState *kept = mainEmptied ? m_screen->subPhoneTextField() : m_screen->mainPhoneTextField();
    QCOMPARE(emptied->text(), QString());
    QVERIFY(emptied->isFirstResponder());
    // Compared with the row's own input, so the valid number must survive unchanged.
    QCOMPARE(kept->text(), mainEmptied ? sub : main);
    QVERIFY(!kept->isFirstResponder());
}

void TestQinyouNet::acceptedRecommendationCarriesTheKind_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("sub");
    // The recorded text is "OPIOS_", then the main number, the sub number and the kind, joined by
    // "#". "QNQYW01" still gives kind 2 although it does not end with "QYW", and "SNQYW", which
    // does, gives 1.
    QTest::addColumn<QString>("sent");

    QTest::newRow("QNQYW: kind 2") << "QNQYW"
                                   << "13912345601"
                                   << "13912345602"
                                   << "OPIOS_13912345601#13912345602#2";
    QTest::newRow("ends with QYW only: kind 1") << "SNQYW"
                                                << "13912345603"
                                                << "13912345604"
                                                << "OPIOS_13912345603#13912345604#1";
    // The numbers are not compared with each other.
    QTest::newRow("same number twice") << "QNQYW01"
                                       << "13912345605"
                                       << "13912345605"
                                       << "OPIOS_13912345605#13912345605#2";
}

void TestQinyouNet::acceptedRecommendationCarriesTheKind()
{
    QFETCH(QString, code);
    QFETCH(QString, main);
    QFETCH(QString, sub);
    const QString phone = ServiceProcess::demoPhone();
    StoredCredentials::logIn(phone, ServiceProcess::demoPassword());
    // Replaces the business set in init(). It has to happen before the submit, since the kind
    // follows from the code.
    m_screen->setBusiInfo(familyNetwork(code));
    enterNumbers(main, sub);
    m_screen->submitButtonPressed();

    // Checked before waitForAnswer(), while no events have been processed since the submit and the
    // progress alert is still up.
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("请求发送中，请稍候..."));
    QVERIFY(m_harness->topAlert()->showsActivityIndicator());
    QCOMPARE(m_screen->qinyouNetAlertHUD(), m_harness->topAlert());
    waitForAnswer();

    // Still one alert: the result has taken the place of the progress alert instead of being
    // stacked over it.
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("您的推荐请求发送成功！"));
    QCOMPARE(m_harness->topAlert()->tag(), int(QinyouNetViewController::SuccessTag));
    // The record's fields are separated by tabs and the sent text is the third. value(2) gives an
    // empty string for a shorter record, so the comparison fails rather than reading past the end.
    QTEST(ServiceProcess::running()->recommendations(phone).last().split(u'\t').value(2), "sent");

    m_harness->topAlert()->tapButton(0);
    // Dismissing the success alert closes the screen, so the depth goes from 2 to 1.
    QCOMPARE(m_harness->stack()->depth(), 1);
}

void TestQinyouNet::refusedRecommendationKeepsBothNumbers()
{
    // An agent the service does not know.
    StoredCredentials::logIn(QStringLiteral("13999999999"), QStringLiteral("secret"));
    enterNumbers(QStringLiteral("13912345601"), QStringLiteral("13912345602"));
    m_screen->submitButtonPressed();
    waitForAnswer();

    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("您的推荐请求发送失败！"));
    QCOMPARE(m_harness->topAlert()->tag(), int(QinyouNetViewController::FailureTag));
    m_harness->topAlert()->tapButton(0);
    // Unlike after a success, the screen stays on top with both numbers, so the user can send them
    // again.
    QCOMPARE(m_harness->stack()->topViewController(), m_screen.data());
    QCOMPARE(m_screen->mainPhoneTextField()->text(), QStringLiteral("13912345601"));
    QCOMPARE(m_screen->subPhoneTextField()->text(), QStringLiteral("13912345602"));
}

void TestQinyouNet::networkFailureShowsTheMessageAndKeepsBothNumbers()
{
    StoredCredentials::logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    // With the service stopped the request gets no answer. init() starts it again for the next
    // test.
    ServiceProcess::running()->stop();
    enterNumbers(QStringLiteral("13912345601"), QStringLiteral("13912345602"));
    m_screen->submitButtonPressed();
    waitForAnswer();

    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("数据请求失败，\n请检查您的手机网络！"));
    QVERIFY(m_harness->toastTexts().isEmpty());
    // The progress alert must be let go on this path too, leaving the message as the one alert.
    QVERIFY(m_screen->qinyouNetAlertHUD() == nullptr);
    QCOMPARE(m_screen->mainPhoneTextField()->text(), QStringLiteral("13912345601"));
    QCOMPARE(m_screen->subPhoneTextField()->text(), QStringLiteral("13912345602"));
}

BRISA_SERVICE_TEST_MAIN(TestQinyouNet)
#include "tst_qinyou_net.moc"
