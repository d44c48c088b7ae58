// What a screen reader finds on every screen of the three tabs and on each kind of overlay,
// read in process through QAccessible from the client's real window, on a real development
// service on loopback. One table of stops; at each, the window's accessibility tree must read
// every shown text, name every control, give no shown text or control the generic role, keep
// reading order top to bottom, and lead the focus into an open alert or sheet, whose message
// and title its own node reads.
//
// Run on a desktop with an accessibility bus (scripts/with-a11y-desktop, as its ctest twin
// tst_shell_accessibility_bus does), each stop is also read over the real AT-SPI bus by a
// reader that has been up since the start (support/atspi_probe.py): every shown node there must
// have a role, a name where it reads or takes input, states and a place on screen.
//
// BRISA_ACCESSIBILITY_DUMP=1 prints each stop's tree (role, name, description, value, states).
#include "support/ClientShell.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "LoginGate.h"
#include "ScreenOverlays.h"
#include "Toast.h"
#include "support/AccessibilityTree.h"
#include "support/AtspiProbe.h"
#include "support/ScreenFixtures.h"
#include "support/ServiceProcess.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {

// Limit for the waits that depend on an answer from the service, such as the login, the records or
// the version check. Steps that only move between screens use the driver's default limit.
constexpr int answerTimeoutMs = 15000;

// Returns a reference to the pointer, so main() can assign through it. It is null until main()
// does so, and initTestCase() and cleanupTestCase() use it unchecked.
PrivateDesktop *&desktop()
{
    static PrivateDesktop *instance = nullptr;
    return instance;
}

// What lies over the screen at a stop.
enum class Overlay { None, Alert, ProgressAlert, Sheet, Toast };

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

public:
    using Route = bool (TestAccessibility::*)();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyStopReads_data();
    void everyStopReads();

private:
    ShellDriver &app() { return m_client.app(); }
    ScreenOverlays *overlays() { return m_client.delegate().overlays(); }
    // Nothing over the screens, every tab on its first screen, the catalogue tab shown.
    bool reset();
    bool loggedIn();
    // The open alert, sheet or toast reads its message and holds the focus.
    void overlayReads(Overlay overlay);

    bool homeGrid();
    bool searchEditing();
    bool searchResults();
    bool businessList();
    bool rowActionSheet();
    bool descriptionAlert();
    bool favouritesToast();
    bool recommendation();
    bool loginSheet();
    bool familyNetwork();
    bool accountTab();
    bool loginScreen();
    bool personalInformation();
    bool bankInformation();
    bool records();
    bool recordsChart();
    bool monthChooser();
    bool progressAlert();
    bool moreMenu();
    bool accountBinding();
    bool versionAlert();
    bool about();
    bool help();
    bool feedback();
    bool feedbackTypes();
    bool messageComposer();

    ClientShell m_client;
    QPointer<AlertView> m_progress;
    AtspiProbe m_bus;
};

// Lets the two types travel through QVariant, which addColumn() and QFETCH need for the table's
// columns.
Q_DECLARE_METATYPE(TestAccessibility::Route)
Q_DECLARE_METATYPE(Overlay)

void TestAccessibility::initTestCase()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    AccessibilityTree::activate();
    BrisaViews::initialize();
    StoredCredentials::clearAll();
    desktop()->installSmsHandler();
    QVERIFY2(m_client.start(ClientShell::DataFolder::Process), qPrintable(m_client.lastError()));
    if (AtspiProbe::wanted())
        QVERIFY2(m_bus.start(QStringLiteral(BRISA_ATSPI_PROBE_SCRIPT)), qPrintable(m_bus.lastError()));
}

void TestAccessibility::cleanupTestCase()
{
    if (AtspiProbe::wanted())
        m_bus.stop();
    m_client.stop();
    desktop()->removeSmsHandler();
    StoredCredentials::clearAll();
}

