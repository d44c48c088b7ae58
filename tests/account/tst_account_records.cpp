// The recommendation records screen against answers made to order on a loopback server: the
// month fields and their presets, the chooser's sheet, the range check, the results table for
// each shape of answer, and what replaces or removes it.
#include "BRISAUtil.h"
#include "PickerController.h"
#include "SoapConnection.h"
#include "UserQueryController.h"
#include "support/CannedService.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"
#include "support/UiThreadGaps.h"

#include <QPointer>

namespace {

// Upper limit of the waits for an answer. QTRY_VERIFY_WITH_TIMEOUT returns as soon as its
// condition holds, so the long limit costs time just in a failing run.
constexpr int answerTimeoutMs = 8000;
// The log test spells this number out inside its expected line, so a change here needs the same
// change there.
const QString storedPhone = QStringLiteral("13800138000");
const QString storedToken = QStringLiteral("token-of-the-test");

// Pins the clock to the 15th of the given month, a day every month has. The lambda copies year and
// month, so it stays valid after this call returns; the pinned clock holds until cleanup() resets
// it.
void setToday(int year, int month)
{
    BRISAUtil::setClockForTesting([=] { return QDateTime(QDate(year, month, 15), QTime(10, 30)); });
}

// The first month carries its counts as JSON numbers and the second as JSON texts, so a test using
// this answer covers both forms. As the last totals differ (5 and 7), mixed-up rows would show.
QString twoMonths()
{
    return QStringLiteral(
        R"([{"months":"201202","totalRecommend":5,"succRecommend":3,"failRecommend":2},)"
        R"({"months":"201203","totalRecommend":"7","succRecommend":"7","failRecommend":"0"}])");
}

// Compared whole with subviews(), so the order counts as well as the names. resultSubviews is
// built from this list and must stay below it, because objects in one source file are initialised
// from top to bottom.
const QStringList formSubviews { "startCaption", "startDateText", "endCaption", "endDateText" };
const QStringList resultSubviews = formSubviews + QStringList { "resultsTable", "resultsTitle" };

} // namespace

class TestAccountRecords : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void presetsLastAndThisMonth_data();
    void presetsLastAndThisMonth();
    void buildsTheForm();
    void opensTheChooserForTheTappedField_data();
    void opensTheChooserForTheTappedField();
    void sheetButtonsTakeOrDropTheChoice_data();
    void sheetButtonsTakeOrDropTheChoice();
    void checksTheRangeFirst_data();
    void checksTheRangeFirst();
    void showsTheAnswer_data();
    void showsTheAnswer();
    void nextQueryReplacesOrRemovesTheResults();
    void networkFailureRemovesOldResults();
    void logsWithoutTheTokenOrTheSuccessLine();
    void largeAnswerIsDecodedOffTheUiThread();

private:
    // Must come before query(), which works on the screen that open() leaves in m_screen.
    UserQueryController *open();
    void query(const QString &answer);

    std::unique_ptr<ScreenHarness> m_harness;
    // Doesn't own the screen; a QPointer turns null by itself when its object is destroyed, so no
    // dangling pointer is left from one row to the next.
    QPointer<UserQueryController> m_screen;
};

// Clears before logging in so that nothing from an earlier row remains. The clock is set before
// any screen exists, because the tests expect the month fields to be filled from it on opening:
// March 2012 gives 201202 and 201203.
void TestAccountRecords::init()
{
    StoredCredentials::clear();
    StoredCredentials::logIn(storedPhone, QStringLiteral("secret"), storedToken);
    setToday(2012, 3);
    m_harness = std::make_unique<ScreenHarness>();
}

void TestAccountRecords::cleanup()
{
    // The harness goes first, while the clock and the credentials are still those of the test; in
    // the other order a closing screen could meet the real date or an empty login.
    m_harness.reset();
    BRISAUtil::resetClockForTesting();
    StoredCredentials::clear();
}

UserQueryController *TestAccountRecords::open()
{
    m_screen = new UserQueryController;
    return m_harness->push(m_screen.data());
}

void TestAccountRecords::query(const QString &answer)
{
    CannedService::running()->answer(answer);
    m_screen->searchButtonPressed();
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->busy(), answerTimeoutMs);
    QVERIFY2(
        !m_screen->recordsInfoAlert() || !m_screen->recordsInfoAlert()->isVisible(), "progress alert gone");
}

