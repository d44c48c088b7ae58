// Login and the agent's own data, sent and decoded by the client against the real service.
#include "endtoend_service/ServiceRoundTrip.h"
#include "support/ServiceProcess.h"

#include "AnswerDecoder.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace ServiceOperations;

namespace {

// A second agent, registered by the test, without a bank account. Its password carries what
// a careless envelope would break: markup, quotes, a backslash, spaces and Chinese text.
const QString otherPhone = QStringLiteral("13900001111");
const QString otherPassword = QStringLiteral("密码 \"<&>\\ 9");
// Must never be registered: the login and token tests count on the service not knowing it.
const QString unregisteredPhone = QStringLiteral("13700000000");

// addMonths moves to the last valid day where the target month is shorter, so 31 May minus three
// months is the end of February and not a day in March.
QString monthsAgo(int months)
{
    return QDate::currentDate().addMonths(-months).toString(QStringLiteral("yyyyMM"));
}

// Failures are derived from the other two numbers: a total of 5 with 4 successes gives
// failRecommend 1.
QJsonObject monthRecord(const QString &month, int total, int succeeded)
{
    return QJsonObject { { "months", month }, { "totalRecommend", total }, { "succRecommend", succeeded },
        { "failRecommend", total - succeeded } };
}

} // namespace

// Both agents log in once at the beginning, and the later tests reuse their tokens. The demo agent
// has a bank account and recommendations; the second agent covers the case without a bank account
// and supplies a token that is genuine but belongs to someone else.
class EndToEndAccountTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void login_data();
    void login();
    void detailsWithTheLoginToken();
    void agentWithoutBankAccountHasNoBankData();
    void badTokenGivesNoData_data();
    void badTokenGivesNoData();
    void recommendRecords_data();
    void recommendRecords();

private:
    // Filled in initTestCase, which runs before any data function, so badTokenGivesNoData_data can
    // already build its rows from both tokens.
    QString m_demoToken;
    QString m_otherToken;
};

// If a check fails here, Qt Test runs none of the other tests, so they can rely on both tokens
// being present.
void EndToEndAccountTest::initTestCase()
{
    ServiceProcess *service = ServiceProcess::running();
    QVERIFY(service);
    // The password is handed over separately from the arguments, as UTF-8 ended by a newline. A
    // null result means the registration failed, and the end of the service's log is then shown.
    const QByteArray registered = service->runSubcommand(
        { "agent-set", "--phone", otherPhone, "--name", "李四", "--pbkdf2-iterations", "1000" },
        otherPassword.toUtf8() + '\n');
    QVERIFY2(!registered.isNull(), service->log().right(1000).constData());

    m_demoToken = ServiceRoundTrip::loginToken(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    m_otherToken = ServiceRoundTrip::loginToken(otherPhone, otherPassword);
    QVERIFY(!m_demoToken.isEmpty());
    QVERIFY(!m_otherToken.isEmpty());
}

void EndToEndAccountTest::login_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");

    const QString demo = ServiceProcess::demoPhone();
    const QString password = ServiceProcess::demoPassword();
    QTest::newRow("right password") << demo << password << true;
    QTest::newRow("wrong password") << demo << password + u'x' << false;
    // This row needs a demo password with at least one lower-case letter; otherwise toUpper would
    // return the right password.
    QTest::newRow("password in other case") << demo << password.toUpper() << false;
    QTest::newRow("empty password") << demo << QString() << false;
    QTest::newRow("unregistered phone") << unregisteredPhone << password << false;
    QTest::newRow("markup, quotes and Chinese in the password") << otherPhone << otherPassword << true;
    // The password is a valid one, but for the other agent, so the service has to check it against
    // the phone given.
    QTest::newRow("another agent's password") << demo << otherPassword << false;
}

