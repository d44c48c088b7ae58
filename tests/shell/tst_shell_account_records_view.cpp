// The records results as a chart, through the client's real window offscreen on a real
// development service: the demo agent widens the range with the month chooser, switches from
// the table to the chart and back, and the chart shows its months as the accessibility tree
// reads them, keeps its look through a further query and a wider window, and goes with the
// results; at the heights of phones, upright and turned, table and chart keep their frame, the
// switch stays between the fields and them, and the screen scrolls only when they do not fit.
// The chart is grabbed to a PNG for people to look at.
#include "BRISAUtil.h"
#include "PickerController.h"
#include "SoapConnection.h"
#include "UserQueryController.h"
#include "support/ServiceWindow.h"

#include <QAccessible>
#include <QDate>
#include <QTest>

namespace {

constexpr int answerTimeoutMs = 15000;

struct DemoMonth
{
    int monthsAgo;
    int total;
    int succeeded;
};

// The demo agent's records, the oldest first.
const QList<DemoMonth> demoMonths { { 13, 4, 3 }, { 12, 6, 5 }, { 11, 3, 0 }, { 10, 8, 6 }, { 9, 5, 5 },
    { 8, 9, 6 }, { 7, 7, 4 }, { 6, 12, 10 }, { 5, 6, 3 }, { 4, 10, 8 }, { 3, 3, 2 }, { 2, 2, 2 },
    { 1, 5, 4 } };
// The tallest of them, 6 months ago.
constexpr int tallest = 12;

QString monthsAgo(int months)
{
    return QDate::currentDate().addMonths(-months).toString(u"yyyyMM");
}

QRectF frameIn(QQuickItem *item, QQuickItem *view)
{
    return item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
}

} // namespace

class TestAccountRecordsView : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void chartOfAYearOfRecords();
    void resultsKeepTheirFrameAtEveryWindowHeight();

private:
    bool openRecordsLoggedIn();
    // Through the chooser: the field's month, `years` years earlier.
    bool chooseYearsBack(const QString &field, int years);
    bool query();
    // Drags the screen up by the results' title; returns how far the screen scrolled (-1: it
    // never came to rest).
    qreal dragScreenUp();
    QQuickItem *item(const QString &objectName) const { return m_client.item(objectName); }
    UserQueryController *records() const;
    void checkTheFrames();
    void checkTheBars();
    void checkTheAccessibilityTree();

    ServiceWindow m_client;
};

void TestAccountRecordsView::initTestCase()
{
    ServiceWindow::prepare();
}

void TestAccountRecordsView::init()
{
    QVERIFY2(m_client.start(), qPrintable(m_client.lastError()));
}

void TestAccountRecordsView::cleanup()
{
    m_client.stop();
}

UserQueryController *TestAccountRecordsView::records() const
{
    return qobject_cast<UserQueryController *>(m_client.delegate().userNaviController()->topViewController());
}

bool TestAccountRecordsView::openRecordsLoggedIn()
{
    ShellDriver &app = m_client.app();
    return app.tap("tabButton1") && app.waitForScreen(1, "我的荐宝通")
        && m_client.logInFromTheSheet("userRow2", answerTimeoutMs) && app.tap("userRow2")
        && app.waitForScreen(2, "推荐记录");
}

bool TestAccountRecordsView::chooseYearsBack(const QString &field, int years)
{
    ShellDriver &app = m_client.app();
    const QString before = app.ui().textOf(field);
    if (!(app.tap(field) && app.waitForItem("yearWheel")))
        return false;
    QQuickItem *wheel = item("yearWheel");
    wheel->setProperty("currentIndex", wheel->property("currentIndex").toInt() - years);
    const QString chosen = QString::number(before.left(4).toInt() - years) + before.mid(4);
    return app.tap("sheetButton0") && app.waitForText(field, chosen);
}

bool TestAccountRecordsView::query()
{
    UserQueryController *screen = records();
    if (!m_client.app().tap("rightBarButton"))
        return false;
    return QTest::qWaitFor([&] { return !screen->busy(); }, answerTimeoutMs)
        && m_client.app().ui().waitUntilSteady();
}

qreal TestAccountRecordsView::dragScreenUp()
{
    QQuickItem *area = item("screenArea");
    QQuickItem *title = item("resultsTitle");
    QQuickWindow *window = m_client.app().ui().window();
    const QPoint from = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, from - QPoint(0, step * 15), 20);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 150), 20);
    if (!QTest::qWaitFor([&] { return !area->property("moving").toBool(); }, 5000))
        return -1;
    return area->property("contentY").toReal();
}

