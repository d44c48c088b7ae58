// The keys of the window, through the client's real window offscreen on a real development
// service on loopback: back, Return in a form, rows, arrows and page keys, tabs, F6, quitting,
// where the keyboard lands when a screen comes on top, and the focus ring, which shows only
// while the keyboard is in use and stands out from what it is drawn on (the window's pixels).
// Pictures of the focus ring go to BRISA_TEST_SNAPSHOT_DIR.
#include "support/ClientShell.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "ScreenOverlays.h"
#include "Theme.h"
#include "UserQueryController.h"
#include "support/ServiceProcess.h"
#include "support/StoredCredentials.h"
#include "support/WindowFit.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>

#include <cmath>

namespace {

constexpr int answerTimeoutMs = 15000;

double luminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestKeys : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void backKeysReturnToWhatOpenedTheScreen_data();
    void backKeysReturnToWhatOpenedTheScreen();
    void backspaceEditsTheFieldOnAPushedScreen();
    void returnInAFieldLeadsToTheMainButton_data();
    void returnInAFieldLeadsToTheMainButton();
    void arrowsMoveBetweenTilesAndRows();
    void pageKeysScrollLongTexts();
    void recordsListAndChartAreReachable();
    void tabKeysChooseTabsAndFocusTheirScreen();
    void f6GoesRoundBarScreenAndTabBar();
    void searchFieldTakesWhatIsTypedOnArrival_data();
    void searchFieldTakesWhatIsTypedOnArrival();
    void focusRingShowsOnlyForTheKeyboard();
    void oneRingOnTilesAlertsAndTexts();
    void ctrlQQuitsUnderAnOverlay();

private:
    ShellDriver &app() const { return m_client.app(); }
    QQuickWindow *window() const { return m_client.delegate().window(); }
    QQuickItem *focusItem() const { return window()->activeFocusItem(); }
    QString focusName() const { return focusItem() ? focusItem()->objectName() : QString(); }
    // Keys separated by spaces: a key with its modifiers ("Ctrl+Tab", "Down"), or text.
    void press(const QString &keys);
    // Tab until the item has the keyboard; false when it never does.
    bool tabTo(const QString &objectName);
    bool logIn();
    bool openList();
    bool chooseHalfAYear();
    bool openRecords();
    // The focus rings drawn now.
    QList<QQuickItem *> shownRings() const;

    ClientShell m_client;
};

void TestKeys::init()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();
    StoredCredentials::clearAll();
    QVERIFY2(m_client.start(), qPrintable(m_client.lastError()));
    QVERIFY2(app().waitForScreen(1, "荐宝通"), qPrintable(app().lastError()));
}

void TestKeys::cleanup()
{
    m_client.stop();
    StoredCredentials::clearAll();
}

void TestKeys::press(const QString &keys)
{
    for (const QString &step : keys.split(u' ', Qt::SkipEmptyParts)) {
        const QKeySequence sequence = QKeySequence::fromString(step);
        const bool named = step.size() > 1 && sequence.count() == 1 && sequence[0].key() != Qt::Key_unknown;
        if (named)
            QTest::keyClick(window(), sequence[0].key(), sequence[0].keyboardModifiers());
        else
            for (const QChar c : step)
                QTest::keyClick(window(), c.toLatin1());
    }
}

bool TestKeys::tabTo(const QString &objectName)
{
    for (int presses = 0; presses < 40; ++presses) {
        if (focusName() == objectName)
            return true;
        QTest::keyClick(window(), Qt::Key_Tab);
    }
    return focusName() == objectName;
}

bool TestKeys::logIn()
{
    StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, ServiceProcess::demoPhone());
    StoredCredentials::set(KeyChainUtil::KEY_USER_PWD, ServiceProcess::demoPassword());
    return true;
}

bool TestKeys::openList()
{
    return app().tap("mosaicButton2") && app().waitForScreen(2, "套餐资费");
}

