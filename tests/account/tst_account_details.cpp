// The personal and the bank information screens against answers made to order on a loopback
// server: the values they show for each shape of answer, their empty-answer and network
// messages, their orders of work while loading, and the progress alert in every ending.
#include "ServiceOperations.h"
#include "SoapConnection.h"
#include "UserBankController.h"
#include "UserInfoController.h"
#include "support/CannedService.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

#include <QPointer>

namespace {

// The upper bound for one call. The wait ends as soon as the connection is idle, so a passing test
// does not spend it.
constexpr int answerTimeoutMs = 8000;
// Expected back in two places: as opPhone in the request and as the first row of the personal
// details.
const QString storedPhone = QStringLiteral("13800138000");
const QString storedToken = QStringLiteral("token-of-the-test");

// Any kind other than "info" gives the bank screen.
AccountDetailsController *makeScreen(const QString &kind)
{
    if (kind == u"info")
        return new UserInfoController;
    return new UserBankController;
}

// What a screen holds before an answer or without a usable one: one empty string for each row, so
// a comparison checks the number of rows too.
QStringList emptyValues(int count)
{
    return QStringList(count, QString());
}

} // namespace

// Pushing a screen starts its request, so each test tells the canned service how to behave before
// the push. The _data functions supply the rows; open(), waitForAnswer() and checkRequest() hold
// the steps the tests share.
class TestAccountDetails : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void infoShowsTheAnswer_data();
    void infoShowsTheAnswer();
    void bankShowsTheAnswer_data();
    void bankShowsTheAnswer();
    void showsLabelsWithEmptyValuesBeforeTheAnswer_data();
    void showsLabelsWithEmptyValuesBeforeTheAnswer();
    void loadsInItsOwnOrder_data();
    void loadsInItsOwnOrder();
    void networkFailureLeavesTheRowsEmpty_data();
    void networkFailureLeavesTheRowsEmpty();
    void callThatCannotStartLeavesNoProgressAlert_data();
    void callThatCannotStartLeavesNoProgressAlert();
    void logsParametersWithoutTheToken();

private:
    AccountDetailsController *open(const QString &kind);
    void waitForAnswer();
    void checkRequest(const QString &operation);

    std::unique_ptr<ScreenHarness> m_harness;
    QPointer<AccountDetailsController> m_screen;
};

// The login has to come before any screen is opened, because the request carries the stored phone
// and token that checkRequest() compares.
void TestAccountDetails::init()
{
    StoredCredentials::clear();
    StoredCredentials::logIn(storedPhone, QStringLiteral("secret"), storedToken);
    m_harness = std::make_unique<ScreenHarness>();
}

// The harness goes first, so that it is no longer alive when the credentials disappear.
void TestAccountDetails::cleanup()
{
    m_harness.reset();
    StoredCredentials::clear();
}

// Remembers the screen before pushing it, so that waitForAnswer() can reach its connection. Tests
// that need a step between creation and push do both by hand and set m_screen themselves.
AccountDetailsController *TestAccountDetails::open(const QString &kind)
{
    m_screen = makeScreen(kind);
    return m_harness->push(m_screen.data());
}

// Runs the event loop until the call is over. On a timeout the test is marked as failed, but only
// this helper returns; the caller's next lines still run.
void TestAccountDetails::waitForAnswer()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->connection()->busy(), answerTimeoutMs);
}

void TestAccountDetails::checkRequest(const QString &operation)
{
    CannedService *service = CannedService::running();
    QCOMPARE(service->lastOperation(), operation);
    const QMap<QString, QString> parameters = service->lastParameters();
    // QMap returns its keys sorted, so this exact list also fails on any additional parameter.
    QCOMPARE(parameters.keys(), (QStringList { "opPhone", "token" }));
    QCOMPARE(parameters.value("opPhone"), storedPhone);
    QCOMPARE(parameters.value("token"), storedToken);
}