// Works from the top down: overlays are closed first, then the screens beneath are popped, and
// only then is the home screen waited for.
bool TestAccessibility::reset()
{
    if (m_progress)
        m_progress->dismissWithClickedButtonIndex(0, false);
    // An alert without a cancel button reports a negative index; button 0 then stands in for it.
    for (AlertView *alert : overlays()->shownAlerts())
        alert->dismissWithClickedButtonIndex(
            alert->cancelButtonIndex() >= 0 ? alert->cancelButtonIndex() : 0, false);
    for (ActionSheet *sheet : overlays()->shownSheets())
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    // Nothing above dismisses toasts, so this wait also gives them up to eight seconds to go by
    // themselves.
    if (!QTest::qWaitFor(
            [this] { return !overlays()->isModal() && overlays()->shownToasts().isEmpty(); }, 8000))
        return false;
    TabBarController *tabs = m_client.delegate().tabBarController();
    // Counts down so that tab 0 is selected last and stays shown: with three tabs the order is 2,
    // 1, 0. Each stack is popped to depth 1, its root, which is never popped.
    for (int tab = tabs->count() - 1; tab >= 0; --tab) {
        tabs->setSelectedIndex(tab);
        NavigationController *stack = tabs->viewControllerAt(tab);
        while (stack->depth() > 1)
            stack->popViewControllerAnimated(false);
    }
    return app().waitForScreen(1, QStringLiteral("荐宝通"));
}

// Logs in at most once: a stored login returns at once, and since reset() leaves credentials
// alone, later rows find it. Otherwise loginScreen() fills in the demo account and the bar button
// submits it. The closing reset() returns to the catalogue tab, so the caller carries on from the
// same place in both cases.
bool TestAccessibility::loggedIn()
{
    if (LoginGate::storedLogin())
        return true;
    return loginScreen() && app().tap("rightBarButton")
        && app().waitForScreen(1, "我的荐宝通", answerTimeoutMs) && reset();
}

bool TestAccessibility::homeGrid()
{
    return app().waitForItem("mosaicButton2");
}

// The cancel button is the sign that the field is being edited; the screen's title alone would be
// there before the tap.
bool TestAccessibility::searchEditing()
{
    return app().tap("rightBarButton") && app().waitForScreen(2, "业务搜索") && app().tap("searchField")
        && app().waitForItem("searchCancelButton");
}

bool TestAccessibility::searchResults()
{
    if (!(searchEditing() && app().type("searchField", "套餐")))
        return false;
    // The key goes to the window, which passes it to the item with the focus, here the field just
    // typed into.
    QTest::keyClick(app().ui().window(), Qt::Key_Return);
    return app().waitForItem("searchRow0");
}

bool TestAccessibility::businessList()
{
    return app().tap("mosaicButton2") && app().waitForScreen(2, "套餐资费") && app().tap("busiRow0")
        && app().waitForScreen(3, "基础套餐");
}

// Taps the row's accessory, not the row: the row itself leads on to the recommendation screen, as
// in recommendation().
bool TestAccessibility::rowActionSheet()
{
    return businessList() && app().tap("busiRow1Accessory") && app().waitForItem("sheetButton1");
}

bool TestAccessibility::descriptionAlert()
{
    return rowActionSheet() && app().tap("sheetButton1") && app().waitForItem("alertButton0");
}

bool TestAccessibility::favouritesToast()
{
    // The toast's text exists before the toast can be seen, so the route also waits until it is
    // more than half opaque.
    return rowActionSheet() && app().tap("sheetButton0") && app().waitForItem("toastText")
        && QTest::qWaitFor([this] { return app().ui().findItem("toast")->opacity() > 0.5; }, 5000);
}

bool TestAccessibility::recommendation()
{
    return businessList() && app().tap("busiRow1") && app().waitForScreen(4, "业务推荐")
        && app().type("phoneTextField", "13912345678");
}

// The check for a stored login must come before the tap, since the same bar button sends the
// recommendation for an agent who is logged in.
bool TestAccessibility::loginSheet()
{
    if (LoginGate::storedLogin())
        return false; // the sheet is offered only while nobody is logged in
    return recommendation() && app().tap("rightBarButton") && app().waitForItem("sheetButton0");
}

