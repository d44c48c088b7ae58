// The personal information, bank account and records screens against the real development
// service with the real credential store: the demo agent's data, an agent the service knows
// little about, a token it refuses, and a recommendation that shows up in this month's record.
#include "AnswerDecoder.h"
#include "BRISAUtil.h"
#include "ClientSettings.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"
#include "UserBankController.h"
#include "UserInfoController.h"
#include "UserQueryController.h"
#include "support/ScreenHarness.h"
#include "support/ServiceProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Upper bound for a single answer, shared by call() and waitForAnswer(). Both stop waiting as soon
// as the answer is in, so only a failing run spends all of it.
constexpr int answerTimeoutMs = 10000;
// Agents this test registers; the demo agent's data stays as seeded.
const QString sparseAgent = QStringLiteral("13900000001");
// Needs a number of its own: the last test first expects this agent's record to be empty and then
// adds a recommendation to it.
const QString freshAgent = QStringLiteral("13900000002");
const QString agentPassword = QStringLiteral("agent-pass-1");

// Returns one top-level object of the demo data's JSON file. An unreadable file or an absent part
// gives an empty object, whose values all read as empty text, so the tests also compare one field
// with a literal.
QJsonObject demoData(const char *part)
{
    QFile file(QStringLiteral(BRISA_DEMO_DATA));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String(part)).toObject();
}

// One call through the client's own connection, its decrypted answer.
std::optional<QString> call(const ServiceCall &serviceCall)
{
    // The spy is attached before start(), so an answer cannot slip by unrecorded. A call that does
    // not start skips the wait, and both that and a timeout give nullopt.
    SoapConnection connection;
    QSignalSpy finished(&connection, &SoapConnection::finished);
    if (!connection.start(serviceCall) || !finished.wait(answerTimeoutMs))
        return std::nullopt;
    // The first argument of the first finished signal holds the raw answer bytes, still to be
    // decrypted.
    return AnswerDecoder::decryptedReturn(finished.at(0).at(0).toByteArray());
}

// Logs the agent in as the login screen does and stores what it stores.
bool logIn(const QString &phone, const QString &password)
{
    // The optional goes on unopened, so a call that got no answer is judged by loginResult() and
    // not here.
    const ServiceOperations::LoginResult result
        = ServiceOperations::loginResult(call(ServiceOperations::login(phone, password)));
    if (!result.accepted)
        return false;
    // Reached only for an accepted login; a refused one leaves the store as it was.
    StoredCredentials::logIn(phone, password, result.token);
    return true;
}

} // namespace

class TestAccountService : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheDemoAgentsDetails();
    void showsTheDemoAgentsBankAccount();
    void agentWithoutDetailsOrBankAccount();
    void refusedTokenReadsAsNoData();
    void showsTheRecordsOfARange_data();
    void showsTheRecordsOfARange();
    void recommendationShowsUpInThisMonthsRecord();

private:
    template<typename Screen> Screen *open()
    {
        auto *screen = new Screen;
        m_screen = screen;
        m_harness->push(screen);
        return screen;
    }
    void waitForAnswer(SoapConnection *connection);
    // The records answer is decoded off the UI thread, under the screen's progress alert.
    void waitForRecords(UserQueryController *screen);

    std::unique_ptr<ScreenHarness> m_harness;
    QPointer<ViewController> m_screen;
};

void TestAccountService::initTestCase()
{
    ServiceProcess *service = ServiceProcess::running();
    QVERIFY(service);
    // Registered with a phone and password only. The missing name and details are what
    // agentWithoutDetailsOrBankAccount() relies on. A null result means that the subcommand
    // failed.
    QVERIFY(!service->runSubcommand({ "agent-set", "--phone", sparseAgent }, agentPassword.toUtf8() + '\n')
                 .isNull());
    QVERIFY(!service
                 ->runSubcommand(
                     { "agent-set", "--phone", freshAgent, "--name", "李四" }, agentPassword.toUtf8() + '\n')
                 .isNull());
}