void TestAccountDetails::infoShowsTheAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("values"); // rows 1 to 7; empty: the no-details message

    QTest::newRow("all texts") << R"({"opName":"王晓明","opStatus":"正常","opType":"社会渠道代理商",)"
                                  R"("cityName":"杭州","countyName":"西湖区","channelName":"文三路营业厅",)"
                                  R"("regTime":"2012-03-15 09:30:00"})"
                               << QStringList { "王晓明", "正常", "社会渠道代理商", "杭州", "西湖区",
                                      "文三路营业厅", "2012-03-15 09:30:00" };
    // A JSON null and an absent member look the same on screen: opName is null and opType is
    // missing, and both rows are empty.
    QTest::newRow("a null name") << R"({"opName":null,"opStatus":"正常","regTime":null})"
                                 << QStringList { "", "正常", "", "", "", "", "" };
    // Texts that merely contain the letters stay as they are.
    QTest::newRow("texts with null in them")
        << R"({"opName":"nullify","opStatus":"null","opType":"Annulla","cityName":"\"null\""})"
        << QStringList { "nullify", "null", "Annulla", "\"null\"", "", "", "" };
    // Numbers appear with the digits they were written with. The 14-digit time must not come out
    // in exponent form, nor 1 as 1.0.
    QTest::newRow("numbers") << R"({"opName":"王","opStatus":1,"opType":2.5,"regTime":20120315093000})"
                             << QStringList { "王", "1", "2.5", "", "", "", "20120315093000" };
    QTest::newRow("missing members") << R"({"opName":"王晓明"})"
                                     << QStringList { "王晓明", "", "", "", "", "", "" };
    // A boolean, an object or an array empties its own row only; countyName next to them is still
    // shown.
    QTest::newRow("values that are no text")
        << R"({"opName":true,"opType":{"a":1},"cityName":[1,2],"countyName":"西湖区"})"
        << QStringList { "", "", "", "", "西湖区", "", "" };
    QTest::newRow("another phone in the answer") << R"({"opPhone":"13999999999","opName":"王晓明"})"
                                                 << QStringList { "王晓明", "", "", "", "", "", "" };
    // From here on the answers hold no details at all. An object without members is treated like a
    // list or like text that does not parse.
    QTest::newRow("empty object") << "{}" << QStringList();
    QTest::newRow("a list") << R"([{"opName":"王晓明"}])" << QStringList();
    QTest::newRow("no JSON") << "服务暂停" << QStringList();
    QTest::newRow("bare null") << "null" << QStringList();
    QTest::newRow("empty text") << "" << QStringList();
}

void TestAccountDetails::infoShowsTheAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, values);
    CannedService::running()->answer(answer);
    auto *screen = qobject_cast<UserInfoController *>(open("info"));
    waitForAnswer();
    checkRequest("queryUserInfo");

    QCOMPARE(screen->nameArray(), UserInfoController::labels());
    QCOMPARE(screen->mTableView()->count(), 8);
    // The alert may be gone or merely hidden; either counts as dismissed.
    QVERIFY2(!screen->userInfoAlert() || !screen->userInfoAlert()->isVisible(), "progress alert dismissed");
    if (values.isEmpty()) {
        // Exactly one alert: the progress alert must have left the list, not just be covered by
        // the message.
        QCOMPARE(m_harness->alerts().size(), 1);
        QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
        QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("对不起，没有你的详细信息！"));
        QCOMPARE(m_harness->topAlert()->buttonTitles(), QStringList { "确定" });
        QCOMPARE(screen->valueArray(), emptyValues(8));
        return;
    }
    QVERIFY(m_harness->nothingShown());
    // The phone number is the one stored on the phone, whatever the answer says.
    QCOMPARE(screen->valueArray(), QStringList { storedPhone } + values);
    // Compares the table with the arrays behind it, so a table that was filled before the answer
    // and not refreshed would fail here.
    for (int row = 0; row < 8; ++row) {
        QCOMPARE(screen->mTableView()->rowAt(row).text, screen->nameArray().at(row));
        QCOMPARE(screen->mTableView()->rowAt(row).detailText, screen->valueArray().at(row));
    }
}