// busiRow0 is tapped on two different screens. The wait for depth 3 between the taps makes the
// second one land on the new list.
bool TestAccessibility::familyNetwork()
{
    return app().tap("mosaicButton7") && app().waitForScreen(2, "家庭业务") && app().tap("busiRow0")
        && app().waitForScreen(3, "亲友网") && app().tap("busiRow0") && app().waitForScreen(4, "业务推荐");
}

bool TestAccessibility::accountTab()
{
    return app().tap("tabButton1") && app().waitForScreen(1, "我的荐宝通");
}

// Stops with both fields filled and nothing submitted, which is the stop to be read; loggedIn()
// adds the submitting tap. While logged out, userRow0 raises a sheet whose first button opens this
// screen; once logged in, the same row opens the personal information.
bool TestAccessibility::loginScreen()
{
    if (LoginGate::storedLogin())
        return false; // the login screen is offered only while nobody is logged in
    return accountTab() && app().tap("userRow0") && app().waitForItem("sheetButton0")
        && app().tap("sheetButton0") && app().waitForScreen(2, "用户登录")
        && app().type("userPhoneText", ServiceProcess::demoPhone())
        && app().type("userPwdText", ServiceProcess::demoPassword());
}

// Waits for a value of the demo account and not just for the title, which can show before the
// service has answered.
bool TestAccessibility::personalInformation()
{
    return loggedIn() && accountTab() && app().tap("userRow0") && app().waitForScreen(2, "个人信息")
        && app().waitForText("valueLabel1", "王晓明", answerTimeoutMs);
}

bool TestAccessibility::bankInformation()
{
    return loggedIn() && accountTab() && app().tap("userRow1") && app().waitForScreen(2, "银行账户")
        && app().waitForText("valueLabel0", "王晓明", answerTimeoutMs);
}

// The bar button starts the query. The expected month is computed at run time, so the row does not
// depend on the date of the run.
bool TestAccessibility::records()
{
    return loggedIn() && accountTab() && app().tap("userRow2") && app().waitForScreen(2, "推荐记录")
        && app().tap("rightBarButton")
        && app().waitForText("resultMonths0", BRISAUtil::lastMonth(), answerTimeoutMs);
}

bool TestAccessibility::recordsChart()
{
    return records() && app().tap("resultsChartButton") && app().waitForItem("chartBar0");
}

bool TestAccessibility::monthChooser()
{
    return records() && app().tap("startDateText") && app().waitForItem("yearWheel");
}

bool TestAccessibility::progressAlert()
{
    // The progress alert every request shows, held open: the service answers too soon to
    // catch the one a request shows.
    if (!records())
        return false;
    // No request stands behind this alert, so nothing but the test will close it; the pointer is
    // kept for reset().
    m_progress = BRISAUtil::showHUD(QStringLiteral("请求处理中，请稍候..."), app().topScreen());
    return app().waitForItem("alertSpinner");
}

bool TestAccessibility::moreMenu()
{
    return app().tap("tabButton2") && app().waitForScreen(1, "更多");
}

bool TestAccessibility::accountBinding()
{
    return moreMenu() && app().tap("moreRow0_0") && app().waitForScreen(2, "我的账号");
}

bool TestAccessibility::versionAlert()
{
    return moreMenu() && app().tap("moreRow2_1") && app().waitForItem("alertButton0", answerTimeoutMs);
}

bool TestAccessibility::about()
{
    return moreMenu() && app().tap("moreRow1_0") && app().waitForScreen(2, "关于荐宝通")
        && app().waitForItem("aboutRowText0");
}

bool TestAccessibility::help()
{
    return moreMenu() && app().tap("moreRow1_1") && app().waitForScreen(2, "使用帮助")
        && app().waitForItem("helpRowText0");
}

bool TestAccessibility::feedback()
{
    return moreMenu() && app().tap("moreRow2_2") && app().waitForScreen(2, "用户建议")
        && app().waitForItem("suggestPlaceholder");
}

