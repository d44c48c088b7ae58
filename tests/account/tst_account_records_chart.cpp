// The records chart as a function of the answer: which bars it draws and how tall, split into
// which parts, what it writes above and under them, what a screen reader hears, and the sums;
// and the records screen's chart of its results, against answers made to order on a loopback
// server: made with the table, gone with it, and the chosen look kept from query to query.
#include "RecordsChart.h"
#include "RecordsChartModel.h"
#include "SoapConnection.h"
#include "UserQueryController.h"
#include "support/CannedService.h"
#include "support/ScreenHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

using namespace RecordsChart;

namespace {

// The expected parts of one bar, as fractions of the full bar height. The rows fill it by
// position, so the order total, succeeded, failed matters.
struct Heights
{
    double total;
    double succeeded;
    double failed;
};

// Takes the counts as QJsonValue so that a row can pass a number, a text, null or a bool. A field
// that is missing altogether can't be made this way; such rows write their JSON by hand.
QString month(
    const QString &months, const QJsonValue &total, const QJsonValue &succeeded, const QJsonValue &failed)
{
    const QJsonObject element { { "months", months }, { "totalRecommend", total },
        { "succRecommend", succeeded }, { "failRecommend", failed } };
    return QString::fromUtf8(QJsonDocument(element).toJson(QJsonDocument::Compact));
}

QString list(const QStringList &elements)
{
    // Joins the texts without parsing them, so an element may be any JSON text, such as the bare 5
    // that the screen test puts before its months.
    return u'[' + elements.join(u',') + u']';
}

// Fractions as the chart computes them are compared exactly; 0 only equals 0.
bool sameFraction(double actual, double expected)
{
    // qFuzzyCompare is relative to the smaller value, so a tiny height never passes for 0. The
    // huge counts need that: 1 / 9007199254740991 is about 1.1e-16 and must still be told from an
    // empty bar.
    return actual == expected || qFuzzyCompare(actual, expected);
}

QString sums(qint64 total, qint64 succeeded, qint64 failed)
{
    return QStringLiteral("合计：推荐%1笔，成功%2笔，失败%3笔").arg(total).arg(succeeded).arg(failed);
}

} // namespace

// Lets the list travel through a test data column. The macro has to stand outside of any
// namespace, hence its place after the closing brace.
Q_DECLARE_METATYPE(QList<Heights>)

class TestRecordsChart : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void barsOfTheAnswer_data();
    void barsOfTheAnswer();
    void screenReaderHearsEveryCount_data();
    void screenReaderHearsEveryCount();
    void shortCounts_data();
    void shortCounts();
    void screenChartsItsResultsAndKeepsTheLook();

private:
    // Just the last test needs a screen and the server; the others call chartOf() and shortCount()
    // directly.
    void query(UserQueryController *screen, const QString &answer);
};

