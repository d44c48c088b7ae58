// The business recommendation screen on a real navigation stack, against the real development
// service and the real credential store.
#include "BusiRecommendViewController.h"
#include "LoginController.h"
#include "SoapConnection.h"
#include "support/ScreenHarness.h"
#include "support/ServiceProcess.h"

#include <QPointer>
#include <QTest>

namespace {

// The wait ends as soon as the connection is idle; the full ten seconds pass only when no answer
// comes.
constexpr int answerTimeoutMs = 10000;
// Registered nowhere on the service: recommendations for it are refused.
const QString unknownAgent = QStringLiteral("13999999999");

// The code LLB10 matters most here: it is the part of the business that appears in the text the
// service stores. Fields not set keep their defaults.
BusiInfo flowPackage()
{
    BusiInfo info;
    info.busiId = 101;
    info.busiName = QStringLiteral("流量包10元");
    info.busiCode = QStringLiteral("LLB10");
    info.busiDesc = QStringLiteral("每月100MB国内流量。");
    info.isLeaf = 1;
    return info;
}

} // namespace

// Each test starts with an empty credential store and the recommendation screen as the second of
// two on the stack. Submitting goes through fixed stages: the stored login, the length of the
// number, its first digit, and then the request with its progress alert. The tests stop at each
// stage in turn and check that nothing later has happened, with the connection's busy state
// showing whether anything was sent.
class TestBusiRecommend : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void withoutBothKeysOffersTheLoginSheet_data();
    void withoutBothKeysOffersTheLoginSheet();
    void sheetLoginPushesTheLoginScreen();
    void sheetCancelDoesNothing();
    void numberChecksInOrder_data();
    void numberChecksInOrder();
    void wrongNumberAlertEmptiesTheField();
    void acceptedRecommendationIsStoredAndClosesTheScreen();
    void refusedRecommendationKeepsTheNumber_data();
    void refusedRecommendationKeepsTheNumber();
    void networkFailureShowsTheToastAndKeepsTheNumber();

private:
    void waitForAnswer();

    // Replaced for each test, so no alert, sheet or screen carries over to the next.
    std::unique_ptr<ScreenHarness> m_harness;
    // A guarded pointer, because the screen is deleted when it is popped after a success; a plain
    // pointer would dangle there.
    QPointer<BusiRecommendViewController> m_screen;
};

void TestBusiRecommend::init()
{
    QVERIFY(ServiceProcess::running());
    // The service is started before each test because the network failure test stops it.
    QVERIFY2(ServiceProcess::running()->start(), qPrintable(ServiceProcess::running()->errorText()));
    StoredCredentials::clear();
    m_harness = std::make_unique<ScreenHarness>();
    m_screen = new BusiRecommendViewController;
    // The business and the title are set before the push, which loads the view.
    m_screen->setBusiInfo(flowPackage());
    m_screen->setTitle(QStringLiteral("业务推荐"));
    m_harness->push(m_screen.data());
    QVERIFY(m_screen->isViewLoaded());
}

void TestBusiRecommend::cleanup()
{
    // The screens go first, so none is left when the credentials are cleared.
    m_harness.reset();
    StoredCredentials::clear();
}

// This returns at once if nothing was sent, so a test that expects a request first checks that the
// progress alert is up.
void TestBusiRecommend::waitForAnswer()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->connection()->busy(), answerTimeoutMs);
}

void TestBusiRecommend::withoutBothKeysOffersTheLoginSheet_data()
{
    // Phone and password must both be stored. The token makes no difference: two of the rows have
    // one and still get the sheet.
    QTest::addColumn<bool>("phoneStored");
    QTest::addColumn<bool>("passwordStored");
    QTest::addColumn<bool>("tokenStored");
    QTest::newRow("nothing stored") << false << false << false;
    // A login with "记住密码" off leaves exactly this.
    QTest::newRow("phone and token, no password") << true << false << true;
    QTest::newRow("password only") << false << true << true;
}

void TestBusiRecommend::withoutBothKeysOffersTheLoginSheet()
{
    QFETCH(bool, phoneStored);
    QFETCH(bool, passwordStored);
    QFETCH(bool, tokenStored);
    // The keys are set one at a time because logIn() takes phone and password together and could
    // not produce these partial states.
    if (phoneStored)
        StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, ServiceProcess::demoPhone());
    if (passwordStored)
        StoredCredentials::set(KeyChainUtil::KEY_USER_PWD, ServiceProcess::demoPassword());
    if (tokenStored)
        StoredCredentials::set(KeyChainUtil::KEY_TOKEN, QStringLiteral("token"));
    // The login check comes before the number checks: an empty field says nothing yet.
    m_screen->submitButtonPressed();

    ActionSheet *sheet = m_harness->topSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->title(), QStringLiteral("必须用户登陆后才能推荐业务"));
    QCOMPARE(sheet->buttonTitles(), QStringList({ QStringLiteral("登录"), QStringLiteral("取消") }));
    QCOMPARE(sheet->cancelButtonIndex(), 1);
    // No button is marked as destructive, which is what -1 stands for.
    QCOMPARE(sheet->destructiveButtonIndex(), -1);
    QVERIFY(m_harness->alerts().isEmpty());
    QVERIFY(!m_screen->connection()->busy());
}