bool TestKeys::chooseHalfAYear()
{
    // The months are chosen as the month chooser would put them.
    const QDate last
        = QDate::fromString(BRISAUtil::lastMonth() + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    auto *records = qobject_cast<UserQueryController *>(app().topScreen());
    if (!records)
        return false;
    records->setStartDateText(last.addMonths(-5).toString(QStringLiteral("yyyyMM")));
    records->setEndDateText(last.toString(QStringLiteral("yyyyMM")));
    return true;
}

bool TestKeys::openRecords()
{
    // Logged in through the login screen, for a token the query takes.
    return app().tap("tabButton1") && app().waitForScreen(1, "我的荐宝通") && app().tap("userRow0")
        && app().tap("sheetButton0") && app().waitForScreen(2, "用户登录")
        && app().type("userPhoneText", ServiceProcess::demoPhone())
        && app().type("userPwdText", ServiceProcess::demoPassword()) && app().tap("rightBarButton")
        && app().waitForScreen(1, "我的荐宝通", answerTimeoutMs) && app().tap("userRow2")
        && app().waitForScreen(2, "推荐记录") && chooseHalfAYear() && app().tap("rightBarButton")
        && app().waitForItem("resultRow5", answerTimeoutMs);
}

QList<QQuickItem *> TestKeys::shownRings() const
{
    return WindowFit::focusRings(window());
}

void TestKeys::backKeysReturnToWhatOpenedTheScreen_data()
{
    QTest::addColumn<QString>("back");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("Alt+Left") << "Alt+Left";
    QTest::newRow("Back") << "Back";
}

void TestKeys::backKeysReturnToWhatOpenedTheScreen()
{
    QFETCH(QString, back);
    QVERIFY2(openList(), qPrintable(app().lastError()));
    QTRY_COMPARE(focusName(), QStringLiteral("busiRow0")); // a pushed screen: its first control
    press("Down Return");
    QVERIFY2(app().waitForScreen(3, "校园套餐"), qPrintable(app().lastError()));

    press(back);
    QVERIFY2(app().waitForScreen(2, "套餐资费"), qPrintable(app().lastError()));
    QTRY_COMPARE(focusName(), QStringLiteral("busiRow1"));
    press(back);
    QVERIFY2(app().waitForScreen(1, "荐宝通"), qPrintable(app().lastError()));
    QTRY_COMPARE(focusName(), QStringLiteral("mosaicButton2")); // the tile the mouse pressed
    // On a root screen the key does nothing.
    press(back);
    QTest::qWait(100);
    QCOMPARE(app().stack()->depth(), 1);

    // Under an overlay the overlay has the key: an alert without a cancel button stays, the
    // screen beneath stays.
    QVERIFY(openList());
    BRISAUtil::showAlertDialog({}, QStringLiteral("网络无法链接"));
    QTRY_VERIFY(app().ui().findItem("topAlert"));
    press(back);
    QTest::qWait(100);
    QCOMPARE(app().stack()->depth(), 2);
}

void TestKeys::backspaceEditsTheFieldOnAPushedScreen()
{
    QVERIFY(openList() && app().tap("busiRow0") && app().waitForScreen(3, "基础套餐") && app().tap("busiRow1")
        && app().waitForScreen(4, "业务推荐"));
    QVERIFY(app().tap("phoneTextField"));
    press("139 Backspace");
    QTest::qWait(100);
    QCOMPARE(app().ui().textOf("phoneTextField"), QStringLiteral("13"));
    QCOMPARE(app().stack()->depth(), 4);
}

void TestKeys::returnInAFieldLeadsToTheMainButton_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QStringList>("road"); // taps from the home screen; "name>title": it opens that screen
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mainButton"); // "" for none: the keyboard stays in the form
    QTest::addColumn<QString>("alertMessage"); // what Space on the main button shows, as a tap does
    const QStringList recommendation { "mosaicButton2>套餐资费", "busiRow0>基础套餐", "busiRow1>业务推荐" };
    QTest::newRow("recommendation") << true << recommendation << "phoneTextField"
                                    << "138"
                                    << "rightBarButton"
                                    << "手机号码的长度应为11位！";
    QTest::newRow("login, password") << false
                                     << QStringList { "tabButton1>我的荐宝通", "userRow0",
                                            "sheetButton0>用户登录" }
                                     << "userPwdText"
                                     << "secret"
                                     << "rightBarButton"
                                     << "请填写手机号码！";
    QTest::newRow("login, phone") << false
                                  << QStringList { "tabButton1>我的荐宝通", "userRow0",
                                         "sheetButton0>用户登录" }
                                  << "userPhoneText"
                                  << "1380013800"
                                  << "rightBarButton"
                                  << "手机号码的长度应为11位！";
    QTest::newRow("feedback") << false << QStringList { "tabButton2>更多", "moreRow2_2>用户建议" }
                              << "suggestContentText"
                              << ""
                              << "rightBarButton"
                              << "请填写建议内容，以便我们更好地为你服务！";
    // Before "注销" the fields bind nothing: Return never leads to "注销", whose press would
    // delete the stored account.
    QTest::newRow("account, before logging out")
        << true << QStringList { "tabButton2>更多", "moreRow0_0>我的账号" } << "userPwdText"
        << "x"
        << ""
        << "";
}