void TestRecordsChart::barsOfTheAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("months");
    QTest::addColumn<QList<Heights>>("heights"); // of the full bar height
    QTest::addColumn<QStringList>("labels"); // above the bars
    QTest::addColumn<QList<bool>>("unknown");
    QTest::addColumn<QString>("sums");

    // The largest total sets the scale. With 8 as the full height, 4 gives 0.5, and its parts 3
    // and 1 give 0.375 and 0.125. The third month has its counts as texts and is measured like the
    // others.
    QTest::newRow("ordinary months") << list(
        { month("202401", 4, 3, 1), month("202402", 8, 6, 2), month("202403", "2", "2", "0") })
                                     << QStringList { "202401", "202402", "202403" }
                                     << QList<Heights> { { 0.5, 0.375, 0.125 }, { 1, 0.75, 0.25 },
                                            { 0.25, 0.25, 0 } }
                                     << QStringList { "4", "8", "2" } << QList<bool> { false, false, false }
                                     << sums(14, 11, 3);
    // With a largest total of 0 there is no scale to divide by; the bars must come out as 0 and
    // still count as known.
    QTest::newRow("zeros") << list({ month("202401", 0, 0, 0), month("202402", "0", "0", "0") })
                           << QStringList { "202401", "202402" }
                           << QList<Heights> { { 0, 0, 0 }, { 0, 0, 0 } } << QStringList { "0", "0" }
                           << QList<bool> { false, false } << sums(0, 0, 0);
    QTest::newRow("all failed") << list({ month("202401", 3, 0, 3), month("202402", 6, 0, 6) })
                                << QStringList { "202401", "202402" }
                                << QList<Heights> { { 0.5, 0, 0.5 }, { 1, 0, 1 } } << QStringList { "3", "6" }
                                << QList<bool> { false, false } << sums(9, 0, 9);
    // Each draws as 0 and marks its bar; the scale stays that of the counts that are numbers.
    QTest::newRow("non-numeric counts")
        << list({ month("202401", "很多", 2, 1), month("202402", 4, QJsonValue::Null, "1笔"),
               R"({"months":"202403","succRecommend":1,"failRecommend":-2})", month("202404", 2.5, true, "2"),
               month("202405", " 3", "+1", "2.0") })
        << QStringList { "202401", "202402", "202403", "202404", "202405" }
        << QList<Heights> { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } }
        << QStringList { "?", "4?", "?", "?", "?" } << QList<bool> { true, true, true, true, true }
        << sums(4, 3, 3);
    // A single month is its own scale, so its bar is full: 3 of 5 is 0.6 and 2 of 5 is 0.4.
    QTest::newRow("one month") << list({ month("201203", 5, 3, 2) }) << QStringList { "201203" }
                               << QList<Heights> { { 1, 0.6, 0.4 } } << QStringList { "5" }
                               << QList<bool> { false } << sums(5, 3, 2);

    // Three years, a recommendation more each month.
    QStringList threeYears;
    QStringList threeYearsMonths;
    QList<Heights> threeYearsHeights;
    QStringList threeYearsLabels;
    qint64 failedInThreeYears = 0;
    for (int i = 1; i <= 36; ++i) {
        // Counts the months on from January 2021: i = 12 gives 202112, i = 13 gives 202201 and i =
        // 36 gives 202312. The width of 2 with '0' keeps the month at two digits.
        const QString name
            = QStringLiteral("%1%2").arg(2021 + (i - 1) / 12).arg((i - 1) % 12 + 1, 2, 10, QChar(u'0'));
        // Every third recommendation failed.
        const int failed = i / 3;
        threeYears << month(name, i, i - failed, failed);
        threeYearsMonths << name;
        // 36 is the last and largest total, so it divides every part.
        threeYearsHeights.append({ i / 36.0, (i - failed) / 36.0, failed / 36.0 });
        threeYearsLabels << QString::number(i);
        failedInThreeYears += failed;
    }
    // 1 + 2 + ... + 36 is 666. The failed ones, i / 3 cut to whole numbers, add up to 210, which
    // leaves 456 successful.
    QTest::newRow("36 months") << list(threeYears) << threeYearsMonths << threeYearsHeights
                               << threeYearsLabels << QList<bool>(36, false)
                               << sums(666, 666 - failedInThreeYears, failedInThreeYears);

    // Up to the largest count a JSON number holds exactly; one beyond it is not a count.
    constexpr qint64 largest = 9007199254740991;
    // The value 1e20 is refused as a number and its neighbour as a text, so that month gets "?"
    // and doesn't flatten the others by becoming the scale. The sum of the totals passes the
    // largest single count, so it is added up in qint64, where it stays exact.
    QTest::newRow("huge counts")
        << list({ month("202401", largest, largest - 1, 1), month("202402", "123456789", 123456789, 0),
               month("202403", 1, 1, 0), month("202404", 1e20, "99999999999999999999", 0) })
        << QStringList { "202401", "202402", "202403", "202404" }
        << QList<Heights> { { 1, double(largest - 1) / double(largest), 1 / double(largest) },
               { 123456789 / double(largest), 123456789 / double(largest), 0 },
               { 1 / double(largest), 1 / double(largest), 0 }, { 0, 0, 0 } }
        << QStringList { "9007万亿", "1.2亿", "1", "?" } << QList<bool> { false, false, false, true }
        << sums(largest + 123456789 + 1, largest - 1 + 123456789 + 1, 1);

    // The parts stay inside the total: the successful one first, the failed one in what is left.
    QTest::newRow("parts that do not add up")
        << list({ month("202401", 5, 4, 3), month("202402", 5, 1, 1), month("202403", 2, 7, 0) })
        << QStringList { "202401", "202402", "202403" }
        << QList<Heights> { { 1, 0.8, 0.2 }, { 1, 0.2, 0.2 }, { 0.4, 0.4, 0 } }
        << QStringList { "5", "5", "2" } << QList<bool> { false, false, false } << sums(12, 12, 4);

    // The same months as the table: elements that are no objects have no bar.
    QTest::newRow("elements that are no objects")
        << u'[' + QStringLiteral("5,") + month("202401", 2, 1, 1) + QStringLiteral(",null]")
        << QStringList { "202401" } << QList<Heights> { { 1, 0.5, 0.5 } } << QStringList { "2" }
        << QList<bool> { false } << sums(2, 1, 1);
    // A missing month text costs neither the bar nor its counts.
    QTest::newRow("missing month text")
        << R"([{"totalRecommend":1,"succRecommend":1,"failRecommend":0}])" << QStringList { "" }
        << QList<Heights> { { 1, 1, 0 } } << QStringList { "1" } << QList<bool> { false } << sums(1, 1, 0);
    // Without bars there is still a line of sums, made of zeros; text that is no JSON gives the
    // same chart.
    QTest::newRow("the empty list") << "[]" << QStringList() << QList<Heights>() << QStringList()
                                    << QList<bool>() << sums(0, 0, 0);
    QTest::newRow("no JSON") << "系统忙" << QStringList() << QList<Heights>() << QStringList()
                             << QList<bool>() << sums(0, 0, 0);
}

