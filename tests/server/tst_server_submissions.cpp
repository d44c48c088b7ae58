// What agents send: recommendations (mockUpSMS), their monthly statistics, and feedback.
#include "ServiceUnderTest.h"

#include "ClientSettings.h"
#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <thread>
#include <vector>

using namespace ServiceOperations;

namespace {

const QString agent = ServiceUnderTest::demoPhone();
// Well formed, so texts with it are accepted and recorded, but they count as failed.
const QString unknownCode = QStringLiteral("NOSUCHBUSINESS0");

// The first entry of the shipped catalogue with the given isLeaf and a non-empty code.
QString catalogueCode(int isLeaf)
{
    // A file that cannot be opened reads as empty and ends in an empty code, as does a catalogue
    // without a match. initTestCase() checks for that with isLeaf 1.
    QFile file(QStringLiteral(BRISA_SERVICE_CATALOGUE));
    file.open(QIODevice::ReadOnly);
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value("busiInfo").toArray();
    for (const QJsonValue entry : entries) {
        const QJsonObject object = entry.toObject();
        // toInt() gives 0 for a missing or non-numeric isLeaf, so such an entry passes for isLeaf
        // 0.
        if (object.value("isLeaf").toInt() == isLeaf && !object.value("busiCode").toString().isEmpty())
            return object.value("busiCode").toString();
    }
    return {};
}

// Built by hand because mockUpSMS() takes no port, and the port is one of the things under test.
ServiceCall smsWithPort(const QString &phone, const QString &port, const QString &content)
{
    return ServiceCall { "mockUpSMS",
        { { "opPhone", phone }, { "smsPort", port }, { "smsContent", content } } };
}

// The demo agent's thirteen months of records, and this month's from the other tests.
constexpr int everyMonth = 13 + 1;

// Stays at zero when the month has no records, so differences can be taken without a special case.
struct MonthCounts
{
    qint64 total = 0;
    qint64 succeeded = 0;
    qint64 failed = 0;
};

} // namespace

class ServerSubmissionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mockUpSMSCodes_data();
    void mockUpSMSCodes();
    void recommendationsCountInThisMonth();
    void concurrentRecommendationsAreAllKept();
    void recordRanges_data();
    void recordRanges();
    void suggestions_data();
    void suggestions();

private:
    // Needs the token that initTestCase() obtains by logging in.
    MonthCounts thisMonth();

    ServiceUnderTest m_service;
    QString m_token;
    QString m_business;
};

void ServerSubmissionsTest::initTestCase()
{
    QVERIFY2(m_service.isReady(), m_service.log().constData());
    m_token = m_service.login(agent, ServiceUnderTest::demoPassword());
    QVERIFY(!m_token.isEmpty());
    // Entries with isLeaf 1 are the ones whose recommendation is expected to succeed.
    m_business = catalogueCode(1);
    QVERIFY(!m_business.isEmpty());
}

// Asks the service for a range that starts and ends in the current month, so the first row is the
// month itself. No answer and an empty one both give zeros.
MonthCounts ServerSubmissionsTest::thisMonth()
{
    const QString month = QDate::currentDate().toString(u"yyyyMM");
    const auto months = arrayOf(m_service.call(queryRecommendRecords(agent, month, month, m_token)));
    if (!months || months->isEmpty())
        return {};
    const QJsonObject row = months->first().toObject();
    return { row.value("totalRecommend").toInteger(), row.value("succRecommend").toInteger(),
        row.value("failRecommend").toInteger() };
}