void TestAccountRecords::largeAnswerIsDecodedOffTheUiThread()
{
    // A forged answer can be megabytes: the UI thread keeps running its events while it is
    // decoded, under the progress alert, whatever its size (the best of three runs of each).
    auto answerOf = [](int months) {
        QStringList elements;
        for (int i = 0; i < months; ++i)
            elements << QStringLiteral(
                R"({"months":"2012%1","totalRecommend":%2,"succRecommend":3,"failRecommend":2})")
                            .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                            .arg(i);
        return u'[' + elements.join(u',') + u']';
    };
    UserQueryController *screen = open();
    double gaps[2] = { 1e9, 1e9 };
    const int sizes[2] = { 2000, 20000 };
    for (int round = 0; round < 3; ++round) {
        for (int size = 0; size < 2; ++size) {
            CannedService::running()->answer(answerOf(sizes[size]));
            bool alertWentEarly = false;
            const double gap = UiThreadGaps::longestDuring([&] {
                screen->searchButtonPressed();
                QVERIFY(UiThreadGaps::runUntil(
                    [&] {
                        if (!screen->connection()->busy() && screen->busy())
                            alertWentEarly
                                |= !screen->recordsInfoAlert() || !screen->recordsInfoAlert()->isVisible();
                        return !screen->busy();
                    },
                    answerTimeoutMs));
            });
            QVERIFY2(!alertWentEarly, "the progress alert went before the answer was shown");
            QCOMPARE(screen->tableViewNumberOfRowsInSection(0), sizes[size]);
            gaps[size] = std::min(gaps[size], gap);
        }
    }
    qInfo(
        "longest UI-thread gap: %.1f ms for %d months, %.1f ms for %d", gaps[0], sizes[0], gaps[1], sizes[1]);
    constexpr double frameMs = 16.0;
    QVERIFY2(std::max(gaps[1], frameMs) / std::max(gaps[0], frameMs) <= 3.0, "the gap grew with the answer");
}

// The year list reaches at least 2025 and grows with the clock after that: 2012 still lists up to
// 2025, while 2026 and 2027 end the list themselves. The January rows make the start month step
// back into the year before, 201201 to 201112.
void TestAccountRecords::presetsLastAndThisMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("lastListedYear");

    QTest::newRow("March 2012") << 2012 << 3 << "201202"
                                << "201203"
                                << "2025";
    QTest::newRow("January 2012") << 2012 << 1 << "201112"
                                  << "201201"
                                  << "2025";
    QTest::newRow("December 2026") << 2026 << 12 << "202611"
                                   << "202612"
                                   << "2026";
    QTest::newRow("January 2027") << 2027 << 1 << "202612"
                                  << "202701"
                                  << "2027";
}

void TestAccountRecords::presetsLastAndThisMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, end);
    // Replaces the March 2012 of init(), and has to precede open() for the new screen to see it.
    setToday(year, month);
    UserQueryController *screen = open();
    // QTEST fetches the expected column by name, so "start" needs no QFETCH. "end" has one because
    // the chooser checks below use it again.
    QTEST(screen->startDateText(), "start");
    QCOMPARE(screen->endDateText(), end);
    QTEST(screen->yearMArr().last(), "lastListedYear");

    // This month has its row on the chooser, in the middle of the long run.
    screen->textFieldDidBeginEditing(UserQueryController::EndDateTag);
    // The wheels repeat their entries over a long run of rows. The run is a multiple of 12 and of
    // the number of years, and so is its half, which makes the middle row the first entry of both
    // wheels. For March 2012 the year stands at middle + 2 (2010, 2011, 2012) and the month at
    // middle + 2, where row % 12 gives 2 and the digits "03".
    PickerController *chooser = screen->datePicker();
    const int yearRow = chooser->selectedRowInComponent(PickerController::YearComponent);
    const int monthRow = chooser->selectedRowInComponent(PickerController::MonthComponent);
    QCOMPARE(
        chooser->pickerViewTitleForRowForComponent(yearRow, 0) + screen->monthDigitArr().at(monthRow % 12),
        end);
    QCOMPARE(yearRow - chooser->rows() / 2, int(screen->yearMArr().indexOf(end.left(4))));
}