void TestAccountService::init()
{
    StoredCredentials::clear();
    m_harness = std::make_unique<ScreenHarness>();
}

void TestAccountService::cleanup()
{
    // The harness goes first, the reverse of init(), so the store is emptied only after the
    // harness is gone.
    m_harness.reset();
    StoredCredentials::clear();
}

// Call it only after the request has been started, since an idle connection passes at once. On a
// timeout the macro returns from this helper alone: the failure is recorded, but the calling test
// runs on to its own checks.
void TestAccountService::waitForAnswer(SoapConnection *connection)
{
    QTRY_VERIFY_WITH_TIMEOUT(!connection->busy(), answerTimeoutMs);
}

void TestAccountService::waitForRecords(UserQueryController *screen)
{
    QTRY_VERIFY_WITH_TIMEOUT(!screen->busy(), answerTimeoutMs);
}

void TestAccountService::showsTheDemoAgentsDetails()
{
    QVERIFY(logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword()));
    auto *screen = open<UserInfoController>();
    waitForAnswer(screen->connection());

    const QJsonObject agent = demoData("agent");
    // The screen lists the phone first and then the values in the order of resultKeys(), so key 0
    // is found at index 1.
    QStringList expected { ServiceProcess::demoPhone() };
    for (const QString &key : UserInfoController::resultKeys())
        expected << agent.value(key).toString();
    QVERIFY(m_harness->nothingShown());
    QCOMPARE(screen->valueArray(), expected);
    // Guards against both sides being equally wrong, for example when the expected texts were all
    // read as empty.
    QCOMPARE(screen->valueArray().at(1), QStringLiteral("王晓明"));
}

void TestAccountService::showsTheDemoAgentsBankAccount()
{
    QVERIFY(logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword()));
    auto *screen = open<UserBankController>();
    waitForAnswer(screen->connection());

    const QJsonObject account = demoData("bankAccount");
    QStringList expected;
    // toString() turns a JSON number into empty text, so the 19-digit account number has to be
    // stored as a string in the demo data.
    for (const QString &key : UserBankController::resultKeys())
        expected << account.value(key).toString();
    QVERIFY(m_harness->nothingShown());
    QCOMPARE(screen->valueArray(), expected);
    QCOMPARE(screen->valueArray().at(2), QStringLiteral("6227001234567890123"));
}

void TestAccountService::agentWithoutDetailsOrBankAccount()
{
    // The service answers null for every detail it does not hold; it keeps the registration time.
    QVERIFY(logIn(sparseAgent, agentPassword));
    auto *info = open<UserInfoController>();
    waitForAnswer(info->connection());
    QVERIFY(m_harness->nothingShown());
    // Seven of the eight values: the phone at index 0, then six empty ones at 1 to 6. Index 7 is
    // the registration time, checked next.
    QCOMPARE(info->valueArray().mid(0, 7), QStringList { sparseAgent } + QStringList(6, QString()));
    QVERIFY(!info->valueArray().at(7).isEmpty());
    // Popped without animation, so the bank screen is opened from the same stack position as this
    // one was.
    m_harness->stack()->popViewControllerAnimated(false);

    auto *bank = open<UserBankController>();
    waitForAnswer(bank->connection());
    // Unlike the information screen, which stays silent for this agent, the bank screen raises an
    // alert when there is no account.
    QCOMPARE(m_harness->topAlertMessage(), UserBankController::noAccountMessage());
    QVERIFY(UserBankController::noAccountMessage().contains(ClientSettings::bankRegistrationNumber()));
    QCOMPARE(bank->valueArray(), QStringList(4, QString()));
}