void TestBusiRecommend::sheetLoginPushesTheLoginScreen()
{
    m_screen->phoneTextField()->setText(QStringLiteral("13912345678"));
    m_screen->submitButtonPressed();
    QVERIFY(m_harness->topSheet());
    m_harness->topSheet()->tapButton(0);

    QVERIFY(!m_harness->topSheet());
    // The three screens are the root, the recommendation and the login. The login is pushed on
    // top, so the recommendation screen stays alive with its number.
    QCOMPARE(m_harness->stack()->depth(), 3);
    auto *login = qobject_cast<LoginController *>(m_harness->stack()->topViewController());
    QVERIFY(login);
    QCOMPARE(login->title(), QStringLiteral("用户登录"));

    // Back from the login screen the number is as it was.
    m_harness->stack()->popViewControllerAnimated(false);
    QCOMPARE(m_harness->stack()->topViewController(), m_screen.data());
    QCOMPARE(m_screen->phoneTextField()->text(), QStringLiteral("13912345678"));
}

void TestBusiRecommend::sheetCancelDoesNothing()
{
    m_screen->submitButtonPressed();
    QVERIFY(m_harness->topSheet());
    // The index comes from the sheet itself, so the test does not depend on the order of the
    // buttons.
    m_harness->topSheet()->tapButton(m_harness->topSheet()->cancelButtonIndex());
    QVERIFY(m_harness->nothingShown());
    QCOMPARE(m_harness->stack()->depth(), 2);
}

void TestBusiRecommend::numberChecksInOrder_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("tag");

    QTest::newRow("empty") << ""
                           << "提示"
                           << "请输入客户手机号码！" << 0;
    QTest::newRow("ten digits") << "1391234567"
                                << "提示"
                                << "手机号码的长度应为11位！" << 0;
    QTest::newRow("twelve digits") << "139123456789"
                                   << "提示"
                                   << "手机号码的长度应为11位！" << 0;
    QTest::newRow("eleven, beginning with 2") << "23912345678"
                                              << "提示"
                                              << "错误的手机号码" << 3;
    // This number breaks both rules and gets the message about the length, which shows that the
    // length is checked before the first digit.
    QTest::newRow("ten, beginning with 2") << "2391234567"
                                           << "提示"
                                           << "手机号码的长度应为11位！" << 0;
}

void TestBusiRecommend::numberChecksInOrder()
{
    QFETCH(QString, number);
    // Without a stored login the sheet would come up first and the number would not be checked at
    // all.
    StoredCredentials::logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    m_screen->phoneTextField()->setText(number);
    m_screen->submitButtonPressed();

    QCOMPARE(m_harness->alerts().size(), 1);
    AlertView *alert = m_harness->topAlert();
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(alert->title(), "title");
    QTEST(alert->message(), "message");
    QTEST(alert->tag(), "tag");
    QCOMPARE(alert->buttonTitles(), QStringList { QStringLiteral("确定") });
    QVERIFY2(!m_screen->connection()->busy(), "a failed check sends nothing");
}

void TestBusiRecommend::wrongNumberAlertEmptiesTheField()
{
    StoredCredentials::logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    m_screen->phoneTextField()->setText(QStringLiteral("23912345678"));
    m_screen->submitButtonPressed();
    QCOMPARE(m_harness->topAlert()->tag(), int(BusiRecommendViewController::WrongNumberTag));
    // The field has given up the focus while the alert is up. It gets it back, emptied, when the
    // alert is closed, ready for a new number.
    QVERIFY(!m_screen->phoneTextField()->isFirstResponder());
    m_harness->topAlert()->tapButton(0);

    QCOMPARE(m_screen->phoneTextField()->text(), QString());
    QVERIFY(m_screen->phoneTextField()->isFirstResponder());
    QCOMPARE(m_harness->stack()->depth(), 2);
}