void TestRecordsChart::barsOfTheAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, months);
    QFETCH(QList<Heights>, heights);
    QFETCH(QStringList, labels);
    QFETCH(QList<bool>, unknown);
    const Chart chart = chartOf(answer);

    // Has to come first: QCOMPARE leaves the test on a mismatch, so the loop never reads past the
    // expected lists.
    QCOMPARE(chart.bars.size(), months.size());
    for (qsizetype i = 0; i < chart.bars.size(); ++i) {
        const Bar &bar = chart.bars.at(i);
        // Names the bar in the failure message, since all bars of a row run through the same
        // checks.
        const QByteArray where = "bar " + QByteArray::number(i);
        QVERIFY2(bar.months == months.at(i), where);
        QVERIFY2(sameFraction(bar.totalHeight, heights.at(i).total), where);
        QVERIFY2(sameFraction(bar.succeededHeight, heights.at(i).succeeded), where);
        QVERIFY2(sameFraction(bar.failedHeight, heights.at(i).failed), where);
        // The mark depends on which count is unknown: "?" stands alone when the total is no
        // number, while "4?" keeps a known total whose parts are not.
        QVERIFY2(bar.totalLabel == labels.at(i), qPrintable(where + ": " + bar.totalLabel));
        QVERIFY2(bar.unknown == unknown.at(i), where);
        // Whatever the answer holds, a bar stays within the chart.
        QVERIFY2(bar.totalHeight >= 0 && bar.totalHeight <= 1, where);
        // For counts 5, 4 and 3 the successful part takes 0.8 and the failed one gets the
        // remaining 0.2 instead of 0.6; for 2, 7 and 0 the successful part is cut to the 0.4 of
        // its total. The small allowance is for rounding when the two parts are added.
        QVERIFY2(bar.succeededHeight + bar.failedHeight <= bar.totalHeight + 1e-12, where);
    }
    // The sums take the counts as given, not the drawn parts: 4 + 1 + 7 = 12 successful where the
    // bars are cut. A valid count also adds up when others of its month are unknown: in the
    // non-numeric row, successes 2 and 1 make 3 and failures 1 and "2" make 3.
    QTEST(chart.sumsLine, "sums");
    QCOMPARE(chart.anyUnknown, unknown.contains(true));
}

void TestRecordsChart::screenReaderHearsEveryCount_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("name");

    QTest::newRow("numbers") << list({ month("202401", 12, 9, 3) }) << "202401：推荐12笔，成功9笔，失败3笔";
    // Spoken counts aren't shortened, while the label above the same bar would read "1.2亿".
    QTest::newRow("huge counts, every digit") << list({ month("202401", "123456789", 123456789, 0) })
                                              << "202401：推荐123456789笔，成功123456789笔，失败0笔";
    // Each count is judged by itself, so the known 2 is read out beside two unknown ones.
    QTest::newRow("counts that are not numbers")
        << list({ month("202401", "很多", QJsonValue::Null, 2) }) << "202401：推荐未知，成功未知，失败2笔";
    QTest::newRow("nothing but the month") << R"([{"months":"202401"}])"
                                           << "202401：推荐未知，成功未知，失败未知";
}

