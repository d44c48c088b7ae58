// The client's real window at the sizes of phones, upright and turned (320 x 480, 360 x 720,
// 412 x 915, 740 x 360), on a real development service on loopback. At every screen and overlay
// of the three tabs: the bars, tables and fields span the width; nothing reaches past the
// window's sides; the search's dimming covers every result in sight and an overlay's dimming the
// whole window; the screen's last item comes into sight by scrolling; and every picture has the
// device pixels the window's scale needs (ctest runs this at QT_SCALE_FACTOR 1, 2 and 3); a
// grouped table's picture shows one line between rows and none inside them; and every control Tab
// reaches shows the focus ring, whole and in sight. Each stop is written to a PNG
// (BRISA_TEST_SNAPSHOT_DIR).
#include "support/ClientShell.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "LoginController.h"
#include "ScreenOverlays.h"
#include "support/ScreenFixtures.h"
#include "support/ServiceProcess.h"
#include "support/WindowFit.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

namespace {

// Applies to steps that wait for the service's answer; the other waits keep the driver's default.
constexpr int answerTimeoutMs = 15000;
// Tables and fields keep the margins they have on the narrowest phone.
constexpr qreal sideMargin = 16;

// Returned by reference so that main() can set the pointer before the tests run. It is null until
// then, and the desktop itself belongs to main().
PrivateDesktop *&desktop()
{
    static PrivateDesktop *instance = nullptr;
    return instance;
}

} // namespace

class TestPhoneFit : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void everyStopFitsTheWindow_data();
    void everyStopFitsTheWindow();

private:
    enum class Dimming { None, Results, Window };
    struct Stop
    {
        const char *name;
        bool (TestPhoneFit::*open)();
        QStringList spanning; // besides the navigation bar and the tab bar
        QString last; // comes into sight by scrolling; "name*": the one with the highest number
        Dimming dimming = Dimming::None;
        QString tableRows = {}; // the rows of a grouped table, as a pattern of their names
    };
    // The position in this list is the value stored in each data row, so both the data function
    // and the test read the same list.
    static const QList<Stop> &stops();

    ShellDriver &app() const { return m_client.app(); }
    QQuickWindow *window() const { return m_client.delegate().window(); }
    // Scrolls the item into sight, then taps it.
    bool tapShown(const QString &objectName);
    QQuickItem *lastOf(const QString &pattern) const;
    // The shown items whose names match the pattern, wholly in sight in the screen's area.
    QList<const QQuickItem *> shownRows(const QString &pattern) const;
    // Tabs round the stop: each control shows one focus ring, whole and in the window.
    void checkFocusRings(QSize size);
    bool logIn();

    bool home() { return app().waitForScreen(1, "荐宝通"); }
    bool search();
    bool searchEditing();
    bool busiList();
    bool rowSheet();
    bool description();
    bool recommend();
    bool family();
    bool login();
    bool account() { return tapShown("tabButton1") && app().waitForScreen(1, "我的荐宝通"); }
    bool info();
    bool bank();
    bool records();
    // The openers build on each other: this one first goes all the way to the filled records, then
    // switches to the chart.
    bool recordsChart()
    {
        return records() && tapShown("resultsChartButton") && app().waitForItem("resultsChart");
    }
    bool monthChooser();
    bool more() { return tapShown("tabButton2") && app().waitForScreen(1, "更多"); }
    bool binding();
    bool about();
    bool help();
    bool feedback();
    bool feedbackTypes();
    bool composer();

    ClientShell m_client;
};