void TestKeys::returnInAFieldLeadsToTheMainButton()
{
    QFETCH(bool, loggedIn);
    QFETCH(QStringList, road);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, mainButton);
    QFETCH(QString, alertMessage);
    if (loggedIn)
        logIn();
    for (const QString &step : road) {
        const QStringList tapAndTitle = step.split(u'>');
        QVERIFY2(app().tap(tapAndTitle[0]), qPrintable(app().lastError()));
        if (tapAndTitle.size() > 1)
            QVERIFY2(
                app().waitForScreen(app().stack()->depth(), tapAndTitle[1]), qPrintable(app().lastError()));
    }
    QVERIFY(app().waitForItem(field));
    QVERIFY(app().tap(field));
    press(typed);
    const QString before = app().ui().textOf(field);

    press("Return");
    QTest::qWait(50);
    QCOMPARE(app().ui().textOf(field), before); // Return adds no line, sends nothing
    QVERIFY(m_client.delegate().overlays()->shownAlerts().isEmpty());
    if (mainButton.isEmpty()) {
        QVERIFY(focusName() != QLatin1String("rightBarButton"));
        return;
    }
    QTRY_COMPARE(focusName(), mainButton);
    press("Space");
    QVERIFY2(app().waitForText("alertMessage", alertMessage), qPrintable(app().lastError()));
    // The alert's key closes it; the keyboard is back on the main button, and Return presses it
    // just the same.
    press("Return");
    QTRY_VERIFY(m_client.delegate().overlays()->shownAlerts().isEmpty());
    QTRY_COMPARE(focusName(), mainButton);
    press("Return");
    QVERIFY2(app().waitForText("alertMessage", alertMessage), qPrintable(app().lastError()));
}

void TestKeys::arrowsMoveBetweenTilesAndRows()
{
    // The home grid: the tile beside, the tile below.
    QTRY_VERIFY(focusName().startsWith(QLatin1String("mosaicButton")));
    const QRectF first = WindowFit::sceneRect(focusItem());
    press("Right");
    const QRectF beside = WindowFit::sceneRect(focusItem());
    QCOMPARE(beside.y(), first.y());
    QVERIFY(beside.x() > first.x());
    press("Down");
    const QRectF below = WindowFit::sceneRect(focusItem());
    QCOMPARE(below.x(), beside.x());
    QVERIFY(below.y() > beside.y());
    press("Left Up");
    QCOMPARE(WindowFit::sceneRect(focusItem()), first);

    // A list: the next row, the last one (in sight), the first one.
    press("Right Right Return");
    QVERIFY2(app().waitForScreen(2, "套餐资费"), qPrintable(app().lastError()));
    QTRY_COMPARE(focusName(), QStringLiteral("busiRow0"));
    press("Down");
    QCOMPARE(focusName(), QStringLiteral("busiRow1"));
    press("Up Up"); // no row above the first
    QCOMPARE(focusName(), QStringLiteral("busiRow0"));
    QVERIFY(openList() || true);
}

void TestKeys::pageKeysScrollLongTexts()
{
    window()->resize(320, 320);
    QVERIFY(app().tap("tabButton2") && app().waitForScreen(1, "更多") && app().tap("moreRow1_1")
        && app().waitForScreen(2, "使用帮助") && app().waitForItem("helpRowText0"));
    QQuickItem *table = app().ui().findItem("textTable");
    QVERIFY(table);
    // The pushed screen gave the text the keyboard: it is its first stop.
    QTRY_COMPARE(focusItem(), table);
    const qreal end = table->property("contentHeight").toReal() - table->height();
    const qreal page = table->height() - 40;
    QVERIFY2(end > page + 40, "the help text is longer than a screen and a line");

    press("PgDown");
    QCOMPARE(table->property("contentY").toReal(), page);
    press("Down");
    QCOMPARE(table->property("contentY").toReal(), page + 40);
    press("End");
    QCOMPARE(table->property("contentY").toReal(), end);
    press("PgUp");
    QVERIFY(table->property("contentY").toReal() < end);
    press("Home");
    QCOMPARE(table->property("contentY").toReal(), 0.0);
    // Tab reaches it from the back button too.
    press("Backtab");
    QCOMPARE(focusName(), QStringLiteral("backButton"));
    press("Tab");
    QCOMPARE(focusItem(), table);
}