// The codes are 0 for an accepted text, 1 for an unknown agent, 2 for a malformed text and 3 for a
// wrong port. Apart from the fault under test, a row's values are valid, so the order of the
// service's checks does not matter.
void ServerSubmissionsTest::mockUpSMSCodes_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("code");
    const QString port = ClientSettings::smsServiceNumber();
    const QString customer = QStringLiteral("13912345678");
    const QString business = catalogueCode(1);
    QTest::newRow("business") << agent << port << businessSmsContent(customer, business) << "0";
    QTest::newRow("family network, kind 1")
        << agent << port << familySmsContent(customer, "13987654321", "QYW") << "0";
    QTest::newRow("family network, kind 2")
        << agent << port << familySmsContent(customer, "13987654321", "QNQYW01") << "0";
    // Accepted means that the text could be read and stored, not that the business exists.
    QTest::newRow("unknown business still accepted")
        << agent << port << businessSmsContent(customer, unknownCode) << "0";
    QTest::newRow("unknown agent") << "13700000000" << port << businessSmsContent(customer, business) << "1";
    QTest::newRow("empty agent") << "" << port << businessSmsContent(customer, business) << "1";
    QTest::newRow("wrong port") << agent << "10658889" << businessSmsContent(customer, business) << "3";
    QTest::newRow("empty port") << agent << "" << businessSmsContent(customer, business) << "3";
    // Sent with a valid agent and port, so the text alone has to give code 2. Among them are
    // customer numbers of 10 and 12 digits and one starting with 2. The trailing line break would
    // slip past a pattern that ends in a plain $, and the full-width digits past a digit class
    // that covers Unicode.
    const QStringList malformed {
        "",
        "OPIOS_",
        customer + "#" + business,
        "opios_" + customer + "#" + business,
        " OPIOS_" + customer + "#" + business,
        "OPIOS_" + customer + "#" + business + "\n",
        "OPIOS_" + customer + "#" + business + " ",
        "OPIOS_1391234567#" + business,
        "OPIOS_139123456789#" + business,
        "OPIOS_23912345678#" + business,
        "OPIOS_" + customer + "#",
        "OPIOS_" + customer + "#BAD CODE",
        "OPIOS_" + customer + "#业务",
        "OPIOS_" + customer + "#A-1",
        "OPIOS_１３９１２３４５６７８#" + business,
        "OPIOS_" + customer + "#13987654321#",
        "OPIOS_" + customer + "#13987654321#12",
        "OPIOS_" + customer + "#1398765432#1",
        "OPIOS_" + customer + "#13987654321#1#1",
        "OPIOS_" + customer + "##1",
    };
    // The index keeps the rows apart in the output, where texts that differ in a trailing space
    // look the same.
    for (qsizetype i = 0; i < malformed.size(); ++i)
        QTest::addRow("malformed %lld: %s", qlonglong(i), qPrintable(malformed.at(i)))
            << agent << port << malformed.at(i) << "2";
}

void ServerSubmissionsTest::mockUpSMSCodes()
{
    QFETCH(QString, phone);
    QFETCH(QString, port);
    QFETCH(QString, content);
    QFETCH(QString, code);
    // Compared as a difference, because earlier rows and tests have already added to the month.
    const qint64 before = thisMonth().total;
    QCOMPARE(m_service.call(smsWithPort(phone, port, content)), code);
    // Only accepted texts are recorded.
    QCOMPARE(thisMonth().total, before + (code == u"0" ? 1 : 0));
}