const QList<TestPhoneFit::Stop> &TestPhoneFit::stops()
{
    static const QList<Stop> all {
        { "home", &TestPhoneFit::home, { "mosaicGrid" }, "mosaicButton*" },
        { "search", &TestPhoneFit::search, { "searchTable" }, "searchRow*" },
        { "search-editing", &TestPhoneFit::searchEditing, { "searchTable" }, {}, Dimming::Results },
        { "busi-list", &TestPhoneFit::busiList, { "busiTable" }, "busiRow*", Dimming::None, "busiRow\\d+" },
        { "row-sheet", &TestPhoneFit::rowSheet, {}, "sheetButton3", Dimming::Window },
        { "description", &TestPhoneFit::description, {}, "alertButton0", Dimming::Window },
        { "busi-recommend", &TestPhoneFit::recommend, { "scrollView", "phoneTextField" },
            "busiDescTextView" },
        { "qinyou-recommend", &TestPhoneFit::family,
            { "scrollView", "mainPhoneTextField", "subPhoneTextField" }, "busiDescTextView" },
        { "login", &TestPhoneFit::login, { "userPhoneText", "userPwdText" }, "loginHint" },
        { "account", &TestPhoneFit::account, { "userTable" }, "userRow2", Dimming::None, "userRow\\d+" },
        { "info", &TestPhoneFit::info, { "userInfoTable" }, "valueRow*", Dimming::None, "valueRow\\d+" },
        { "bank", &TestPhoneFit::bank, { "userBankTable" }, "valueRow*", Dimming::None, "valueRow\\d+" },
        { "records", &TestPhoneFit::records, { "startDateText", "endDateText", "resultsTable" },
            "resultsTable" },
        { "records-chart", &TestPhoneFit::recordsChart, { "resultsChart" }, "resultsChart" },
        { "month-chooser", &TestPhoneFit::monthChooser, {}, "sheetButton1", Dimming::Window },
        { "more", &TestPhoneFit::more, { "moreTable" }, "moreRow2_3", Dimming::None, "moreRow\\d+_\\d+" },
        { "binding", &TestPhoneFit::binding, { "userPhoneText", "userPwdText" }, "userPwdText" },
        { "about", &TestPhoneFit::about, { "textTable" }, "aboutRowText*" },
        { "help", &TestPhoneFit::help, { "textTable" }, "helpRowText*" },
        { "feedback", &TestPhoneFit::feedback, { "suggestTypeButton", "suggestContentText" },
            "suggestContentCell" },
        { "feedback-types", &TestPhoneFit::feedbackTypes, {}, "alertButton0", Dimming::Window },
        { "composer", &TestPhoneFit::composer, {}, "composerBody", Dimming::Window },
    };
    return all;
}

void TestPhoneFit::initTestCase()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();
    // Cleared before the client starts, so that it comes up logged out; logIn() relies on the
    // login being offered.
    StoredCredentials::clearAll();
    desktop()->installSmsHandler();
    QVERIFY2(m_client.start(ClientShell::DataFolder::Process), qPrintable(m_client.lastError()));
    QVERIFY2(logIn(), qPrintable(app().lastError()));
    // logIn() ends on the second tab, while the first stop has to start from the first.
    cleanup();
}

void TestPhoneFit::cleanupTestCase()
{
    m_client.stop();
    desktop()->removeSmsHandler();
    StoredCredentials::clearAll();
}

// Logged out, the first account row opens a sheet whose first button leads to the login; logged
// in, the same row opens the personal data, as info() uses it. This can therefore run only once,
// before the stops.
bool TestPhoneFit::logIn()
{
    if (!(account() && app().tap("userRow0") && app().tap("sheetButton0")
            && app().waitForScreen(2, "用户登录") && app().type("userPhoneText", ServiceProcess::demoPhone())
            && app().type("userPwdText", ServiceProcess::demoPassword()) && app().tap("rightBarButton")))
        return false;
    return app().waitForScreen(1, "我的荐宝通", answerTimeoutMs);
}

// Runs after every row, also a failed one, and brings the client back to its first screen without
// logging out. Overlays are closed before the screens below them are popped.
void TestPhoneFit::cleanup()
{
    ScreenOverlays *overlays = m_client.delegate().overlays();
    for (AlertView *alert : overlays->shownAlerts())
        alert->dismissWithClickedButtonIndex(std::max(0, alert->cancelButtonIndex()), false);
    for (ActionSheet *sheet : overlays->shownSheets())
        sheet->dismissWithClickedButtonIndex(std::max(0, sheet->cancelButtonIndex()), false);
    TabBarController *tabs = m_client.delegate().tabBarController();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        NavigationController *stack = tabs->viewControllerAt(tab);
        // Stops at depth 1 to keep each tab's root screen. The loop relies on an unanimated pop
        // lowering the depth at once.
        while (stack->depth() > 1)
            stack->popViewControllerAnimated(false);
    }
    tabs->setSelectedIndex(0);
    QVERIFY2(app().waitForScreen(1, "荐宝通"), qPrintable(app().lastError()));
}