void TestAccountRecords::buildsTheForm()
{
    UserQueryController *screen = open();
    // Before a query the form stands alone: no table, and both result lists are empty.
    QCOMPARE(screen->subviews(), formSubviews);
    QVERIFY(!screen->resultsTable());
    QVERIFY(screen->resultData().isEmpty() && screen->resultDataParm().isEmpty());
    BarButtonItem *search = screen->navigationItem()->rightBarButtonItem();
    QVERIFY(search);
    QCOMPARE(search->title(), QStringLiteral("查询"));
    QCOMPARE(search->style(), BarButtonItem::Style::Bordered);

    QCOMPARE(screen->yearMArr().first(), QStringLiteral("2010"));
    QCOMPARE(screen->monthMArr().size(), 12);
    QCOMPARE(screen->monthDigitArr().first(), QStringLiteral("01"));
    PickerController *chooser = screen->datePicker();
    QCOMPARE(chooser->yearsName(), screen->yearMArr());
    QCOMPARE(chooser->monthName(), screen->monthMArr());
    QCOMPARE(chooser->monthOfDigitArr(), screen->monthDigitArr());
    // A hundred rounds of years times months: 16 years would give 16 * 12 * 100 = 19200 rows with
    // the middle at 9600. The factor 12 lets the month wheel start a round at the middle whatever
    // the number of years.
    QCOMPARE(chooser->rows(), int(screen->yearMArr().size()) * 12 * 100);
    QCOMPARE(chooser->frame().height(), 200.0);

    ActionSheet *sheet = screen->myActionSheet();
    // The title is eleven line breaks and no readable text, so a changed count fails here.
    QCOMPARE(sheet->title(), QString(11, u'\n'));
    // The order gives the button numbers used by the sheet test below: 0 takes the choice and 1,
    // the cancel button, drops it.
    QCOMPARE(sheet->buttonTitles(), (QStringList { "确定", "取消" }));
    QCOMPARE(sheet->cancelButtonIndex(), 1);
    QVERIFY(!sheet->isVisible());
}

void TestAccountRecords::opensTheChooserForTheTappedField_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("preselected");
    // The tags are those of the fields, 1 for the start and 2 for the end; the months follow from
    // the clock at March 2012.
    QTest::newRow("start month") << 1 << "201202";
    QTest::newRow("end month") << 2 << "201203";
}

void TestAccountRecords::opensTheChooserForTheTappedField()
{
    QFETCH(int, tag);
    QFETCH(QString, preselected);
    UserQueryController *screen = open();
    screen->textFieldDidBeginEditing(tag);

    QCOMPARE(screen->textFieldTag(), tag);
    QCOMPARE(m_harness->topSheet(), screen->myActionSheet());
    QCOMPARE(screen->myActionSheet()->contentController(), screen->datePicker());
    QVERIFY(screen->myActionSheet()->contentSource().toString().endsWith("PickerView.qml"));
    QCOMPARE(screen->datePicker()->outPrintData(), preselected);
    const int middle = screen->datePicker()->rows() / 2;
    // The same + 2 serves both rows, since both preset months lie in 2012 and the list begins with
    // 2010. The month offset is the month less one: "02" gives middle + 1, "03" gives middle + 2.
    QCOMPARE(screen->datePicker()->selectedRowInComponent(0), middle + 2);
    QCOMPARE(screen->datePicker()->selectedRowInComponent(1), middle + preselected.right(2).toInt() - 1);
}

void TestAccountRecords::sheetButtonsTakeOrDropTheChoice_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QList<QPoint>>("moves"); // (row offset from the middle, wheel)
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    // A named empty list, because a data column takes exactly its declared type and a bare pair of
    // braces has none.
    const QList<QPoint> none;
    QTest::newRow("确定 unmoved keeps the field's month") << 1 << none << 0 << "201202"
                                                          << "201203";
    QTest::newRow("取消 after moving keeps the field") << 1 << QList<QPoint> { { 8, 1 } } << 1 << "201202"
                                                       << "201203";
    // Offset 8 on the month wheel is the ninth entry, 09, and the untouched year wheel stays at
    // 2012: 201209. In the same way offset 5 on the year wheel gives 2015 with the end's own
    // month, 201503, and offsets 1 and 11 together give 201112.
    QTest::newRow("确定 takes the month for the start") << 1 << QList<QPoint> { { 8, 1 } } << 0 << "201209"
                                                        << "201203";
    QTest::newRow("确定 takes the year for the end") << 2 << QList<QPoint> { { 5, 0 } } << 0 << "201202"
                                                     << "201503";
    QTest::newRow("both wheels for the end") << 2 << QList<QPoint> { { 1, 0 }, { 11, 1 } } << 0 << "201202"
                                             << "201112";
}