void TestAccountRecordsView::checkTheFrames()
{
    QQuickItem *view = item("resultsChart")->parentItem();
    const qreal width = view->width();
    QCOMPARE(frameIn(item("resultsChart"), view), QRectF(11, 170, width - 23, 190));
    // Right of "查询结果" on its line, right-aligned.
    const QRectF look = frameIn(item("resultsLook"), view);
    QVERIFY2(look.left() >= 90 && look.right() == width - 10, qPrintable(QString::number(look.left())));
    QVERIFY2(look.top() >= 138 && look.bottom() <= 178, qPrintable(QString::number(look.top())));
}

void TestAccountRecordsView::checkTheBars()
{
    QQuickItem *plot = item("chartPlot");
    QVERIFY(plot);
    const qreal fullHeight = plot->property("fullHeight").toReal();
    QVERIFY(fullHeight >= 80);
    for (qsizetype i = 0; i < demoMonths.size(); ++i) {
        const DemoMonth &month = demoMonths.at(i);
        const QString index = QString::number(i);
        QCOMPARE(m_client.app().ui().textOf("chartMonth" + index), monthsAgo(month.monthsAgo));
        QCOMPARE(m_client.app().ui().textOf("chartTotal" + index), QString::number(month.total));
        QQuickItem *succeeded = item("chartSucceeded" + index);
        QQuickItem *failed = item("chartFailed" + index);
        QVERIFY(succeeded && failed);
        QVERIFY2(succeeded->width() >= 16, qPrintable(index));
        // The parts stack up to the total, on the scale of the tallest month.
        QCOMPARE(succeeded->height(), qreal(qRound(fullHeight * month.succeeded / tallest)));
        QCOMPARE(succeeded->height() + failed->height(), qreal(qRound(fullHeight * month.total / tallest)));
        QCOMPARE(failed->y() + failed->height(), succeeded->y());
    }
    QCOMPARE(m_client.app().ui().textOf("chartSums"), QStringLiteral("合计：推荐80笔，成功58笔，失败22笔"));
}

void TestAccountRecordsView::checkTheAccessibilityTree()
{
    QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(item("resultsChart"));
    QVERIFY(chart);
    QCOMPARE(chart->role(), QAccessible::Chart);
    QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("推荐记录图表"));
    QStringList bars;
    for (int i = 0; i < chart->childCount(); ++i) {
        QAccessibleInterface *child = chart->child(i);
        if (child && child->object() && child->object()->objectName().startsWith(u"chartBar"))
            bars << child->text(QAccessible::Name);
    }
    QStringList expected;
    for (const DemoMonth &month : demoMonths) {
        expected << QStringLiteral("%1：推荐%2笔，成功%3笔，失败%4笔")
                        .arg(monthsAgo(month.monthsAgo))
                        .arg(month.total)
                        .arg(month.succeeded)
                        .arg(month.total - month.succeeded);
    }
    QCOMPARE(bars, expected);

    for (const char *name : { "resultsListButton", "resultsChartButton" }) {
        QAccessibleInterface *segment = QAccessible::queryAccessibleInterface(item(name));
        QVERIFY(segment);
        // One choice of two, read with the chosen one.
        QCOMPARE(segment->role(), QAccessible::RadioButton);
        QVERIFY(segment->state().checkable);
        QCOMPARE(bool(segment->state().checked),
            records()->showsChart() == (qstrcmp(name, "resultsChartButton") == 0));
    }
}