// A refused login is still a finished call: the refusal is part of the decoded answer, not a
// connection failure. The token must be empty exactly when the login is refused.
void EndToEndAccountTest::login()
{
    QFETCH(QString, phone);
    QFETCH(QString, password);
    QFETCH(bool, accepted);

    const RoundTripOutcome outcome = ServiceRoundTrip::run(ServiceOperations::login(phone, password));
    QVERIFY2(outcome.finished(), qPrintable(outcome.errorDescription));
    const LoginResult result = loginResult(outcome.decrypted());
    QCOMPARE(result.accepted, accepted);
    QCOMPARE(result.token.isEmpty(), !accepted);
}

// Compares the service's answers with the data it was seeded with. For the agent only the listed
// members are compared, so others may be added to the answer; the bank account is compared as a
// whole, so any extra or missing member fails.
void EndToEndAccountTest::detailsWithTheLoginToken()
{
    const QString phone = ServiceProcess::demoPhone();
    const QJsonObject demo = ServiceRoundTrip::demoData();
    const QJsonObject agent = demo.value("agent").toObject();

    const RoundTripOutcome user = ServiceRoundTrip::run(queryUserInfo(phone, m_demoToken));
    QVERIFY(user.finished());
    const std::optional<QJsonValue> userAnswer = AnswerDecoder::decodedJson(user.responseSOAPData);
    QVERIFY(hasMembers(userAnswer));
    const QJsonObject details = userAnswer->toObject();
    for (const char *key :
        { "opName", "opStatus", "opType", "cityName", "countyName", "channelName", "regTime" })
        QCOMPARE(details.value(QLatin1String(key)).toString(), agent.value(QLatin1String(key)).toString());

    const RoundTripOutcome bank = ServiceRoundTrip::run(queryBankInfo(phone, m_demoToken));
    QVERIFY(bank.finished());
    const std::optional<QJsonValue> bankAnswer = AnswerDecoder::decodedJson(bank.responseSOAPData);
    QVERIFY(hasMembers(bankAnswer));
    QCOMPARE(bankAnswer->toObject(), demo.value("bankAccount").toObject());
}

// The user query comes first to show that the token is accepted. The missing bank data can then be
// put down to the agent having none, and not to a rejected token.
void EndToEndAccountTest::agentWithoutBankAccountHasNoBankData()
{
    const RoundTripOutcome user = ServiceRoundTrip::run(queryUserInfo(otherPhone, m_otherToken));
    const std::optional<QJsonValue> userAnswer = AnswerDecoder::decodedJson(user.responseSOAPData);
    QVERIFY(hasMembers(userAnswer));
    QCOMPARE(userAnswer->toObject().value("opName").toString(), QStringLiteral("李四"));

    const RoundTripOutcome bank = ServiceRoundTrip::run(queryBankInfo(otherPhone, m_otherToken));
    QVERIFY(bank.finished());
    QVERIFY(!hasMembers(AnswerDecoder::decodedJson(bank.responseSOAPData)));
}

void EndToEndAccountTest::badTokenGivesNoData_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("token");

    const QString demo = ServiceProcess::demoPhone();
    QTest::newRow("no token") << demo << QString();
    QTest::newRow("made-up token") << demo << QStringLiteral("bm90LWEtdG9rZW4");
    // Replaces the first character with one that is certain to differ: a token starting with A
    // gets B, any other gets A. The change is made on a copy, so m_demoToken stays usable for
    // other tests.
    QTest::newRow("token with a character changed")
        << demo << QString(m_demoToken).replace(0, 1, QChar(m_demoToken.startsWith(u'A') ? u'B' : u'A'));
    // Here phone and token are both real but do not belong together; accepting the pair would show
    // one agent's data to another.
    QTest::newRow("another agent's token") << demo << m_otherToken;
    QTest::newRow("unregistered phone with a real token") << unregisteredPhone << m_demoToken;
}