void TestAccountRecords::sheetButtonsTakeOrDropTheChoice()
{
    QFETCH(int, tag);
    QFETCH(QList<QPoint>, moves);
    QFETCH(int, button);
    UserQueryController *screen = open();
    screen->textFieldDidBeginEditing(tag);
    const int middle = screen->datePicker()->rows() / 2;
    // Reports each move to the chooser as a wheel coming to rest would: x is added to the middle
    // row, y names the wheel, 0 for years and 1 for months.
    for (const QPoint &move : moves)
        screen->datePicker()->pickerViewDidSelectRowInComponent(middle + move.x(), move.y());
    m_harness->topSheet()->tapButton(button);

    QVERIFY(!m_harness->topSheet());
    QTEST(screen->startDateText(), "start");
    QTEST(screen->endDateText(), "end");

    // The sheet serves again, preselected with the tapped field's month.
    screen->textFieldDidBeginEditing(tag);
    // The 取消 row matters most here: its wheels were left at 201209 while the field still says
    // 201202, so the second opening has to go back to the field and not to the dropped choice.
    QCOMPARE(m_harness->topSheet(), screen->myActionSheet());
    QCOMPARE(
        screen->datePicker()->outPrintData(), tag == 1 ? screen->startDateText() : screen->endDateText());
}

void TestAccountRecords::checksTheRangeFirst_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("sent");

    QTest::newRow("start after end") << "201205"
                                     << "201204" << false;
    // Year and month have to be compared together. By the month digits alone, 01 to 12 would pass
    // although 201301 lies after 201212; the last row is the reverse case, 12 to 01 in the right
    // order.
    QTest::newRow("a year apart the wrong way") << "201301"
                                                << "201212" << false;
    QTest::newRow("equal months") << "201204"
                                  << "201204" << true;
    QTest::newRow("across a year") << "201112"
                                   << "201201" << true;
}

void TestAccountRecords::checksTheRangeFirst()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, sent);
    UserQueryController *screen = open();
    screen->setStartDateText(start);
    screen->setEndDateText(end);
    CannedService::running()->answer("[]");
    const int requestsBefore = CannedService::running()->requestCount();
    screen->searchButtonPressed();

    if (!sent) {
        QVERIFY(!screen->busy());
        QCOMPARE(m_harness->alerts().size(), 1);
        QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
        QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("起始月份 不能大于 截止月份,请重新选择!"));
        QCOMPARE(screen->startDateText(), QStringLiteral("201202"));
        QCOMPARE(screen->endDateText(), QStringLiteral("201203"));
        QCOMPARE(CannedService::running()->requestCount(), requestsBefore);
        return;
    }
    QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("请求处理中，请稍候..."));
    QVERIFY(m_harness->topAlert()->showsActivityIndicator());
    QTRY_VERIFY_WITH_TIMEOUT(!screen->busy(), answerTimeoutMs);
    const QMap<QString, QString> parameters = CannedService::running()->lastParameters();
    QCOMPARE(CannedService::running()->lastOperation(), QStringLiteral("queryRecommendRecords"));
    QCOMPARE(parameters.value("opPhone"), storedPhone);
    QCOMPARE(parameters.value("startMonth"), start);
    QCOMPARE(parameters.value("endMonth"), end);
    QCOMPARE(parameters.value("token"), storedToken);
    QCOMPARE(screen->startDateText(), start);
}

void TestAccountRecords::showsTheAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("months"); // empty: the no-data message, no results
    QTest::addColumn<QStringList>("summaries");

    QTest::newRow("numbers and texts")
        << twoMonths() << QStringList { "201202", "201203" }
        << QStringList { "总推荐5笔,成功推荐3笔,失败推荐2笔", "总推荐7笔,成功推荐7笔,失败推荐0笔" };
    // A null count and a missing one look alike: the number is left out and the words around it
    // stay.
    QTest::newRow("missing and null counts")
        << R"([{"months":"201203","totalRecommend":null,"succRecommend":1}])" << QStringList { "201203" }
        << QStringList { "总推荐笔,成功推荐1笔,失败推荐笔" };
    // An element without a month still keeps its row, so the list of months has one entry and the
    // test takes the table branch.
    QTest::newRow("no month") << R"([{"totalRecommend":2,"succRecommend":2,"failRecommend":0}])"
                              << QStringList { "" } << QStringList { "总推荐2笔,成功推荐2笔,失败推荐0笔" };
    QTest::newRow("elements that are no objects")
        << R"([5,{"months":"201202","totalRecommend":1,"succRecommend":0,"failRecommend":1},null])"
        << QStringList { "201202" } << QStringList { "总推荐1笔,成功推荐0笔,失败推荐1笔" };
    // From here on no answer yields a result row. An empty list, an object, plain text and a list
    // without objects all end in the same no-data message, not in an error of their own.
    QTest::newRow("the empty list") << "[]" << QStringList() << QStringList();
    QTest::newRow("two characters") << "{}" << QStringList() << QStringList();
    QTest::newRow("an empty list with space") << "[ ]" << QStringList() << QStringList();
    QTest::newRow("an error object") << R"({"status":1,"message":"token"})" << QStringList() << QStringList();
    QTest::newRow("no JSON") << "系统忙" << QStringList() << QStringList();
    QTest::newRow("only elements that are no objects") << "[1,\"a\",null]" << QStringList() << QStringList();
    QTest::newRow("empty text") << "" << QStringList() << QStringList();
}