void ServerSubmissionsTest::recommendationsCountInThisMonth()
{
    const MonthCounts before = thisMonth();
    const QString customer = QStringLiteral("13512340000");
    const QString sub = QStringLiteral("13512340001");
    // All of these are answered with "0"; succeeds tells under which of the two monthly counts the
    // text must appear.
    struct Sent
    {
        QString content;
        bool succeeds;
    };
    // Three of these five succeed. With the category added below there are six, three on either
    // side.
    QList<Sent> sent {
        { businessSmsContent(customer, m_business), true },
        { businessSmsContent(customer, unknownCode), false },
        { familySmsContent(customer, sub, "ABCQYW"), true },
        { familySmsContent(customer, sub, "QNQYW"), true },
        { "OPIOS_" + customer + "#" + sub + "#3", false }, // a family kind that cannot be ordered
    };
    // Sent if the catalogue has an entry with isLeaf 0 and a code; otherwise the test does without
    // it.
    if (const QString category = catalogueCode(0); !category.isEmpty())
        sent.append({ businessSmsContent(customer, category), false }); // a category is no business
    qint64 successes = 0;
    for (const Sent &one : sent) {
        QCOMPARE(m_service.call(mockUpSMS(agent, one.content)), QStringLiteral("0"));
        successes += one.succeeds ? 1 : 0;
    }
    const MonthCounts after = thisMonth();
    QCOMPARE(after.total, before.total + sent.size());
    QCOMPARE(after.succeeded, before.succeeded + successes);
    QCOMPARE(after.failed, before.failed + (sent.size() - successes));

    // Stored with the parsed numbers and the outcome.
    const AdminResult listed = m_service.admin({ "recommendations", "--phone", agent });
    QCOMPARE(listed.exitCode, 0);
    const QString month = QDate::currentDate().toString(u"yyyyMM");
    for (const Sent &one : sent) {
        // The expected start of the listing's line: month, outcome and text, separated by tabs.
        // The closing tab makes the text match to its end, so one ending in #3 would not be found
        // in one ending in #31.
        const QString line
            = month + u'\t' + (one.succeeds ? "succeeded" : "failed") + u'\t' + one.content + u'\t';
        QVERIFY2(QString::fromUtf8(listed.standardOutput).contains(line), qPrintable(line));
    }
}

void ServerSubmissionsTest::concurrentRecommendationsAreAllKept()
{
    constexpr int senders = 50;
    const qint64 before = thisMonth().total;
    // Sized before the threads start, so that each can write its own element without a lock. An
    // element left empty is unequal to "0" and fails the check below.
    std::vector<std::optional<QString>> answers(senders);
    std::vector<std::thread> threads;
    threads.reserve(senders);
    for (int i = 0; i < senders; ++i) {
        threads.emplace_back([&, i] {
            // Sender 7 becomes 13600000007: the number is padded to eight digits, which gives a
            // distinct eleven-digit customer for each thread.
            const QString customer = QStringLiteral("136%1").arg(i, 8, 10, QLatin1Char('0'));
            answers[i] = m_service.call(mockUpSMS(agent, businessSmsContent(customer, m_business)));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (const auto &answer : answers)
        QCOMPARE(answer, QStringLiteral("0"));
    // The answers alone do not show that the records were kept, so the month's total must have
    // grown by 50 as well.
    QCOMPARE(thisMonth().total, before + senders);
}

void ServerSubmissionsTest::recordRanges_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("months"); // -1: the exact empty answer "[]"
    const QDate today = QDate::currentDate();
    // Counts back from today, so the ranges move with the demo records. addMonths() falls back to
    // the last day of a shorter month, so starting on the 31st does not skip a month.
    const auto month = [&](int back) { return today.addMonths(-back).toString(u"yyyyMM"); };
    // The demo agent has records in each of the thirteen previous months.
    QTest::newRow("three demo months") << month(3) << month(1) << 3;
    QTest::newRow("one month") << month(2) << month(2) << 1;
    // Covers the thirteen demo months and the current one, 14 rows in all.
    QTest::newRow("wide range") << "200001"
                                << "209912" << everyMonth;
    QTest::newRow("nothing in range") << "200001"
                                      << "200012" << -1;
    QTest::newRow("start after end") << month(1) << month(3) << -1;
    // As text, 201213 sorts before 201301, so comparing the two ends would not reveal the invalid
    // month.
    QTest::newRow("month 13") << "201213"
                              << "201301" << -1;
    QTest::newRow("not a month") << "abc"
                                 << "209912" << -1;
    QTest::newRow("empty months") << ""
                                  << "" << -1;
}

void ServerSubmissionsTest::recordRanges()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, months);
    // Makes sure that the current month has a record when this test runs without the others, as
    // the wide range would otherwise give 13 rows and not 14.
    if (months == everyMonth && thisMonth().total == 0)
        QVERIFY(m_service.call(mockUpSMS(agent, businessSmsContent("13512349999", m_business))) == u"0");
    const auto answer = m_service.call(queryRecommendRecords(agent, start, end, m_token));
    QVERIFY(answer);
    // The exact text is compared, so a missing answer or another form of emptiness does not pass.
    if (months < 0) {
        QCOMPARE(*answer, QStringLiteral("[]"));
        return;
    }
    const auto rows = arrayOf(answer);
    QVERIFY(rows);
    QCOMPARE(rows->size(), months);
    // Starts empty, which sorts before any month. The strict comparison below then demands
    // ascending months without repeats; with the fixed form yyyyMM, text order is date order.
    QString previous;
    for (const QJsonValue value : *rows) {
        const QJsonObject row = value.toObject();
        const QString name = row.value("months").toString();
        QVERIFY2(name > previous && name >= start && name <= end, qPrintable(name));
        previous = name;
        // The counts must be JSON numbers. toInt() would quietly turn a string into 0, so the type
        // is checked before the values.
        for (const char *count : { "totalRecommend", "succRecommend", "failRecommend" })
            QVERIFY2(row.value(count).isDouble(), count);
        // A month without records must be left out of the answer and not be listed with zeros.
        QVERIFY(row.value("totalRecommend").toInt() > 0);
        QCOMPARE(row.value("totalRecommend").toInt(),
            row.value("succRecommend").toInt() + row.value("failRecommend").toInt());
    }
}