// Puts the same phone and token through all three queries. Each call must finish normally and
// carry no data, so a rejected token looks to the client like an empty answer and not like a
// network failure.
void EndToEndAccountTest::badTokenGivesNoData()
{
    QFETCH(QString, phone);
    QFETCH(QString, token);

    for (const ServiceCall &call : { queryUserInfo(phone, token), queryBankInfo(phone, token) }) {
        const RoundTripOutcome outcome = ServiceRoundTrip::run(call);
        QVERIFY2(outcome.finished(), qPrintable(call.method));
        QVERIFY2(!hasMembers(AnswerDecoder::decodedJson(outcome.responseSOAPData)), qPrintable(call.method));
    }
    // Records are judged by their decrypted text, because their empty answer is recognised by
    // recordsAreEmpty and not by missing members.
    const RoundTripOutcome records
        = ServiceRoundTrip::run(queryRecommendRecords(phone, monthsAgo(3), monthsAgo(1), token));
    QVERIFY(records.finished());
    QVERIFY(recordsAreEmpty(records.decrypted()));
}

// The expected arrays are built from months relative to today, oldest first.
void EndToEndAccountTest::recommendRecords_data()
{
    QTest::addColumn<QString>("startMonth");
    QTest::addColumn<QString>("endMonth");
    QTest::addColumn<QJsonArray>("months"); // empty: the 2-character answer

    // The demo data's recommendations, and which of them name an orderable business.
    const QJsonObject threeAgo = monthRecord(monthsAgo(3), 3, 2);
    const QJsonObject twoAgo = monthRecord(monthsAgo(2), 2, 2);
    const QJsonObject lastMonth = monthRecord(monthsAgo(1), 5, 4);
    // Before those, thirteen to four months ago: (total, successful).
    const QList<QPair<int, int>> earlier { { 4, 3 }, { 6, 5 }, { 3, 0 }, { 8, 6 }, { 5, 5 }, { 9, 6 },
        { 7, 4 }, { 12, 10 }, { 6, 3 }, { 10, 8 } };
    QJsonArray firstToTwoAgo;
    // With i = 0 this is thirteen months ago with (4, 3); with i = 9 it is four months ago with
    // (10, 8). The two months appended afterwards close the gap, giving twelve entries in a row.
    for (qsizetype i = 0; i < earlier.size(); ++i)
        firstToTwoAgo.append(monthRecord(monthsAgo(13 - int(i)), earlier.at(i).first, earlier.at(i).second));
    firstToTwoAgo.append(threeAgo);
    firstToTwoAgo.append(twoAgo);
    QTest::newRow("the demo months") << monthsAgo(3) << monthsAgo(1)
                                     << QJsonArray { threeAgo, twoAgo, lastMonth };
    QTest::newRow("one month") << monthsAgo(2) << monthsAgo(2) << QJsonArray { twoAgo };
    // The range begins one month before the oldest record. The expected array has no entry for
    // that month, so a month without recommendations must be left out and not sent with zeros.
    QTest::newRow("range reaching before the records") << monthsAgo(14) << monthsAgo(2) << firstToTwoAgo;
    QTest::newRow("range without records")
        << QStringLiteral("200001") << QStringLiteral("200012") << QJsonArray {};
}

// QJsonArray compares element by element, so besides the numbers this also checks that the months
// come in ascending order and that none outside the range is included.
void EndToEndAccountTest::recommendRecords()
{
    QFETCH(QString, startMonth);
    QFETCH(QString, endMonth);
    QFETCH(QJsonArray, months);

    const RoundTripOutcome outcome = ServiceRoundTrip::run(
        queryRecommendRecords(ServiceProcess::demoPhone(), startMonth, endMonth, m_demoToken));
    QVERIFY(outcome.finished());
    const std::optional<QString> decrypted = outcome.decrypted();
    // Checked for every row, in both directions: the text must count as empty when no months are
    // expected, and must not when some are.
    QCOMPARE(recordsAreEmpty(decrypted), months.isEmpty());
    if (months.isEmpty()) {
        QCOMPARE(decrypted, QStringLiteral("[]"));
        return;
    }
    // Yields no value when the text is not an array, so it is checked before it is dereferenced.
    const std::optional<QJsonArray> records = arrayOf(decrypted);
    QVERIFY(records);
    QCOMPARE(*records, months);
}

BRISA_SERVICE_TEST_MAIN(EndToEndAccountTest)

#include "tst_endtoend_account.moc"
