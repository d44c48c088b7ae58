// The month chooser's arithmetic: long wheels whose titles repeat the lists, the preselection
// in the middle of the run, wheel moves, and months that have no row.
#include "PickerController.h"
#include "UserQueryController.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The current year is a parameter and not read from the clock, so the expected rows hold in any
// year.
std::unique_ptr<PickerController> chooserUpTo(int currentYear)
{
    return std::make_unique<PickerController>(QRectF(0, 0, 320, 200),
        UserQueryController::yearList(currentYear), UserQueryController::monthNames(),
        UserQueryController::monthCodes());
}

} // namespace

// A wheel is a long run of rows that repeats its list, so a row stands for the entry at row modulo
// list length. The tests tell apart the absolute row on the wheel and the reduced index into the
// list, and drive the controller through its calls without any view.
class TestAccountPicker : public QObject
{
    Q_OBJECT

private slots:
    void yearsReachTheCurrentYear_data();
    void yearsReachTheCurrentYear();
    void titlesRepeatTheLists_data();
    void titlesRepeatTheLists();
    void preselectsInTheMiddleOfTheRun_data();
    void preselectsInTheMiddleOfTheRun();
    void wheelMovesChooseTheMonth_data();
    void wheelMovesChooseTheMonth();
    void onlyTheYearWheelReloads();
    void formatsYearAndMonthName_data();
    void formatsYearAndMonthName();
};

void TestAccountPicker::yearsReachTheCurrentYear_data()
{
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<int>("yearCount");
    QTest::addColumn<QString>("lastYear");
    QTest::addColumn<int>("rows");

    // The run is the number of years times 12 times 100: 16 years give 19200 rows, 17 give 20400
    // and 22 give 26400. The list never ends before 2025.
    QTest::newRow("2012: the fixed list") << 2012 << 16 << "2025" << 19200;
    QTest::newRow("2025: the fixed list") << 2025 << 16 << "2025" << 19200;
    QTest::newRow("2026: one year more") << 2026 << 17 << "2026" << 20400;
    QTest::newRow("2031") << 2031 << 22 << "2031" << 26400;
}

void TestAccountPicker::yearsReachTheCurrentYear()
{
    QFETCH(int, currentYear);
    const QStringList years = UserQueryController::yearList(currentYear);
    QTEST(int(years.size()), "yearCount");
    QCOMPARE(years.first(), QStringLiteral("2010"));
    QTEST(years.last(), "lastYear");
    // The years must follow one another without a gap, because a preset is expected at the index
    // of its year minus 2010.
    for (qsizetype i = 1; i < years.size(); ++i)
        QCOMPARE(years.at(i).toInt(), years.at(i - 1).toInt() + 1);

    const auto chooser = chooserUpTo(currentYear);
    QTEST(chooser->rows(), "rows");
    QCOMPARE(chooser->pickerViewNumberOfRowsInComponent(PickerController::YearComponent), chooser->rows());
    QCOMPARE(chooser->pickerViewNumberOfRowsInComponent(PickerController::MonthComponent), chooser->rows());
    QCOMPARE(chooser->numberOfComponentsInPickerView(), 2);
    QCOMPARE(chooser->pickerViewWidthForComponent(0), 140);
    // Half the run is a multiple of both list lengths.
    QCOMPARE((chooser->rows() / 2) % years.size(), 0);
    // For 17 years the half is 10200, which is 17 times 600 and 12 times 850, so the middle row
    // shows the first entry on both wheels.
    QCOMPARE((chooser->rows() / 2) % 12, 0);
}

void TestAccountPicker::titlesRepeatTheLists_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("component");
    QTest::addColumn<QString>("title");

    // 17 years (2010 to 2026) and 12 months.
    QTest::newRow("first year") << 0 << 0 << "2010";
    QTest::newRow("last year") << 16 << 0 << "2026";
    QTest::newRow("second round") << 17 << 0 << "2010";
    // 20399 is 17 times 1199 plus 16, the index of 2026.
    QTest::newRow("last row of the run") << 20399 << 0 << "2026";
    QTest::newRow("middle of the run") << 10200 << 0 << "2010";
    QTest::newRow("first month") << 0 << 1 << "一月";
    QTest::newRow("twelfth month") << 11 << 1 << "十二月";
    QTest::newRow("thirteenth row") << 12 << 1 << "一月";
    // 20399 is 12 times 1699 plus 11, so the run ends with a full round of months too.
    QTest::newRow("far down") << 20399 << 1 << "十二月";
    // In C++ -1 % 12 is -1, which is no index; the title is expected to wrap to entry 11 instead.
    QTest::newRow("a row before the run") << -1 << 1 << "十二月";
}

void TestAccountPicker::titlesRepeatTheLists()
{
    QFETCH(int, row);
    QFETCH(int, component);
    QTEST(chooserUpTo(2026)->pickerViewTitleForRowForComponent(row, component), "title");
}

void TestAccountPicker::preselectsInTheMiddleOfTheRun_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("yearIndex");
    QTest::addColumn<int>("monthIndex");

    QTest::newRow("March 2012") << "201203" << 2 << 2;
    QTest::newRow("December 2011") << "201112" << 1 << 11;
    QTest::newRow("January 2010") << "201001" << 0 << 0;
    QTest::newRow("this month in 2026") << "202612" << 16 << 11;
    // Months without a row stand on the nearest year and keep the text as the choice.
    QTest::newRow("before the list") << "200912" << 0 << 11;
    // 2030 falls back to index 16, the last year, while April keeps its index 3.
    QTest::newRow("after the list") << "203004" << 16 << 3;
    // 13 is no month code, so the month wheel goes to its first entry while 2012 keeps index 2.
    QTest::newRow("no such month code") << "201213" << 2 << 0;
    QTest::newRow("not a month text") << "abc" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
}