// Waiting comes first, because the item may not exist until the screen has been built, and
// reveal() needs a found item. A tap on something still scrolled out of sight would miss it.
bool TestPhoneFit::tapShown(const QString &objectName)
{
    if (!app().waitForItem(objectName))
        return false;
    WindowFit::reveal(app().ui().findItem(objectName));
    return app().tap(objectName);
}

QQuickItem *TestPhoneFit::lastOf(const QString &pattern) const
{
    if (!pattern.endsWith(u'*'))
        return app().ui().findItem(pattern);
    // The last of a list's rows is made only where it is in sight.
    WindowFit::scrollListsToTheirEnds(window());
    const QRegularExpression numbered(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(pattern.chopped(1)) + QStringLiteral("(\\d+)")));
    QQuickItem *last = nullptr;
    int highest = -1;
    const auto visit = [&](const auto &self, QQuickItem *item) -> void {
        if (!item->isVisible())
            return;
        const QRegularExpressionMatch match = numbered.match(item->objectName());
        if (match.hasMatch() && match.captured(1).toInt() > highest) {
            highest = match.captured(1).toInt();
            last = item;
        }
        for (QQuickItem *child : item->childItems())
            self(self, child);
    };
    visit(visit, window()->contentItem());
    return last;
}

QList<const QQuickItem *> TestPhoneFit::shownRows(const QString &pattern) const
{
    const QRegularExpression name(QRegularExpression::anchoredPattern(pattern));
    const QRectF area = WindowFit::shownRect(app().ui().findItem("screenArea"));
    QList<const QQuickItem *> rows;
    const auto visit = [&](const auto &self, const QQuickItem *item) -> void {
        if (!item->isVisible())
            return;
        if (name.match(item->objectName()).hasMatch() && area.contains(WindowFit::sceneRect(item)))
            rows << item;
        for (const QQuickItem *child : item->childItems())
            self(self, child);
    };
    visit(visit, window()->contentItem());
    return rows;
}

void TestPhoneFit::checkFocusRings(QSize size)
{
    QTest::keyClick(window(), Qt::Key_Shift); // the keyboard from now on
    QList<QQuickItem *> reached;
    for (int presses = 0; presses < 60; ++presses) {
        QTest::keyClick(window(), Qt::Key_Tab);
        QQuickItem *focus = window()->activeFocusItem();
        if (!focus || reached.contains(focus))
            break;
        reached << focus;
        const QList<QQuickItem *> rings = WindowFit::focusRings(window());
        QVERIFY2(rings.size() == 1,
            qPrintable(WindowFit::describe(focus) + " shows rings: " + QString::number(rings.size())));
        const QRectF ring = WindowFit::sceneRect(rings[0]);
        QVERIFY2(WindowFit::shownRect(rings[0]) == ring && QRectF(QPointF(0, 0), QSizeF(size)).contains(ring),
            qPrintable(WindowFit::describe(focus) + ", its ring " + WindowFit::describe(rings[0])));
    }
    QVERIFY2(!reached.isEmpty(), "Tab reaches a control");
}

bool TestPhoneFit::search()
{
    // An empty text lists every business: more rows than the screen holds.
    if (!(tapShown("rightBarButton") && app().waitForScreen(2, "业务搜索") && tapShown("searchField")))
        return false;
    // The key goes to the window, which passes it to the focused item; the tap on the field above
    // has given it the focus.
    QTest::keyClick(window(), Qt::Key_Return);
    return app().waitForItem("searchRow0");
}

bool TestPhoneFit::searchEditing()
{
    // Scrolled to the last result, the field is out of sight: the keyboard reaches it by Tab.
    if (!search())
        return false;
    // search() has waited for searchRow0, so there is a row to find here.
    WindowFit::reveal(lastOf("searchRow*"));
    app().ui().findItem("searchField")->forceActiveFocus(Qt::TabFocusReason);
    // The cancel button shows that the field is being edited, the state in which the results are
    // dimmed.
    return app().waitForItem("searchCancelButton");
}

