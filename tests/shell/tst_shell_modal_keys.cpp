// Alerts, sheets, the progress alert and the SMS composer are modal for the keyboard as for the
// mouse: the real client's window, offscreen, on a loopback service made to order. Each kind of
// overlay is raised as the agent raises it, with a mouse click, and then gets a key: the
// overlay's own buttons answer, nothing beneath it does.
#include "OverlayDriver.h"

#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "BusiRecommendViewController.h"
#include "SearchController.h"
#include "SoapConnection.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// What a key did to the overlay and the screen beneath it.
struct Outcome
{
    bool closes = false;
    int depthChange = 0;
    bool pushesLogin = false;
    bool clearsFavourites = false;
    int urlsOpened = 0;
};

Outcome stays()
{
    return {};
}

Outcome closes(int depthChange = 0)
{
    return { true, depthChange };
}

} // namespace

Q_DECLARE_METATYPE(Overlay)
Q_DECLARE_METATYPE(Outcome)

class TestModalKeys : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

public:
    static PrivateDesktop *desktop;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void overlayOwnsTheKeyboard_data();
    void overlayOwnsTheKeyboard();
    void tabAndSpaceUnderTheProgressAlertLeaveTheAppUsable();
    void returnUnderAnAlertSearchesNothing();

private:
    std::unique_ptr<OverlayDriver> m_app;
};

PrivateDesktop *TestModalKeys::desktop = nullptr;

void TestModalKeys::initTestCase()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();
    desktop->installSmsHandler();
    StoredCredentials::clearAll();
    m_app = std::make_unique<OverlayDriver>(*CannedService::running());
    QVERIFY(m_app->start());
}

void TestModalKeys::cleanupTestCase()
{
    m_app.reset();
    StoredCredentials::clearAll();
}

void TestModalKeys::init()
{
    StoredCredentials::clearAll();
}

void TestModalKeys::cleanup()
{
    QVERIFY(m_app->reset());
}

void TestModalKeys::overlayOwnsTheKeyboard_data()
{
    QTest::addColumn<Overlay>("overlay");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focusAfter"); // the overlay's item that has the keyboard after the keys
    QTest::addColumn<Outcome>("outcome");

    struct Kind
    {
        const char *name;
        Overlay overlay;
        QString firstFocus; // where the keyboard is when it comes up
        QString nextFocus; // after Tab
        QString previousFocus; // after Backtab
        Outcome activated; // Space or Return on the first focus
        Outcome escaped;
    };
    Outcome pushesLogin = closes(1);
    pushesLogin.pushesLogin = true;
    Outcome clears = closes();
    clears.clearsFavourites = true;
    Outcome sends = closes();
    sends.urlsOpened = 1;
    const QList<Kind> kinds {
        { "validation alert", Overlay::Validation, "alertButton0", "alertButton0", "alertButton0", closes(),
            closes() },
        { "progress alert", Overlay::Progress, "topAlert", "topAlert", "topAlert", stays(), stays() },
        { "success alert", Overlay::Success, "alertButton0", "alertButton0", "alertButton0", closes(-1),
            closes(-1) },
        { "login sheet", Overlay::LoginSheet, "sheetButton1", "sheetButton0", "sheetButton0", closes(),
            closes() },
        { "row action sheet", Overlay::RowSheet, "sheetButton3", "sheetButton0", "sheetButton2", closes(),
            closes() },
        // Its "取消" is not a cancel button, but a stray key must not empty the favourites: "取消"
        // has the keyboard first and Escape presses it.
        { "clear-favourites alert", Overlay::ClearFavourites, "alertButton1", "alertButton0", "alertButton0",
            closes(), closes() },
        { "update alert", Overlay::Update, "alertButton0", "alertButton1", "alertButton1", closes(),
            closes() },
        { "composer", Overlay::Composer, "sheetButton1", "sheetButton0", "sheetButton0", closes(), closes() },
    };
    for (const Kind &kind : kinds) {
        const auto row
            = [&](const char *keysName, const QString &keys, const QString &focus, Outcome outcome) {
                  QTest::addRow("%s, %s", kind.name, keysName) << kind.overlay << keys << focus << outcome;
              };
        row("Tab", "Tab", kind.nextFocus, stays());
        row("Backtab", "Backtab", kind.previousFocus, stays());
        row("Space", "Space", kind.activated.closes ? QString() : kind.firstFocus, kind.activated);
        row("Return", "Return", kind.activated.closes ? QString() : kind.firstFocus, kind.activated);
        row("Escape", "Escape", kind.escaped.closes ? QString() : kind.firstFocus, kind.escaped);
        row("typed text", "Backspace 99", kind.firstFocus, stays());
    }
    // The button Tab moves to is the one that acts.
    QTest::newRow("login sheet, Tab Space") << Overlay::LoginSheet << "Tab Space" << QString() << pushesLogin;
    QTest::newRow("clear-favourites alert, Tab Return")
        << Overlay::ClearFavourites << "Tab Return" << QString() << clears;
    QTest::newRow("composer, Tab Return") << Overlay::Composer << "Tab Return" << QString() << sends;
}