void TestAccountPicker::preselectsInTheMiddleOfTheRun()
{
    QFETCH(QString, date);
    QFETCH(int, yearIndex);
    QFETCH(int, monthIndex);
    const auto chooser = chooserUpTo(2026);
    // Attached before the preset is given, or its signals would be missed.
    QSignalSpy selections(chooser.get(), &PickerController::rowSelected);
    chooser->setDefultDate(date);

    const int middle = chooser->rows() / 2;
    // The current rows are reduced indexes, the selected rows absolute ones: "201203" gives 2 and
    // 2 here, but row 10202 on both wheels below.
    QCOMPARE(chooser->currRowOfYear(), yearIndex);
    QCOMPARE(chooser->currRowOfMonth(), monthIndex);
    QCOMPARE(chooser->selectedRowInComponent(0), middle + yearIndex);
    QCOMPARE(chooser->selectedRowInComponent(1), middle + monthIndex);
    QCOMPARE(selections.size(), 2);
    // One signal for each wheel, the year first.
    QCOMPARE(selections.at(0), (QVariantList { 0, middle + yearIndex, true }));
    QCOMPARE(selections.at(1), (QVariantList { 1, middle + monthIndex, true }));
    QCOMPARE(chooser->pickerViewTitleForRowForComponent(middle + yearIndex, 0),
        chooser->yearsName().at(yearIndex));
    QCOMPARE(chooser->pickerViewTitleForRowForComponent(middle + monthIndex, 1),
        chooser->monthName().at(monthIndex));
    // The choice stays the text that was passed in, even "abc", until a wheel moves.
    QCOMPARE(chooser->outPrintData(), date);
}

void TestAccountPicker::wheelMovesChooseTheMonth_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QList<QPoint>>("moves"); // (row, component), in order
    QTest::addColumn<QString>("chosen");

    const int middle = 10200;
    // Row 10207 modulo 12 is 7, which is August; the year stays as preset.
    QTest::newRow("month wheel alone keeps the year")
        << "201203" << QList<QPoint> { { middle + 7, 1 } } << "201208";
    QTest::newRow("month wheel scrolled far up") << "201203" << QList<QPoint> { { 5, 1 } } << "201206";
    QTest::newRow("year wheel alone keeps the month")
        << "201203" << QList<QPoint> { { middle + 14, 0 } } << "202403";
    // 20399 modulo 17 is 16, so the year becomes 2026.
    QTest::newRow("year wheel far down cycles to 2026")
        << "201203" << QList<QPoint> { { 20399, 0 } } << "202603";
    QTest::newRow("both wheels") << "201203" << QList<QPoint> { { middle + 1, 0 }, { middle + 11, 1 } }
                                 << "201112";
    // Row 10214 modulo 12 is 2 again, so a full round ends on the same month.
    QTest::newRow("one round of months later")
        << "201203" << QList<QPoint> { { middle + 2 + 12, 1 } } << "201203";
    // The year wheel stood on 2010 in place of 2009. Moving the month wheel builds the choice from
    // both wheels, so the year becomes 2010 although that wheel was not touched.
    QTest::newRow("from a month before the list")
        << "200912" << QList<QPoint> { { middle + 10, 1 } } << "201011";
    // Unlike a title, which wraps for row -1, a selection with a negative row is ignored.
    QTest::newRow("a row before the run changes nothing")
        << "201203" << QList<QPoint> { { -1, 0 }, { -3, 1 } } << "201203";
}

void TestAccountPicker::wheelMovesChooseTheMonth()
{
    QFETCH(QString, preset);
    QFETCH(QList<QPoint>, moves);
    const auto chooser = chooserUpTo(2026);
    chooser->setDefultDate(preset);
    for (const QPoint &move : moves)
        chooser->pickerViewDidSelectRowInComponent(move.x(), move.y());
    QTEST(chooser->outPrintData(), "chosen");
    QVERIFY(chooser->currRowOfYear() >= 0 && chooser->currRowOfYear() < chooser->yearsName().size());
    QVERIFY(chooser->currRowOfMonth() >= 0 && chooser->currRowOfMonth() < 12);
}

// The month wheel moves first, so the single reload counted at the end can only come from the year
// wheel. Without a preset, row 3 on both wheels gives 2013 and April.
void TestAccountPicker::onlyTheYearWheelReloads()
{
    const auto chooser = chooserUpTo(2026);
    QSignalSpy reloads(chooser.get(), &PickerController::componentsReloaded);
    chooser->pickerViewDidSelectRowInComponent(3, 1);
    QCOMPARE(reloads.size(), 0);
    chooser->pickerViewDidSelectRowInComponent(3, 0);
    QCOMPARE(reloads.size(), 1);
    QCOMPARE(chooser->outPrintData(), QStringLiteral("201304"));
}

void TestAccountPicker::formatsYearAndMonthName_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("text");

    QTest::newRow("March 2012") << "2012"
                                << "三月"
                                << "201203";
    // This name ends with the name of January, as the next one ends with that of February. A match
    // on part of the name would yield 01 or 02.
    QTest::newRow("November") << "2026"
                              << "十一月"
                              << "202611";
    QTest::newRow("December") << "2010"
                              << "十二月"
                              << "201012";
    // An unknown month name gives an empty text, not a year alone.
    QTest::newRow("a name not in the list") << "2012"
                                            << "十三月"
                                            << "";
}

void TestAccountPicker::formatsYearAndMonthName()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QTEST(chooserUpTo(2026)->formatDate(year, month), "text");
}

QTEST_GUILESS_MAIN(TestAccountPicker)
#include "tst_account_picker.moc"