// Waits for the row with index 5, so at least that far the list is built before the tree is read.
bool TestAccessibility::feedbackTypes()
{
    return feedback() && app().tap("suggestTypeButton") && app().waitForItem("suggestTypeRow5");
}

bool TestAccessibility::messageComposer()
{
    return moreMenu() && app().tap("moreRow2_3") && app().waitForItem("composerBody");
}

// Rows run in the order they are added. "personal information" is the first to call loggedIn(),
// and the login lasts from there on, so "login sheet" and "login screen" must stay ahead of it.
void TestAccessibility::everyStopReads_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<Overlay>("overlay");

    // The catalogue tab. The login sheet and screen come while nobody is logged in.
    QTest::newRow("home grid") << &TestAccessibility::homeGrid << Overlay::None;
    QTest::newRow("search while editing") << &TestAccessibility::searchEditing << Overlay::None;
    QTest::newRow("search results") << &TestAccessibility::searchResults << Overlay::None;
    QTest::newRow("business list") << &TestAccessibility::businessList << Overlay::None;
    QTest::newRow("row action sheet") << &TestAccessibility::rowActionSheet << Overlay::Sheet;
    QTest::newRow("description alert") << &TestAccessibility::descriptionAlert << Overlay::Alert;
    QTest::newRow("favourites toast") << &TestAccessibility::favouritesToast << Overlay::Toast;
    QTest::newRow("recommendation") << &TestAccessibility::recommendation << Overlay::None;
    QTest::newRow("login sheet") << &TestAccessibility::loginSheet << Overlay::Sheet;
    QTest::newRow("family network") << &TestAccessibility::familyNetwork << Overlay::None;
    // The account tab.
    QTest::newRow("account tab") << &TestAccessibility::accountTab << Overlay::None;
    QTest::newRow("login screen") << &TestAccessibility::loginScreen << Overlay::None;
    QTest::newRow("personal information") << &TestAccessibility::personalInformation << Overlay::None;
    QTest::newRow("bank information") << &TestAccessibility::bankInformation << Overlay::None;
    QTest::newRow("records") << &TestAccessibility::records << Overlay::None;
    QTest::newRow("records chart") << &TestAccessibility::recordsChart << Overlay::None;
    // The chooser is checked as a sheet, so everyStopReads() looks for it under "topSheet".
    QTest::newRow("month chooser") << &TestAccessibility::monthChooser << Overlay::Sheet;
    QTest::newRow("progress alert") << &TestAccessibility::progressAlert << Overlay::ProgressAlert;
    // The More tab.
    QTest::newRow("more menu") << &TestAccessibility::moreMenu << Overlay::None;
    QTest::newRow("account binding") << &TestAccessibility::accountBinding << Overlay::None;
    QTest::newRow("version check alert") << &TestAccessibility::versionAlert << Overlay::Alert;
    QTest::newRow("about") << &TestAccessibility::about << Overlay::None;
    QTest::newRow("help") << &TestAccessibility::help << Overlay::None;
    QTest::newRow("feedback") << &TestAccessibility::feedback << Overlay::None;
    // The list of types counts as an alert here: it must be found as "topAlert" and meet the alert
    // checks on name, message and announcement.
    QTest::newRow("feedback types") << &TestAccessibility::feedbackTypes << Overlay::Alert;
    QTest::newRow("message composer") << &TestAccessibility::messageComposer << Overlay::Sheet;
}