void TestAccountDetails::bankShowsTheAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("values"); // empty: the registration message

    QTest::newRow("all texts") << R"({"userName":"王晓明","bankName":"中国建设银行杭州文三路支行",)"
                                  R"("bankAccount":"6227001234567890123","regTime":"2012-03-20 14:05:00"})"
                               << QStringList { "王晓明", "中国建设银行杭州文三路支行", "6227001234567890123",
                                      "2012-03-20 14:05:00" };
    // These 19 digits lie beyond 2^53, up to which a double holds every whole number exactly.
    // Reading the account as a double would change its last digits.
    QTest::newRow("the account as a number") << R"({"userName":"王晓明","bankAccount":6227001234567890123})"
                                             << QStringList { "王晓明", "", "6227001234567890123", "" };
    QTest::newRow("nulls") << R"({"userName":null,"bankName":"建行","bankAccount":null,"regTime":null})"
                           << QStringList { "", "建行", "", "" };
    // Only the JSON literal null becomes empty; a string spelling the same word is a value like
    // any other.
    QTest::newRow("the text null") << R"({"userName":"null","bankName":"nullbank"})"
                                   << QStringList { "null", "nullbank", "", "" };
    QTest::newRow("empty object") << "{}" << QStringList();
    QTest::newRow("no JSON") << "garbage" << QStringList();
    QTest::newRow("a list") << "[1]" << QStringList();
}

void TestAccountDetails::bankShowsTheAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, values);
    CannedService::running()->answer(answer);
    auto *screen = qobject_cast<UserBankController *>(open("bank"));
    waitForAnswer();
    checkRequest("queryBankInfo");

    QCOMPARE(screen->nameArray(), (QStringList { "开户姓名", "开户银行", "银行卡号", "登记时间" }));
    QVERIFY2(!screen->bankInfoAlert() || !screen->bankInfoAlert()->isVisible(), "progress alert dismissed");
    if (values.isEmpty()) {
        QCOMPARE(m_harness->alerts().size(), 1);
        QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
        // The number in the message is read from the settings, so the expected text follows a
        // change there.
        QCOMPARE(m_harness->topAlertMessage(),
            QStringLiteral("没有获取到您的银行账户信息。\n请发送'开户人姓名＃银行卡号'到")
                + ClientSettings::bankRegistrationNumber() + QStringLiteral("进行登记！"));
        QCOMPARE(m_harness->topAlert()->buttonTitles(), QStringList { "确定" });
        QCOMPARE(screen->valueArray(), emptyValues(4));
        return;
    }
    QVERIFY(m_harness->nothingShown());
    QCOMPARE(screen->valueArray(), values);
    // Row 2 is the account number, where a lossy conversion would show.
    QCOMPARE(screen->mTableView()->rowAt(2).detailText, values.at(2));
}

// Also supplies the rows of the two failure tests below, which read the same kind and rows
// columns.
void TestAccountDetails::showsLabelsWithEmptyValuesBeforeTheAnswer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rows");
    QTest::newRow("info") << "info" << 8;
    QTest::newRow("bank") << "bank" << 4;
}

void TestAccountDetails::showsLabelsWithEmptyValuesBeforeTheAnswer()
{
    QFETCH(QString, kind);
    QFETCH(int, rows);
    // The service holds its answer back, so the loading state can be examined without a race.
    CannedService::running()->stall();
    AccountDetailsController *screen = open(kind);
    QVERIFY(screen->connection()->busy());
    QCOMPARE(screen->tableViewNumberOfRowsInSection(0), rows);
    QCOMPARE(screen->mTableView()->count(), rows);
    QCOMPARE(screen->valueArray(), emptyValues(rows));
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("数据请求中，请稍后..."));
    QVERIFY(m_harness->topAlert()->showsActivityIndicator());
    // Without buttons the user cannot close the progress alert; the screen has to do it in every
    // ending.
    QVERIFY(m_harness->topAlert()->buttonTitles().isEmpty());
}

void TestAccountDetails::loadsInItsOwnOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("labelsWhenTheProgressAlertShows");
    QTest::addColumn<bool>("tableWhenTheProgressAlertShows");
    // The personal details ask first and build the table after; the bank screen the other way.
    QTest::newRow("info: request first") << "info" << 0 << false;
    QTest::newRow("bank: table first") << "bank" << 4 << true;
}