void TestBusiRecommend::acceptedRecommendationIsStoredAndClosesTheScreen()
{
    const QString phone = ServiceProcess::demoPhone();
    StoredCredentials::logIn(phone, ServiceProcess::demoPassword());
    // The service may already hold recommendations for this phone, so the test looks for one more
    // than before and not for a fixed count.
    const QStringList before = ServiceProcess::running()->recommendations(phone);
    m_screen->phoneTextField()->setText(QStringLiteral("13912345678"));
    m_screen->submitButtonPressed();

    // No events are processed between the press and this line, so the answer cannot have replaced
    // the progress alert yet.
    AlertView *progress = m_harness->topAlert();
    QVERIFY(progress);
    QCOMPARE(progress->title(), QStringLiteral("短信发送中，请稍等..."));
    QVERIFY(progress->showsActivityIndicator());
    // Without buttons the user cannot close the progress alert; it goes when the request ends.
    QCOMPARE(progress->numberOfButtons(), 0);
    QCOMPARE(m_screen->recommendInfoAlert(), progress);
    waitForAnswer();

    // A single alert means that the result has taken the place of the progress alert and does not
    // lie on top of it.
    QCOMPARE(m_harness->alerts().size(), 1);
    AlertView *result = m_harness->topAlert();
    QCOMPARE(result->title(), QStringLiteral("成功提示"));
    QCOMPARE(result->message(), QStringLiteral("短信成功发送，谢谢您的支持！"));
    QCOMPARE(result->tag(), int(BusiRecommendViewController::SuccessTag));
    QCOMPARE(result->buttonTitles(), QStringList { QStringLiteral("确定") });

    // What was sent, as the service stored it.
    const QStringList after = ServiceProcess::running()->recommendations(phone);
    QCOMPARE(after.size(), before.size() + 1);
    // The third tab-separated field is the text that was sent: the prefix OPIOS_, the customer's
    // number, '#' and the business code. If the line had fewer fields, value(2) would give an
    // empty string and the comparison would fail.
    QCOMPARE(after.last().split(u'\t').value(2), QStringLiteral("OPIOS_13912345678#LLB10"));

    result->tapButton(0);
    QCOMPARE(m_harness->stack()->depth(), 1);
    // The screen leaves the stack at once but may be deleted later by the event loop, so its end
    // is awaited.
    QTRY_VERIFY2(m_screen.isNull(), "the popped screen goes");
}

void TestBusiRecommend::refusedRecommendationKeepsTheNumber_data()
{
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("number");

    // Only the length and the first character are checked here; the service refuses the rest.
    QTest::newRow("letters in the number") << ServiceProcess::demoPhone() << "1391234567a";
    QTest::newRow("unknown agent") << unknownAgent << "13912345678";
}

void TestBusiRecommend::refusedRecommendationKeepsTheNumber()
{
    QFETCH(QString, agent);
    QFETCH(QString, number);
    StoredCredentials::logIn(agent, QStringLiteral("secret"));
    // The list is compared as a whole afterwards, so a refused request must neither add an entry
    // nor change one.
    const QStringList before = ServiceProcess::running()->recommendations(ServiceProcess::demoPhone());
    m_screen->phoneTextField()->setText(number);
    m_screen->submitButtonPressed();
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("短信发送中，请稍等..."));
    waitForAnswer();

    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("错误提示"));
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("短信发送失败，请稍后重试！"));
    QCOMPARE(m_harness->topAlert()->tag(), int(BusiRecommendViewController::FailureTag));
    QCOMPARE(ServiceProcess::running()->recommendations(ServiceProcess::demoPhone()), before);

    m_harness->topAlert()->tapButton(0);
    QCOMPARE(m_harness->stack()->topViewController(), m_screen.data());
    // The number stays in the field for another try, unlike after the wrong-number alert, which
    // empties it.
    QCOMPARE(m_screen->phoneTextField()->text(), number);
    QVERIFY(m_harness->nothingShown());
}

void TestBusiRecommend::networkFailureShowsTheToastAndKeepsTheNumber()
{
    StoredCredentials::logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    // The service is stopped before the press, so the request finds nobody to answer it.
    ServiceProcess::running()->stop();
    m_screen->phoneTextField()->setText(QStringLiteral("13912345678"));
    m_screen->submitButtonPressed();
    // The progress alert comes up here too, since the failure is reported only once the event loop
    // runs.
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("短信发送中，请稍等..."));
    waitForAnswer();

    QVERIFY2(m_harness->alerts().isEmpty(), "the progress alert is gone and no alert replaces it");
    // A lost connection is told in a toast, which needs no tap, while a refusal by the service
    // gets an alert with a button.
    QCOMPARE(m_harness->toastTexts(), QStringList { QStringLiteral("网络链接失败，请确认您的网络已打开") });
    QCOMPARE(m_screen->phoneTextField()->text(), QStringLiteral("13912345678"));
    QCOMPARE(m_harness->stack()->topViewController(), m_screen.data());
    // The screen must let go of the dismissed progress alert, or it would keep a pointer to an
    // alert that is no longer shown.
    QVERIFY(m_screen->recommendInfoAlert() == nullptr);
}

BRISA_SERVICE_TEST_MAIN(TestBusiRecommend)
#include "tst_busi_recommend.moc"