void TestAccessibility::everyStopReads()
{
    QFETCH(Route, route);
    QFETCH(Overlay, overlay);
    // Qt's AT-SPI bridge says so of a field whose node has no text interface (the password).
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not implement text interface")));
    QVERIFY2(reset(), "the window does not come back to the home screen");
    AccessibilityTree::events().clear();
    QVERIFY2((this->*route)(), qPrintable(app().lastError()));
    QVERIFY(app().ui().waitUntilSteady());

    QQuickWindow *window = app().ui().window();
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QVERIFY(root);
    if (qEnvironmentVariableIsSet("BRISA_ACCESSIBILITY_DUMP"))
        qInfo("%s", qPrintable(AccessibilityTree::dump(root).join(u'\n')));

    const QStringList faults = AccessibilityTree::audit(window);
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
    overlayReads(overlay);
    if (QTest::currentTestFailed() || !AtspiProbe::wanted())
        return;
    QStringList tree;
    const QStringList busFaults = m_bus.audit(QString::fromUtf8(QTest::currentDataTag()), &tree);
    if (qEnvironmentVariableIsSet("BRISA_ACCESSIBILITY_DUMP"))
        qInfo("over the bus:\n%s", qPrintable(tree.join(u'\n')));
    for (const QString &fault : busFaults)
        qWarning("over the bus: %s", qPrintable(fault));
    QVERIFY2(busFaults.isEmpty(),
        qPrintable(QStringLiteral("%1 faults over the bus, listed above").arg(busFaults.size())));
}

void TestAccessibility::overlayReads(Overlay overlay)
{
    if (overlay == Overlay::None)
        return;
    QQuickWindow *window = app().ui().window();
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    if (overlay == Overlay::Toast) {
        QAccessibleInterface *toast = AccessibilityTree::nodeOf(app().ui().findItem("toast"));
        QVERIFY(toast);
        QCOMPARE(toast->role(), QAccessible::Notification);
        QCOMPARE(toast->text(QAccessible::Name), overlays()->shownToasts().constFirst()->text());
        const bool announced = std::any_of(AccessibilityTree::events().cbegin(),
            AccessibilityTree::events().cend(), [&](const AccessibilityTree::Event &event) {
                return event.type == QAccessible::Alert && event.object == toast->object();
            });
        QVERIFY2(announced, "the toast is not announced");
        return;
    }

    // An alert or sheet: its node, named, reading its message, holding the focus.
    const bool isSheet = overlay == Overlay::Sheet;
    QQuickItem *panelItem = app().ui().findItem(isSheet ? "topSheet" : "topAlert");
    QVERIFY(panelItem);
    QAccessibleInterface *panel = AccessibilityTree::nodeOf(panelItem);
    QVERIFY2(panel, "the top panel has no node");
    QVERIFY2(AccessibilityTree::isWithin(panel, root), "the panel is not in the window's tree");
    QCOMPARE(panel->role(), isSheet ? QAccessible::Dialog : QAccessible::AlertMessage);
    QVERIFY(panel->state().modal);
    QVERIFY2(!panel->text(QAccessible::Name).trimmed().isEmpty(), "the panel has no name");
    if (!isSheet) {
        const AlertView *alert = overlays()->shownAlerts().constLast();
        const QString title = alert->title().isEmpty() ? alert->message() : alert->title();
        QCOMPARE(panel->text(QAccessible::Name), title);
        QVERIFY2(
            AccessibilityTree::spokenWithin(panel).contains(AccessibilityTree::oneLine(alert->message())),
            "the alert's message is not read from its node");
        QCOMPARE(bool(panel->state().busy), overlay == Overlay::ProgressAlert);
        const bool announced = std::any_of(AccessibilityTree::events().cbegin(),
            AccessibilityTree::events().cend(), [&](const AccessibilityTree::Event &event) {
                return event.type == QAccessible::Alert && event.object == panelItem;
            });
        QVERIFY2(announced, "the alert is not announced");
    }
    QAccessibleInterface *focused = AccessibilityTree::nodeOf(window->activeFocusItem());
    QVERIFY2(focused && AccessibilityTree::isWithin(focused, panel), "the focus is not in the panel");
    QVERIFY(focused->state().focused);
}

int main(int argc, char **argv)
{
    // Static, and set before runTests() is called, so the pointer behind desktop() is valid for as
    // long as the tests run.
    static PrivateDesktop privateDesktop;
    desktop() = &privateDesktop;
    return ServiceProcess::runTests(
        argc, argv, [] { return new TestAccessibility; }, [] { QuickTestWindow::useSoftwareRendering(); });
}

#include "tst_shell_accessibility.moc"