bool TestPhoneFit::busiList()
{
    return tapShown("mosaicButton2") && app().waitForScreen(2, "套餐资费") && tapShown("busiRow0")
        && app().waitForScreen(3, "基础套餐");
}

// The accessory at the row's side opens the sheet, while a tap on the row itself opens the
// recommendation, as recommend() does.
bool TestPhoneFit::rowSheet()
{
    return busiList() && tapShown("busiRow1Accessory") && app().waitForItem("sheetButton3");
}

bool TestPhoneFit::description()
{
    return rowSheet() && app().tap("sheetButton1") && app().waitForItem("alertButton0");
}

bool TestPhoneFit::recommend()
{
    return busiList() && tapShown("busiRow1") && app().waitForScreen(4, "业务推荐");
}

// Ends at the same depth and title as recommend(), but on the screen with two phone fields.
bool TestPhoneFit::family()
{
    return tapShown("mosaicButton7") && app().waitForScreen(2, "家庭业务") && tapShown("busiRow0")
        && app().waitForScreen(3, "亲友网") && tapShown("busiRow0") && app().waitForScreen(4, "业务推荐");
}

bool TestPhoneFit::login()
{
    // Logged in, no screen offers the login: it is pushed as a screen offering it would.
    auto *screen = new LoginController;
    // The title must be set by hand, since waitForScreen() tells screens apart by depth and title.
    screen->setTitle(QStringLiteral("用户登录"));
    app().stack()->pushViewController(screen, false);
    return app().waitForScreen(2, "用户登录");
}

// The screen appears before its values do. Waiting for the name keeps the checks from measuring
// rows that are still empty.
bool TestPhoneFit::info()
{
    return account() && tapShown("userRow0") && app().waitForScreen(2, "个人信息")
        && app().waitForText("valueLabel1", "王晓明", answerTimeoutMs);
}

bool TestPhoneFit::bank()
{
    return account() && tapShown("userRow1") && app().waitForScreen(2, "银行账户")
        && app().waitForText("valueLabel0", "王晓明", answerTimeoutMs);
}

// The right bar button sends the query; the stop counts as reached once the first result shows
// last month.
bool TestPhoneFit::records()
{
    return account() && tapShown("userRow2") && app().waitForScreen(2, "推荐记录")
        && tapShown("rightBarButton")
        && app().waitForText("resultMonths0", BRISAUtil::lastMonth(), answerTimeoutMs);
}

bool TestPhoneFit::monthChooser()
{
    return records() && tapShown("startDateText") && app().waitForItem("yearWheel");
}

bool TestPhoneFit::binding()
{
    return more() && tapShown("moreRow0_0") && app().waitForScreen(2, "我的账号");
}

bool TestPhoneFit::about()
{
    return more() && tapShown("moreRow1_0") && app().waitForScreen(2, "关于荐宝通")
        && app().waitForItem("aboutRowText0");
}

bool TestPhoneFit::help()
{
    return more() && tapShown("moreRow1_1") && app().waitForScreen(2, "使用帮助")
        && app().waitForItem("helpRowText0");
}

bool TestPhoneFit::feedback()
{
    return more() && tapShown("moreRow2_2") && app().waitForScreen(2, "用户建议")
        && app().waitForItem("suggestPlaceholder");
}

// Waits for the sixth type instead of the alert alone, so the list is filled before it is
// measured.
bool TestPhoneFit::feedbackTypes()
{
    return feedback() && tapShown("suggestTypeButton") && app().waitForItem("suggestTypeRow5");
}

bool TestPhoneFit::composer()
{
    return more() && tapShown("moreRow2_3") && app().waitForItem("composerBody");
}

// Makes one row per size and stop: 22 stops give 88 rows at four sizes, or 22 when scaled. An
// unset or non-integer QT_SCALE_FACTOR reads as 0 and so gets all four sizes.
void TestPhoneFit::everyStopFitsTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("stop");
    // At 2 and 3 device pixels per point what changes is how sharp the pictures are, which one
    // size shows for every screen; the layout is the same in points.
    const bool scaled = qEnvironmentVariableIntValue("QT_SCALE_FACTOR") > 1;
    const QList<QSize> sizes = scaled
        ? QList<QSize> { QSize(360, 720) }
        : QList<QSize> { QSize(320, 480), QSize(360, 720), QSize(412, 915), QSize(740, 360) };
    for (const QSize size : sizes) {
        for (int stop = 0; stop < stops().size(); ++stop)
            QTest::addRow("%dx%d %s", size.width(), size.height(), stops()[stop].name) << size << stop;
    }
}