void TestRecordsChart::screenReaderHearsEveryCount()
{
    QFETCH(QString, answer);
    const Chart chart = chartOf(answer);
    QCOMPARE(chart.bars.size(), 1);
    QTEST(chart.bars.first().accessibleName, "name");
}

void TestRecordsChart::shortCounts_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");

    // The casts are needed because a data column accepts exactly its declared type, and a plain 0
    // is an int.
    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("four digits") << qint64(9999) << "9999";
    // The first count that is shortened; a tenth of zero is dropped, so it reads "1万" and not
    // "1.0万".
    QTest::newRow("ten thousand") << qint64(10000) << "1万";
    QTest::newRow("tenths of ten thousand") << qint64(15500) << "1.5万";
    // 99999 is 9.9999 ten thousands. Rounding would make it 10, so the rest after the first tenth
    // is cut.
    QTest::newRow("cut off, not rounded up") << qint64(99999) << "9.9万";
    // From two digits before the unit the tenth goes: 12.3456 becomes 12.
    QTest::newRow("tens of ten thousands") << qint64(123456) << "12万";
    QTest::newRow("the most ten thousands") << qint64(99999999) << "9999万";
    QTest::newRow("a hundred million") << qint64(100000000) << "1亿";
    QTest::newRow("tenths of a hundred million") << qint64(123456789) << "1.2亿";
    // The unit changes again at 10 to the 12th, which keeps the number before it at four digits up
    // to the largest count: 9007199254740991 gives 9007.
    QTest::newRow("a trillion") << qint64(1000000000000) << "1万亿";
    QTest::newRow("the largest count") << qint64(9007199254740991) << "9007万亿";
}

void TestRecordsChart::shortCounts()
{
    QFETCH(qint64, count);
    QTEST(shortCount(count), "text");
}

void TestRecordsChart::query(UserQueryController *screen, const QString &answer)
{
    CannedService::running()->answer(answer);
    screen->searchButtonPressed();
    QTRY_VERIFY_WITH_TIMEOUT(!screen->busy(), 8000);
}

void TestRecordsChart::screenChartsItsResultsAndKeepsTheLook()
{
    StoredCredentials::logIn(QStringLiteral("13800138000"), QStringLiteral("secret"));
    ScreenHarness harness;
    auto *screen = harness.push(new UserQueryController);
    QVERIFY(!screen->showsChart());
    QVERIFY(!screen->resultsChart());

    query(screen, list({ "5", month("201202", 5, 3, 2), month("201203", "7", "多", "0") }));
    QPointer<RecordsChartModel> first = screen->resultsChart();
    QVERIFY(first);
    QCOMPARE(first->count(), 2);
    for (int row = 0; row < first->count(); ++row)
        QCOMPARE(first->chart().bars.at(row).months, screen->resultData().at(row));
    QCOMPARE(first->sumsLine(), sums(12, 3, 2));
    QVERIFY(first->anyUnknown());
    QCOMPARE(first->data(first->index(1), RecordsChartModel::AccessibleNameRole).toString(),
        QStringLiteral("201203：推荐7笔，成功未知，失败0笔"));

    // The agent chose the chart; the next results come as a chart again, of their own.
    screen->setShowsChart(true);
    query(screen, list({ month("201203", 1, 1, 0) }));
    QVERIFY(screen->showsChart());
    QVERIFY(screen->resultsChart() && screen->resultsChart() != first);
    QCOMPARE(screen->resultsChart()->count(), 1);
    QTRY_VERIFY2(first.isNull(), "the first chart is gone with its table");

    // No results, no chart; the look stays chosen.
    query(screen, "[]");
    QVERIFY(!screen->resultsChart());
    harness.dismissAll();
    query(screen, list({ month("201203", 1, 1, 0) }));
    QVERIFY(screen->resultsChart());
    CannedService::running()->resetConnections();
    screen->searchButtonPressed();
    QVERIFY2(!screen->resultsChart(), "old results leave before the query asks");
    QTRY_VERIFY_WITH_TIMEOUT(!screen->busy(), 8000);
    QCOMPARE(harness.topAlertMessage(), QStringLiteral("数据请求失败，\n请检查您的手机网络！"));
    QVERIFY(!screen->resultsChart());
    QVERIFY(screen->showsChart());
    StoredCredentials::clear();
}

ACCOUNT_CANNED_TEST_MAIN(TestRecordsChart)
#include "tst_account_records_chart.moc"