void ServerSubmissionsTest::suggestions_data()
{
    QTest::addColumn<QString>("suggestInfo");
    QTest::addColumn<QString>("code");
    // Quotation marks, a backslash and a line break have to survive being placed in JSON.
    QTest::newRow("as the client builds it")
        << suggestInfo(agent, "功能建议", "请增加\"夜间模式\"\\谢谢\n") << "0";
    QTest::newRow("no stored phone") << suggestInfo("", "其他", "匿名建议") << "0";
    // Spaces are not trimmed before the check for content, so this is stored while the empty text
    // in the next row is refused.
    QTest::newRow("only spaces count as content") << suggestInfo(agent, "BUG报错", "   ") << "0";
    QTest::newRow("empty content") << suggestInfo(agent, "其他", "") << "1";
    QTest::newRow("not JSON") << "opPhone=1&suggestContent=x"
                              << "1";
    QTest::newRow("a JSON array") << R"(["13800138000","其他","x"])"
                                  << "1";
    QTest::newRow("missing type") << R"({"opPhone":"13800138000","suggestContent":"x"})"
                                  << "1";
    QTest::newRow("number content") << R"({"opPhone":"1","suggestType":"其他","suggestContent":5})"
                                    << "1";
    // Drops the last character of an otherwise valid text, so the JSON is unfinished.
    QTest::newRow("truncated") << suggestInfo(agent, "其他", "x").chopped(1) << "1";
}

void ServerSubmissionsTest::suggestions()
{
    QFETCH(QString, suggestInfo);
    QFETCH(QString, code);
    // Counted in the table itself, so the check does not rest on the code in the service's answer.
    const std::int64_t before = m_service.queryNumber("SELECT count(*) FROM suggestions");
    // Built by hand because saveSuggestInfo() takes the three parts separately and could not send
    // the malformed texts. The fetched suggestInfo hides the function of that name here.
    QCOMPARE(m_service.call(ServiceCall { "saveSuggestInfo", { { "suggestInfo", suggestInfo } } }), code);
    QCOMPARE(m_service.queryNumber("SELECT count(*) FROM suggestions"), before + (code == u"0" ? 1 : 0));
}

QTEST_GUILESS_MAIN(ServerSubmissionsTest)
#include "tst_server_submissions.moc"