void TestAccountRecordsView::chartOfAYearOfRecords()
{
    ShellDriver &app = m_client.app();
    QVERIFY2(openRecordsLoggedIn(), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("startDateText"), BRISAUtil::lastMonth());

    // From last month a year back to this month: every month of the demo data.
    QVERIFY2(chooseYearsBack("startDateText", 1), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("startDateText"), monthsAgo(13));
    QVERIFY2(query(), qPrintable(app.lastError()));
    QVERIFY2(app.waitForText("resultMonths0", monthsAgo(13)), qPrintable(app.lastError()));

    // "列表" comes chosen: the table, no chart.
    QVERIFY(!records()->showsChart());
    QVERIFY(item("resultsTable"));
    QVERIFY(!item("resultsChart"));
    QCOMPARE(app.ui().accessibleName("resultsListButton"), QStringLiteral("列表"));
    QCOMPARE(app.ui().accessibleName("resultsChartButton"), QStringLiteral("图表"));

    QVERIFY(app.tap("resultsChartButton"));
    QVERIFY2(app.waitForItem("resultsChart"), qPrintable(app.lastError()));
    QVERIFY(records()->showsChart());
    QVERIFY2(!item("resultsTable"), "the chart takes the table's place");
    checkTheFrames();
    checkTheBars();
    checkTheAccessibilityTree();
    m_client.snapshot("records-chart.png");

    // More months than fit: the chart scrolls sideways to the last one.
    QQuickItem *plot = item("chartPlot");
    const qreal overflow = plot->property("contentWidth").toReal() - plot->width();
    QVERIFY(overflow > 0);
    QVERIFY(item("chartScrollIndicator"));
    const QPoint from = plot->mapToScene(QPointF(plot->width() - 20, plot->height() / 2)).toPoint();
    QTest::mousePress(app.ui().window(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 20; ++step)
        QTest::mouseMove(app.ui().window(), from - QPoint(step * 20, 0), 20);
    QTest::mouseRelease(app.ui().window(), Qt::LeftButton, Qt::NoModifier, from - QPoint(400, 0));
    QTRY_VERIFY(!plot->property("moving").toBool());
    QCOMPARE(plot->property("contentX").toReal(), overflow);

    // A further query keeps the chart.
    QVERIFY2(query(), qPrintable(app.lastError()));
    QVERIFY2(app.waitForItem("resultsChart"), qPrintable(app.lastError()));
    QVERIFY(!item("resultsTable"));
    checkTheBars();

    // A wider window: the switch stays right on the title's line, the chart as wide as the table.
    app.ui().window()->resize(480, 640);
    QTRY_COMPARE(item("resultsChart")->parentItem()->width(), 480.0);
    checkTheFrames();
    checkTheBars();
    app.ui().window()->resize(320, 480);
    QTRY_COMPARE(item("resultsChart")->parentItem()->width(), 320.0);

    // Back to the table, and to the chart.
    QVERIFY(app.tap("resultsListButton"));
    QVERIFY2(app.waitForItem("resultsTable"), qPrintable(app.lastError()));
    QVERIFY(!item("resultsChart"));
    QVERIFY(app.tap("resultsChartButton"));
    QVERIFY2(app.waitForItem("resultsChart"), qPrintable(app.lastError()));

    // An empty answer shows no chart, and no switch.
    QVERIFY2(chooseYearsBack("endDateText", 3), qPrintable(app.lastError()));
    QVERIFY2(chooseYearsBack("startDateText", 3), qPrintable(app.lastError()));
    QVERIFY2(query(), qPrintable(app.lastError()));
    QVERIFY2(app.waitForText("alertMessage", "查询时间段内没有您的推荐数据！"), qPrintable(app.lastError()));
    QVERIFY(!item("resultsChart"));
    QVERIFY(!item("resultsLook"));
    QVERIFY(app.tap("alertButton0"));
    QVERIFY2(records()->showsChart(), "the chosen look waits for the next results");
}

void TestAccountRecordsView::resultsKeepTheirFrameAtEveryWindowHeight()
{
    ShellDriver &app = m_client.app();
    QVERIFY2(openRecordsLoggedIn(), qPrintable(app.lastError()));
    QVERIFY2(query(), qPrintable(app.lastError()));
    QVERIFY2(app.waitForText("resultMonths0", BRISAUtil::lastMonth()), qPrintable(app.lastError()));

    for (const QSize size : { QSize(320, 480), QSize(360, 720), QSize(412, 915), QSize(740, 360) }) {
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        app.ui().window()->resize(size);
        QTRY_COMPARE(app.ui().window()->contentItem()->size(), QSizeF(size));
        for (const char *look : { "resultsTable", "resultsChart" }) {
            QVERIFY(app.tap(qstrcmp(look, "resultsChart") == 0 ? "resultsChartButton" : "resultsListButton"));
            QVERIFY2(app.waitForItem(look) && app.ui().waitUntilSteady(), qPrintable(at));
            QQuickItem *results = item(look);
            QQuickItem *view = results->parentItem();
            QQuickItem *area = item("screenArea");
            const QRectF frame(11, 170, view->width() - 23, 190);
            QCOMPARE(frameIn(results, view), frame);
            // The switch lies between the end month's field and the results, touching neither.
            const QRectF lookSwitch = frameIn(item("resultsLook"), view);
            const QRectF endField = frameIn(item("endDateText"), view);
            QVERIFY2(lookSwitch.top() >= endField.bottom() && lookSwitch.bottom() <= frame.top(),
                qPrintable(QStringLiteral("%1 %2: %3 to %4")
                               .arg(at, look)
                               .arg(lookSwitch.top())
                               .arg(lookSwitch.bottom())));

            if (frame.bottom() <= area->height()) {
                // It fits: the screen stands still, the results where their frame puts them.
                QCOMPARE(dragScreenUp(), 0.0);
                QCOMPARE(frameIn(results, area), frame);
            } else {
                // Turned: the screen scrolls, far enough to show the results whole.
                QVERIFY2(dragScreenUp() > 0, qPrintable(at));
                area->setProperty("contentY", area->property("contentHeight").toReal() - area->height());
                QVERIFY2(frameIn(results, area).bottom() <= area->height(), qPrintable(at));
                area->setProperty("contentY", 0);
            }
        }
    }
    app.ui().window()->resize(320, 480);
}

BRISA_SERVICE_TEST_MAIN_BEFORE(TestAccountRecordsView, QuickTestWindow::useSoftwareRendering)
#include "tst_shell_account_records_view.moc"