void TestModalKeys::overlayOwnsTheKeyboard()
{
    QFETCH(Overlay, overlay);
    QFETCH(QString, keys);
    QFETCH(QString, focusAfter);
    QFETCH(Outcome, outcome);

    OverlayDriver &app = *m_app;
    QVERIFY(app.raise(overlay));
    const Beneath before = app.beneath();
    QTRY_VERIFY2(app.focusIsInTopOverlay(), "the overlay takes the keyboard when it comes up");

    app.press(keys);
    Beneath expected = before;
    if (outcome.closes)
        --expected.overlays;
    expected.depth += outcome.depthChange;
    if (outcome.clearsFavourites)
        expected.favourites = 0;
    expected.urlsOpened += outcome.urlsOpened;
    if (expected.depth != before.depth)
        expected.phoneText = outcome.pushesLogin ? QString() : app.ui().textOf("phoneTextField");
    QTRY_COMPARE(app.beneath().describe(), expected.describe());
    // A key that slipped through to the screen would have shown by now.
    QTest::qWait(100);
    QCOMPARE(app.beneath().describe(), expected.describe());

    if (!focusAfter.isEmpty()) {
        QVERIFY(app.focusIsInTopOverlay());
        QCOMPARE(app.focusItem()->objectName(), focusAfter);
    }
    if (outcome.pushesLogin)
        QTRY_COMPARE(app.ui().textOf("navigationTitle"), QStringLiteral("用户登录"));
    // Closed: the keyboard is back where it was, or on the screen shown now when it changed.
    if (outcome.closes && outcome.clearsFavourites)
        QTRY_VERIFY(app.focusIsOnShownScreen()); // its rows are gone
    else if (outcome.closes && outcome.depthChange == 0)
        QTRY_COMPARE(app.focusBeneath(), app.focusBeforeRaise());
    else if (outcome.closes)
        QTRY_VERIFY(app.focusIsOnShownScreen());
}

void TestModalKeys::tabAndSpaceUnderTheProgressAlertLeaveTheAppUsable()
{
    OverlayDriver &app = *m_app;
    app.logIn();
    app.service().hold(QStringLiteral("0"));
    QPointer<BusiRecommendViewController> screen = app.openRecommendation();
    QVERIFY(screen);
    app.ui().typeInto("phoneTextField", QStringLiteral("13912345678"));
    QVERIFY(app.tap("rightBarButton"));
    QTRY_COMPARE(app.ui().textOf("alertTitle"), QStringLiteral("短信发送中，请稍等..."));

    app.press("Tab Space Tab Space");
    QTRY_COMPARE(app.service().requestCount(), 1);
    QCOMPARE(app.stack()->depth(), 2);
    QCOMPARE(app.ui().textOf("phoneTextField"), QStringLiteral("13912345678"));
    QVERIFY(screen && screen->connection()->busy());

    // The answer comes late; the screen shows it and goes on as usual.
    app.service().release();
    QTRY_COMPARE(app.ui().textOf("alertMessage"), QStringLiteral("短信成功发送，谢谢您的支持！"));
    QVERIFY(app.tap("alertButton0"));
    QTRY_COMPARE(app.stack()->depth(), 1);
    QTRY_VERIFY(app.overlays().shownAlerts().isEmpty());
    QCOMPARE(app.service().requestCount(), 1);
    QVERIFY(app.tap("tabButton2"));
    QTRY_COMPARE(app.ui().textOf("navigationTitle"), QStringLiteral("更多"));
}

void TestModalKeys::returnUnderAnAlertSearchesNothing()
{
    OverlayDriver &app = *m_app;
    auto *search = new SearchController;
    search->setTitle(QStringLiteral("业务搜索"));
    app.stack()->pushViewController(search, false);
    QVERIFY(app.tap("searchField"));
    QVERIFY(app.ui().typeInto("searchField", QStringLiteral("亲友网")));
    QTRY_VERIFY(search->uiSearchBar()->isFirstResponder());

    // A network-status alert comes up while the agent types; Return answers it.
    BRISAUtil::showAlertDialog({}, QStringLiteral("网络无法链接"));
    QTRY_VERIFY(app.focusIsInTopOverlay());
    app.press("Return");
    QTRY_VERIFY(app.overlays().shownAlerts().isEmpty());
    QVERIFY2(!app.ui().findItem("searchRow0"), "no search ran under the alert");

    // The search bar has the keyboard again, with what was typed.
    QTRY_COMPARE(app.focusBeneath(), app.ui().findItem("searchField"));
    QCOMPARE(app.ui().textOf("searchField"), QStringLiteral("亲友网"));
    app.press("Return");
    QTRY_COMPARE(app.ui().textOf("searchRow0"), QStringLiteral("省内亲友网"));
}

int main(int argc, char **argv)
{
    PrivateDesktop privateDesktop;
    TestModalKeys::desktop = &privateDesktop;
    QuickTestWindow::useSoftwareRendering();
    QGuiApplication app(argc, argv);
    CannedService service;
    qputenv(ClientSettings::endpointOverrideVariable, service.endpoint().toUtf8());
    CannedService::running() = &service;
    int result = 0;
    {
        TestModalKeys test;
        result = QTest::qExec(&test, argc, argv);
    }
    CannedService::running() = nullptr;
    return result;
}

#include "tst_shell_modal_keys.moc"