void TestPhoneFit::everyStopFitsTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(int, stop);
    const Stop &at = stops()[stop];
    window()->resize(size);
    QTRY_COMPARE(window()->contentItem()->size(), QSizeF(size));
    QVERIFY2((this->*at.open)(), qPrintable(app().lastError()));
    const qreal scale = window()->effectiveDevicePixelRatio();
    const QString picture = QStringLiteral("fit-%1x%2@%3x-%4.png")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(scale)
                                .arg(QString::fromLatin1(at.name));
    QVERIFY2(app().grab(QFileInfo(QuickTestWindow::snapshotPath(picture)).path(), picture),
        qPrintable(app().lastError()));

    for (const QString &name : QStringList { "navigationBar", "tabBar" } + at.spanning) {
        QQuickItem *item = app().ui().findItem(name);
        QVERIFY2(item, qPrintable(name));
        QVERIFY2(WindowFit::spansTheWidth(item, sideMargin), qPrintable(WindowFit::describe(item)));
    }
    const QStringList beyond = WindowFit::beyondTheSides(window());
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond.join(u'\n')));
    const QStringList blurry = WindowFit::blurryImages(window());
    QVERIFY2(blurry.isEmpty(), qPrintable(blurry.join(u'\n')));

    if (!at.tableRows.isEmpty()) {
        const QList<const QQuickItem *> rows = shownRows(at.tableRows);
        QVERIFY2(rows.size() >= 2, qPrintable(at.tableRows));
        const QStringList lines = WindowFit::tableLines(window()->grabWindow(), scale, rows);
        QCOMPARE(lines.join(u'\n'), WindowFit::oneLineBetweenRows(rows).join(u'\n'));
    }

    if (at.dimming == Dimming::Results) {
        // Everything of the screen in sight below the search bar.
        QQuickItem *overlay = app().ui().findItem("disableViewOverlay");
        QVERIFY(overlay);
        QTRY_COMPARE(overlay->opacity(), 0.6);
        QQuickItem *area = app().ui().findItem("screenArea");
        const QRectF results = WindowFit::shownRect(area).adjusted(0, 40, 0, 0);
        QVERIFY2(WindowFit::shownRect(overlay) == results, qPrintable(WindowFit::describe(overlay)));
    } else if (at.dimming == Dimming::Window) {
        QQuickItem *dim = app().ui().findItem("overlayDimming");
        QVERIFY(dim);
        QCOMPARE(WindowFit::sceneRect(dim), QRectF(QPointF(0, 0), QSizeF(size)));
    }

    checkFocusRings(size);

    if (!at.last.isEmpty()) {
        QQuickItem *last = lastOf(at.last);
        QVERIFY2(last, qPrintable(at.last));
        const WindowFit::Reach reach = WindowFit::reveal(last);
        QVERIFY2(reach.shown, qPrintable(WindowFit::describe(last) + " scrolled by " + reach.flickable));
        // In sight inside the screen's area, not under the tab bar or beside the window.
        if (at.dimming == Dimming::None) {
            QQuickItem *area = app().ui().findItem("screenArea");
            QVERIFY2(WindowFit::shownRect(area).contains(WindowFit::sceneRect(last)),
                qPrintable(WindowFit::describe(last)));
        } else {
            QVERIFY(QRectF(QPointF(0, 0), QSizeF(size)).contains(WindowFit::sceneRect(last)));
        }
    }
}

int main(int argc, char **argv)
{
    // Static, so it outlives the tests, which reach it through desktop(). The pointer is set
    // before runTests() because initTestCase() uses it without checking for null.
    static PrivateDesktop privateDesktop;
    desktop() = &privateDesktop;
    // The test object is passed as a factory, not as a finished object, so its client is not
    // constructed until runTests() asks for it.
    return ServiceProcess::runTests(
        argc, argv, [] { return new TestPhoneFit; }, [] { QuickTestWindow::useSoftwareRendering(); });
}

#include "tst_shell_phone_fit.moc"