void TestAccountDetails::loadsInItsOwnOrder()
{
    QFETCH(QString, kind);
    CannedService::running()->stall();
    // Not opened through open(), because the handler below must be connected before the push.
    AccountDetailsController *screen = makeScreen(kind);
    m_screen = screen;
    // -1 stands for "not seen yet". Zero would not do, since it is the expected result for the
    // personal details.
    int labels = -1;
    bool table = false;
    // The service may have counted requests of earlier tests, so only the difference is compared.
    const int requestsBefore = CannedService::running()->requestCount();
    bool requestStarted = false;
    // Looks at the screen from inside the change signal, at the very moment the progress alert
    // joins the list. After the push returns, both screens would have their labels and the order
    // could no longer be told. The screen is the context object, so the connection ends with it.
    connect(m_harness->overlays().alerts(), &ObjectListModel::countChanged, screen, [&] {
        // Only the first change counts; a later one must not overwrite what was seen.
        if (labels >= 0)
            return;
        labels = int(screen->nameArray().size());
        table = screen->mTableView() != nullptr;
        requestStarted = screen->connection()->busy();
    });
    m_harness->push(screen);
    QTEST(labels, "labelsWhenTheProgressAlertShows");
    QTEST(table, "tableWhenTheProgressAlertShows");
    QVERIFY2(requestStarted, "the progress alert follows the start of the request");
    // The request can reach the server later than the alert appears, hence the wait. One more than
    // before also shows that the screen asked once.
    QTRY_COMPARE_WITH_TIMEOUT(CannedService::running()->requestCount(), requestsBefore + 1, answerTimeoutMs);
}

void TestAccountDetails::networkFailureLeavesTheRowsEmpty_data()
{
    showsLabelsWithEmptyValuesBeforeTheAnswer_data();
}

void TestAccountDetails::networkFailureLeavesTheRowsEmpty()
{
    QFETCH(QString, kind);
    QFETCH(int, rows);
    CannedService::running()->resetConnections();
    AccountDetailsController *screen = open(kind);
    waitForAnswer();
    // A single alert means that the failure message replaced the progress alert.
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("数据请求失败，\n请检查您的手机网络！"));
    QCOMPARE(screen->valueArray(), emptyValues(rows));
}

void TestAccountDetails::callThatCannotStartLeavesNoProgressAlert_data()
{
    showsLabelsWithEmptyValuesBeforeTheAnswer_data();
}

// Occupies the screen's connection before the push, so the call the screen makes while loading is
// turned down. A progress alert shown regardless would stay, as no answer would come to close it.
void TestAccountDetails::callThatCannotStartLeavesNoProgressAlert()
{
    QFETCH(QString, kind);
    QFETCH(int, rows);
    CannedService::running()->stall();
    AccountDetailsController *screen = makeScreen(kind);
    m_screen = screen;
    // A call already in flight keeps the screen's own from starting.
    QVERIFY(screen->connection()->start(ServiceOperations::queryUserInfo(storedPhone, storedToken)));
    // Capturing starts after the first call is under way, so the line found below belongs to the
    // screen's own attempt.
    LogCapture log;
    m_harness->push(screen);
    QVERIFY(log.of("brisa.connection").contains("theConnection is NULL"));
    QVERIFY2(m_harness->alerts().isEmpty(), "no progress alert is left blocking the screen");
    QCOMPARE(screen->valueArray(), emptyValues(rows));
}

void TestAccountDetails::logsParametersWithoutTheToken()
{
    CannedService::running()->answer(R"({"opName":"王晓明"})");
    {
        // The block limits this capture to the personal details; the bank screen gets a fresh one.
        LogCapture log;
        open("info");
        waitForAnswer();
        // The whole list is compared: exactly two lines, the first with the phone number but no
        // token member.
        QCOMPARE(log.of("brisa.account"),
            (QList<QString> {
                R"(paramDic=={"opPhone":"13800138000"})", R"(returnDic=={"opName":"王晓明"})" }));
        // Searches every captured line, not just those of the account category.
        QVERIFY(!log.anyContains(storedToken));
    }
    // Takes the first screen off without animation, so it is not left underneath when the bank
    // screen opens.
    m_harness->stack()->popViewControllerAnimated(false);
    LogCapture log;
    open("bank");
    waitForAnswer();
    QVERIFY2(log.of("brisa.account").isEmpty(), "the bank screen logs no parameters");
    QVERIFY(!log.anyContains(storedToken));
}

ACCOUNT_CANNED_TEST_MAIN(TestAccountDetails)
#include "tst_account_details.moc"