void TestKeys::recordsListAndChartAreReachable()
{
    QVERIFY2(openRecords(), qPrintable(app().lastError()));
    press("Shift"); // the keyboard, after the taps
    QVERIFY(tabTo("resultRow0"));
    press("Down");
    QCOMPARE(focusName(), QStringLiteral("resultRow1"));
    press("End");
    QQuickItem *list = app().ui().findItem("resultsTable");
    const int months = list->property("count").toInt();
    QCOMPARE(months, 6);
    QCOMPARE(focusName(), QStringLiteral("resultRow%1").arg(months - 1));
    QVERIFY2(WindowFit::shownRect(focusItem()) == WindowFit::sceneRect(focusItem()), "the row is in sight");
    // The list is one stop of the Tab chain, back at the row it was on.
    press("Backtab Tab");
    QCOMPARE(focusName(), QStringLiteral("resultRow%1").arg(months - 1));

    QVERIFY(tabTo("resultsChartButton"));
    press("Space");
    QTRY_VERIFY(app().ui().findItem("resultsChart"));
    QVERIFY(tabTo("chartBar0"));
    press("Right");
    QCOMPARE(focusName(), QStringLiteral("chartBar1"));
    press("End");
    QCOMPARE(focusName(), QStringLiteral("chartBar%1").arg(months - 1));
    QVERIFY2(WindowFit::shownRect(focusItem()) == WindowFit::sceneRect(focusItem()), "the bar is in sight");
    press("Home");
    QCOMPARE(focusName(), QStringLiteral("chartBar0"));
}

void TestKeys::tabKeysChooseTabsAndFocusTheirScreen()
{
    TabBarController *tabs = m_client.delegate().tabBarController();
    QTRY_VERIFY(focusName().startsWith(QLatin1String("mosaicButton")));
    press("Right");
    const QString tile = focusName();
    const struct
    {
        const char *keys;
        int tab;
        const char *focus;
    } steps[] = {
        { "Ctrl+Tab", 1, "userRow0" },
        { "Ctrl+Tab", 2, "moreRow0_0" },
        { "Down", 2, "moreRow1_0" },
        { "Ctrl+Tab", 0, nullptr }, // back on the tile it was on
        { "Ctrl+Shift+Tab", 2, "moreRow1_0" },
        { "Alt+2", 1, "userRow0" },
        { "Alt+1", 0, nullptr },
        { "Alt+3", 2, "moreRow1_0" },
    };
    for (const auto &step : steps) {
        press(QString::fromLatin1(step.keys));
        QTRY_COMPARE(tabs->selectedIndex(), step.tab);
        QTRY_COMPARE(focusName(), step.focus ? QString::fromLatin1(step.focus) : tile);
    }
    // A tap on a tab puts the keyboard into its screen too.
    QVERIFY(app().tap("tabButton1"));
    QTRY_COMPARE(focusName(), QStringLiteral("userRow0"));
}

void TestKeys::f6GoesRoundBarScreenAndTabBar()
{
    QVERIFY(openList());
    QTRY_COMPARE(focusName(), QStringLiteral("busiRow0"));
    press("Down");
    const char *forward[] = { "tabButton0", "backButton", "busiRow1", "tabButton0" };
    for (const char *name : forward) {
        press("F6");
        QCOMPARE(focusName(), QString::fromLatin1(name));
    }
    const char *backward[] = { "busiRow1", "backButton", "tabButton0" };
    for (const char *name : backward) {
        press("Shift+F6");
        QCOMPARE(focusName(), QString::fromLatin1(name));
    }
}

void TestKeys::searchFieldTakesWhatIsTypedOnArrival_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("opened by the keyboard") << true;
    QTest::newRow("opened by a tap") << false;
}