void TestAccountRecords::showsTheAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, months);
    QFETCH(QStringList, summaries);
    UserQueryController *screen = open();
    query(answer);

    if (months.isEmpty()) {
        QCOMPARE(m_harness->alerts().size(), 1);
        QCOMPARE(m_harness->topAlertTitle(), QStringLiteral("提示"));
        QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("查询时间段内没有您的推荐数据！"));
        QCOMPARE(screen->subviews(), formSubviews);
        QVERIFY(!screen->resultsTable());
        return;
    }
    QVERIFY(m_harness->nothingShown());
    // Two parallel lists feed the table: entry n of the months is the text of row n, entry n of
    // the summaries its detail text. The loop below checks that they stay in step.
    QCOMPARE(screen->resultData(), months);
    QCOMPARE(screen->resultDataParm(), summaries);
    QCOMPARE(screen->subviews(), resultSubviews);
    TableRowModel *table = screen->resultsTable();
    QVERIFY(table);
    QCOMPARE(table->count(), months.size());
    QCOMPARE(screen->tableViewNumberOfRowsInSection(0), months.size());
    QCOMPARE(screen->tableViewHeightForRowAtIndexPath(0), 50);
    for (int row = 0; row < months.size(); ++row) {
        QCOMPARE(table->rowAt(row).text, months.at(row));
        QCOMPARE(table->rowAt(row).detailText, summaries.at(row));
    }
}

void TestAccountRecords::nextQueryReplacesOrRemovesTheResults()
{
    UserQueryController *screen = open();
    query(twoMonths());
    // Watches the first table's lifetime: the pointer turns null when the table is deleted, so
    // even a new table at the same address could not be taken for the old one.
    QPointer<TableRowModel> first = screen->resultsTable();
    QVERIFY(first);

    query(R"([{"months":"201203","totalRecommend":1,"succRecommend":1,"failRecommend":0}])");
    QCOMPARE(screen->subviews(), resultSubviews);
    QVERIFY(screen->resultsTable() && screen->resultsTable() != first);
    QCOMPARE(screen->resultsTable()->count(), 1);
    // Waits instead of checking at once, so a deletion put off to the event loop counts too.
    QTRY_VERIFY2(first.isNull(), "the first table is gone, not stacked under the second");

    query("[]");
    QCOMPARE(screen->subviews(), formSubviews);
    QVERIFY(!screen->resultsTable());
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("查询时间段内没有您的推荐数据！"));
}

void TestAccountRecords::networkFailureRemovesOldResults()
{
    UserQueryController *screen = open();
    query(twoMonths());
    QVERIFY(screen->resultsTable());

    CannedService::running()->resetConnections();
    screen->searchButtonPressed();
    QVERIFY2(!screen->resultsTable(), "old results leave before the query asks");
    QTRY_VERIFY_WITH_TIMEOUT(!screen->busy(), answerTimeoutMs);
    QCOMPARE(m_harness->alerts().size(), 1);
    QCOMPARE(m_harness->topAlertMessage(), QStringLiteral("数据请求失败，\n请检查您的手机网络！"));
    QCOMPARE(screen->subviews(), formSubviews);
    QCOMPARE(screen->startDateText(), QStringLiteral("201202"));
}

void TestAccountRecords::logsWithoutTheTokenOrTheSuccessLine()
{
    UserQueryController *screen = open();
    // Starts after open(), so the lines compared below are those of the query, not of opening the
    // screen.
    LogCapture log;
    query(twoMonths());
    QVERIFY(screen->resultsTable());
    // The whole list is compared, so a second line in this category fails as well. The request
    // does carry the token, as the range test shows, but the logged parameters leave it out.
    QCOMPARE(log.of("brisa.account"),
        QList<QString> {
            R"(paramDic --->{"endMonth":"201203","opPhone":"13800138000","startMonth":"201202"})" });
    QVERIFY2(!log.anyContains("WebService接口调用成功"), "this screen does not announce its answers");
    QVERIFY(!log.anyContains(storedToken));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
ACCOUNT_CANNED_TEST_MAIN(TestAccountRecords)
#include "tst_account_records.moc"