void TestAccountService::refusedTokenReadsAsNoData()
{
    // Bypasses logIn() to pair the right phone and password with a token that the service did not
    // issue.
    StoredCredentials::logIn(
        ServiceProcess::demoPhone(), ServiceProcess::demoPassword(), QStringLiteral("stale"));
    auto *screen = open<UserInfoController>();
    waitForAnswer(screen->connection());
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("对不起，没有你的详细信息！"));
    // Even the phone at index 0 stays empty here, whereas the agent without details still sees it.
    QCOMPARE(screen->valueArray(), QStringList(8, QString()));
}

void TestAccountService::showsTheRecordsOfARange_data()
{
    // All months are counted from today. addMonths() moves a day that does not exist to the
    // month's last one, so 31 March less one month is still in February.
    const QDate month = QDate::currentDate();
    const auto monthText = [&](int monthsAgo) { return month.addMonths(-monthsAgo).toString(u"yyyyMM"); };
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("months");
    // Runs parallel to the months column: totals[i] belongs to months[i].
    QTest::addColumn<QList<int>>("totals");

    // The demo data holds recommendations in each of the three previous months.
    QTest::newRow("the preset range") << BRISAUtil::lastMonth() << BRISAUtil::thisMonth()
                                      << QStringList { monthText(1) } << QList<int> { 5 };
    // The service lists the oldest month first. A month without records gets no row, which is why
    // the preset range above spans two months but expects one.
    QTest::newRow("the last three months")
        << monthText(3) << monthText(1) << QStringList { monthText(3), monthText(2), monthText(1) }
        << QList<int> { 3, 2, 5 };
    QTest::newRow("a range with none") << "201001"
                                       << "201012" << QStringList() << QList<int>();
}

void TestAccountService::showsTheRecordsOfARange()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, months);
    QFETCH(QList<int>, totals);
    QVERIFY(logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword()));
    auto *screen = open<UserQueryController>();
    screen->setStartDateText(start);
    screen->setEndDateText(end);
    screen->navigationItem()->rightBarButtonItem()->trigger();
    waitForRecords(screen);

    if (months.isEmpty()) {
        QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("查询时间段内没有您的推荐数据！"));
        QVERIFY(!screen->resultsTable());
        return;
    }
    QVERIFY(m_harness->nothingShown());
    QCOMPARE(screen->resultData(), months);
    static const QRegularExpression summary(
        QStringLiteral("^总推荐(\\d+)笔,成功推荐(\\d+)笔,失败推荐(\\d+)笔$"));
    for (qsizetype row = 0; row < months.size(); ++row) {
        const QRegularExpressionMatch match = summary.match(screen->resultDataParm().at(row));
        QVERIFY2(match.hasMatch(), qPrintable(screen->resultDataParm().at(row)));
        QCOMPARE(match.captured(1).toInt(), totals.at(row));
        QCOMPARE(match.captured(2).toInt() + match.captured(3).toInt(), totals.at(row));
    }
}

void TestAccountService::recommendationShowsUpInThisMonthsRecord()
{
    QVERIFY(logIn(freshAgent, agentPassword));
    auto *screen = open<UserQueryController>();
    screen->setStartDateText(BRISAUtil::thisMonth());
    screen->searchButtonPressed();
    waitForRecords(screen);
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("查询时间段内没有您的推荐数据！"));
    m_harness->dismissAll();

    // The recommendation screens send exactly this.
    const ServiceCall recommendation = ServiceOperations::mockUpSMS(freshAgent,
        ServiceOperations::businessSmsContent(QStringLiteral("13912345699"), QStringLiteral("LLB10")));
    QVERIFY(ServiceOperations::isPlainSuccess(call(recommendation)));

    screen->searchButtonPressed();
    waitForRecords(screen);
    QVERIFY(m_harness->nothingShown());
    QCOMPARE(screen->resultData(), QStringList { BRISAUtil::thisMonth() });
    QCOMPARE(screen->resultDataParm(), QStringList { "总推荐1笔,成功推荐1笔,失败推荐0笔" });
}

// initTestCase() expects a running service, which a plain Qt test main would not provide.
BRISA_SERVICE_TEST_MAIN(TestAccountService)
#include "tst_account_service.moc"