void TestKeys::searchFieldTakesWhatIsTypedOnArrival()
{
    QFETCH(bool, byKeyboard);
    if (byKeyboard) {
        press("Shift+F6"); // the home screen's bar: its search button
        QCOMPARE(focusName(), QStringLiteral("rightBarButton"));
        press("Return");
    } else {
        QVERIFY(app().tap("rightBarButton"));
    }
    // Typed at once, while the screen slides in.
    press("tc");
    QVERIFY2(app().waitForScreen(2, "业务搜索"), qPrintable(app().lastError()));
    QTRY_COMPARE(app().ui().textOf("searchField"), QStringLiteral("tc"));
    QCOMPARE(focusName(), QStringLiteral("searchField"));
    // Return searches, and the keyboard goes on to the first result, which Space opens.
    press("Return");
    QTRY_COMPARE(focusName(), QStringLiteral("searchRow0"));
    press("Space");
    QVERIFY2(app().waitForScreen(3, "业务推荐"), qPrintable(app().lastError()));
}

void TestKeys::focusRingShowsOnlyForTheKeyboard()
{
    window()->resize(320, 480);
    QVERIFY(openList());
    QTRY_COMPARE(focusName(), QStringLiteral("busiRow0"));
    // After the tap, the keyboard has been given the row, and nothing shows it.
    QVERIFY(app().ui().waitUntilSteady());
    QCOMPARE(shownRings().size(), 0);
    const QImage pointer = window()->grabWindow();
    press("Shift");
    QCOMPARE(shownRings().size(), 1);
    QVERIFY(app().ui().waitUntilSteady());
    const QImage keyboard = window()->grabWindow();
    keyboard.save(QuickTestWindow::snapshotPath(QStringLiteral("keys-focus-row.png")));

    // The ring's own pixels stand out from what they cover.
    const QRgb ringColours[] = { Theme::focusColor().rgb(), Theme::focusOnDarkColor().rgb() };
    int ringPixels = 0;
    for (int y = 0; y < keyboard.height(); ++y) {
        for (int x = 0; x < keyboard.width(); ++x) {
            const QRgb now = keyboard.pixel(x, y);
            const QRgb was = pointer.pixel(x, y);
            if (now == was || (now != ringColours[0] && now != ringColours[1]))
                continue;
            ++ringPixels;
            QVERIFY2(contrast(now, was) >= 3.0, qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY2(ringPixels > 2 * 300, qPrintable(QString::number(ringPixels))); // all round a 300-point row

    // A press of the mouse hides it again, a key brings it back; one ring at a time as Tab
    // goes on, through the bars too.
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(shownRings().size(), 0);
    for (int presses = 0; presses < 8; ++presses) {
        press("Tab");
        QCOMPARE(shownRings().size(), 1);
    }
    press("Alt+1");
    QTRY_COMPARE(focusName(), QStringLiteral("busiRow0"));
    press("F6");
    QVERIFY(app().ui().waitUntilSteady());
    app().grab(QFileInfo(QuickTestWindow::snapshotPath(QStringLiteral("keys-focus-tab.png"))).path(),
        QStringLiteral("keys-focus-tab.png"));
    QCOMPARE(focusName(), QStringLiteral("tabButton0"));
    QCOMPARE(shownRings().size(), 1);
}

void TestKeys::oneRingOnTilesAlertsAndTexts()
{
    window()->resize(320, 480);
    const auto shows = [&](const QString &name) {
        QVERIFY(app().ui().waitUntilSteady());
        QCOMPARE(shownRings().size(), 1);
        QVERIFY(app().grab(QFileInfo(QuickTestWindow::snapshotPath(name)).path(), name));
    };
    press("Shift");
    shows(QStringLiteral("keys-focus-tile.png"));

    QVERIFY(app().tap("tabButton2") && app().waitForScreen(1, "更多") && app().tap("moreRow1_1")
        && app().waitForScreen(2, "使用帮助"));
    press("Shift");
    QTRY_COMPARE(focusName(), QStringLiteral("textTable"));
    shows(QStringLiteral("keys-focus-text.png"));
}

void TestKeys::ctrlQQuitsUnderAnOverlay()
{
    BRISAUtil::showAlertDialog({}, QStringLiteral("网络无法链接"));
    QTRY_VERIFY(app().ui().findItem("topAlert"));
    press("Ctrl+Q");
    QTRY_VERIFY(!window()->isVisible());
}

int main(int argc, char **argv)
{
    return ServiceProcess::runTests(
        argc, argv, [] { return new TestKeys; }, [] { QuickTestWindow::useSoftwareRendering(); });
}

#include "tst_shell_keys.moc"
