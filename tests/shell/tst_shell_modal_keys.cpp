// Alerts, sheets, the progress alert and the SMS composer are modal for the keyboard as for the
// mouse: the real client's window, offscreen, on a loopback service made to order. Each kind of
// overlay is raised as the agent raises it, with a mouse click, and then gets a key: the
// overlay's own buttons answer, nothing beneath it does.
#include "more/MoreTestSupport.h"

#include "app/brisa_nordoAppDelegate.h"
#include "app/toolkit/ActionSheet.h"
#include "browse/BusiListController.h"
#include "catalogue/SqliteUtil.h"
#include "qml/BrisaViews.h"
#include "recommend/BusiRecommendViewController.h"
#include "service/SoapConnection.h"
#include "support/CannedService.h"
#include "support/QuickTestWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

enum class Overlay { Validation, Progress, Success, LoginSheet, RowSheet, ClearFavourites, Update, Composer };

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

// What the agent could see or change beneath the overlays.
struct Beneath
{
    int tab = 0;
    int depth = 0;
    QString phoneText;
    int requests = 0;
    int overlays = 0;
    int favourites = 0;
    int urlsOpened = 0;

    QString describe() const
    {
        return QStringLiteral(
            "tab %1, depth %2, number \"%3\", %4 requests, %5 overlays, %6 favourites, %7 URLs")
            .arg(tab)
            .arg(depth)
            .arg(phoneText)
            .arg(requests)
            .arg(overlays)
            .arg(favourites)
            .arg(urlsOpened);
    }
};

const QString customerNumber = QStringLiteral("13912345678");
const QString updateAnswer
    = QStringLiteral(R"({"status":2,"phoneUpdateCfg":{"updateContent":"新增流量业务",)"
                     R"("versionCode":"203105060708","releaseDate":"2031-05-06 07:08"}})");

} // namespace

Q_DECLARE_METATYPE(Overlay)
Q_DECLARE_METATYPE(Outcome)

class TestModalKeys : public QObject
{
    Q_OBJECT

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

private:
    CannedService &service() { return *CannedService::running(); }
    NavigationController *stack() const { return m_delegate->tabBarController()->selectedViewController(); }
    int shownOverlays() { return int(overlays().shownAlerts().size() + overlays().shownSheets().size()); }
    ScreenOverlays &overlays() { return *m_delegate->overlays(); }
    Beneath beneath();
    QQuickItem *focusItem() const { return m_ui->window()->activeFocusItem(); }
    // The item beneath the overlays that has the keyboard; null for none.
    QQuickItem *focusBeneath() const
    {
        QQuickItem *item = focusItem();
        const bool root = item == m_ui->window()->contentItem()
            || item == m_ui->window()->property("contentItem").value<QQuickItem *>();
        return item && !root && !topOverlayItem() ? item : nullptr;
    }
    QQuickItem *topOverlayItem() const;
    bool focusIsInTopOverlay() const;
    bool settled() const;
    bool tap(const QString &objectName);
    void press(const QString &keys);

    // Brings the overlay up as the agent does; false when it does not come.
    bool raise(Overlay overlay);
    BusiRecommendViewController *openRecommendation();
    bool openList(const BusiInfo &entry);
    static BusiInfo entryNamed(int parentId, const QString &name);

    std::unique_ptr<brisa_nordoAppDelegate> m_delegate;
    std::unique_ptr<QuickTestWindow> m_ui;
    std::unique_ptr<OpenedUrls> m_opened;
    QPointer<QQuickItem> m_focusBefore;
};

PrivateDesktop *TestModalKeys::desktop = nullptr;

void TestModalKeys::initTestCase()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();
    desktop->installSmsHandler();
    Credentials::clear();
    m_opened = std::make_unique<OpenedUrls>();
    m_delegate = std::make_unique<brisa_nordoAppDelegate>();
    QVERIFY(m_delegate->application(qGuiApp, {}));
    m_ui = std::make_unique<QuickTestWindow>(m_delegate->window());
    QVERIFY(QTest::qWaitForWindowExposed(m_delegate->window()));
    QTRY_VERIFY(m_ui->findItem("navigationTitle"));
}

void TestModalKeys::cleanupTestCase()
{
    m_ui.reset();
    m_delegate.reset();
    m_opened.reset();
    Credentials::clear();
}

void TestModalKeys::init()
{
    Credentials::clear();
    SqliteUtil().clearFavorite();
    service().server().forget();
    m_opened->urls.clear();
}

void TestModalKeys::cleanup()
{
    // Whatever a row left up goes, and every tab is back at its root.
    for (AlertView *alert : overlays().shownAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    for (ActionSheet *sheet : overlays().shownSheets())
        sheet->dismissWithClickedButtonIndex(0, false);
    TabBarController *tabs = m_delegate->tabBarController();
    QList<QPointer<ViewController>> popped;
    for (NavigationController *tab : tabs->viewControllers()) {
        while (tab->depth() > 1)
            popped << tab->popViewControllerAnimated(false);
    }
    tabs->setSelectedIndex(0);
    // Gone, with any request they still had.
    QTRY_VERIFY(
        std::all_of(popped.begin(), popped.end(), [](const auto &screen) { return screen.isNull(); }));
    QTRY_VERIFY(settled());
}

Beneath TestModalKeys::beneath()
{
    return { m_delegate->tabBarController()->selectedIndex(), stack()->depth(),
        m_ui->textOf("phoneTextField"), service().requestCount(), shownOverlays(),
        int(SqliteUtil().queryFavoriteBusiInfo().size()), int(m_opened->urls.size()) };
}

QQuickItem *TestModalKeys::topOverlayItem() const
{
    QQuickItem *alert = m_ui->findItem("topAlert");
    return alert ? alert : m_ui->findItem("topSheet");
}

bool TestModalKeys::focusIsInTopOverlay() const
{
    QQuickItem *top = topOverlayItem();
    return top && focusItem() && (focusItem() == top || top->isAncestorOf(focusItem()));
}

bool TestModalKeys::settled() const
{
    for (int tab = 0; tab < m_delegate->tabBarController()->count(); ++tab) {
        QQuickItem *pages = m_ui->findItem(QStringLiteral("tabStack%1").arg(tab));
        if (pages && pages->property("busy").toBool())
            return false;
    }
    return true;
}

bool TestModalKeys::tap(const QString &objectName)
{
    // Once the item is laid out: at the same place on two looks in a row.
    std::optional<QPointF> lastPlace;
    const bool resting = QTest::qWaitFor(
        [&] {
            QQuickItem *item = settled() && m_ui->canTap(objectName) ? m_ui->findItem(objectName) : nullptr;
            const std::optional<QPointF> place
                = item ? std::optional<QPointF>(item->mapToScene(QPointF(0, 0))) : std::nullopt;
            const bool same = place && place == lastPlace;
            lastPlace = place;
            return same;
        },
        5000);
    return resting && m_ui->tapItem(objectName);
}

void TestModalKeys::press(const QString &keys)
{
    static const QMap<QString, Qt::Key> named { { "Tab", Qt::Key_Tab }, { "Backtab", Qt::Key_Backtab },
        { "Space", Qt::Key_Space }, { "Return", Qt::Key_Return }, { "Enter", Qt::Key_Enter },
        { "Escape", Qt::Key_Escape }, { "Backspace", Qt::Key_Backspace } };
    for (const QString &step : keys.split(u' ')) {
        if (named.contains(step)) {
            QTest::keyClick(m_ui->window(), named.value(step));
            continue;
        }
        for (const QChar c : step)
            QTest::keyClick(m_ui->window(), c.toLatin1());
    }
}

BusiInfo TestModalKeys::entryNamed(int parentId, const QString &name)
{
    for (const BusiInfo &entry : SqliteUtil().findBusiInfoByParentId(parentId)) {
        if (entry.busiName == name)
            return entry;
    }
    return {};
}

BusiRecommendViewController *TestModalKeys::openRecommendation()
{
    const BusiInfo category
        = entryNamed(entryNamed(0, QStringLiteral("套餐资费")).busiId, QStringLiteral("基础套餐"));
    auto *screen = new BusiRecommendViewController;
    screen->setBusiInfo(entryNamed(category.busiId, QStringLiteral("58元商旅套餐")));
    screen->setTitle(QStringLiteral("业务推荐"));
    stack()->pushViewController(screen, false);
    if (!QTest::qWaitFor([&] { return settled() && m_ui->findItem("phoneTextField"); }, 5000))
        return nullptr;
    return screen;
}

bool TestModalKeys::openList(const BusiInfo &entry)
{
    auto *list = new BusiListController;
    list->setBusiInfo(entry);
    stack()->pushViewController(list, false);
    return QTest::qWaitFor([&] { return settled() && m_ui->findItem("busiRow0"); }, 5000);
}

bool TestModalKeys::raise(Overlay overlay)
{
    switch (overlay) {
    case Overlay::Validation:
    case Overlay::Progress:
    case Overlay::Success:
    case Overlay::LoginSheet: {
        if (overlay != Overlay::LoginSheet)
            Credentials::store(KeyChainUtil::KEY_USER_PHONE, QStringLiteral("13800138000"));
        Credentials::store(KeyChainUtil::KEY_USER_PWD, QStringLiteral("brisa2026"));
        if (overlay == Overlay::Progress)
            service().hold(QStringLiteral("0"));
        else
            service().answer(QStringLiteral("0"));
        if (!openRecommendation())
            return false;
        // The field keeps the keyboard while the mouse presses "推荐".
        const QString number = overlay == Overlay::Validation || overlay == Overlay::LoginSheet
            ? QStringLiteral("138")
            : customerNumber;
        m_ui->typeInto("phoneTextField", number);
        m_focusBefore = focusBeneath();
        if (!tap("rightBarButton"))
            return false;
        const QString expected = overlay == Overlay::Validation ? QStringLiteral("手机号码的长度应为11位！")
            : overlay == Overlay::Success ? QStringLiteral("短信成功发送，谢谢您的支持！")
                                          : QString();
        if (overlay == Overlay::LoginSheet)
            return QTest::qWaitFor(
                [&] { return m_ui->textOf("sheetTitle") == "必须用户登陆后才能推荐业务"; });
        if (overlay == Overlay::Progress)
            return QTest::qWaitFor([&] {
                return m_ui->textOf("alertTitle") == "短信发送中，请稍等..." && service().requestCount() == 1;
            });
        return QTest::qWaitFor([&] { return m_ui->textOf("alertMessage") == expected; }, 10000);
    }
    case Overlay::RowSheet: {
        const BusiInfo category
            = entryNamed(entryNamed(0, QStringLiteral("套餐资费")).busiId, QStringLiteral("基础套餐"));
        if (!openList(category))
            return false;
        m_focusBefore = focusBeneath();
        return tap("busiRow0Accessory")
            && QTest::qWaitFor([&] { return m_ui->textOf("sheetButton3") == "取消"; });
    }
    case Overlay::ClearFavourites: {
        const BusiInfo category
            = entryNamed(entryNamed(0, QStringLiteral("套餐资费")).busiId, QStringLiteral("基础套餐"));
        SqliteUtil().addToFavorite(entryNamed(category.busiId, QStringLiteral("58元商旅套餐")));
        if (!openList(entryNamed(0, QStringLiteral("我的收藏"))))
            return false;
        m_focusBefore = focusBeneath();
        return tap("rightBarButton")
            && QTest::qWaitFor([&] { return m_ui->textOf("alertMessage") == "确定要清空收藏夹吗？"; });
    }
    case Overlay::Update:
    case Overlay::Composer: {
        service().answer(updateAnswer);
        m_delegate->tabBarController()->setSelectedIndex(2);
        m_focusBefore = focusBeneath();
        if (!tap(overlay == Overlay::Update ? "moreRow2_1" : "moreRow2_3"))
            return false;
        if (overlay == Overlay::Composer)
            return QTest::qWaitFor(
                [&] { return m_ui->findItem("composerBody") && m_ui->canTap("sheetButton1"); });
        return QTest::qWaitFor([&] { return m_ui->textOf("alertButton1") == "更新"; }, 10000);
    }
    }
    return false;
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
        // Its "取消" is not a cancel button: Escape leaves it up.
        { "clear-favourites alert", Overlay::ClearFavourites, "alertButton0", "alertButton1", "alertButton1",
            clears, stays() },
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
    QTest::newRow("composer, Tab Return") << Overlay::Composer << "Tab Return" << QString() << sends;
}

void TestModalKeys::overlayOwnsTheKeyboard()
{
    QFETCH(Overlay, overlay);
    QFETCH(QString, keys);
    QFETCH(QString, focusAfter);
    QFETCH(Outcome, outcome);

    QVERIFY(raise(overlay));
    const Beneath before = beneath();
    QTRY_VERIFY2(focusIsInTopOverlay(), "the overlay takes the keyboard when it comes up");

    press(keys);
    Beneath expected = before;
    if (outcome.closes)
        --expected.overlays;
    expected.depth += outcome.depthChange;
    if (outcome.clearsFavourites)
        expected.favourites = 0;
    expected.urlsOpened += outcome.urlsOpened;
    if (expected.depth != before.depth)
        expected.phoneText = outcome.pushesLogin ? QString() : m_ui->textOf("phoneTextField");
    QTRY_COMPARE(beneath().describe(), expected.describe());
    // A key that slipped through to the screen would have shown by now.
    QTest::qWait(100);
    QCOMPARE(beneath().describe(), expected.describe());

    if (!focusAfter.isEmpty()) {
        QVERIFY(focusIsInTopOverlay());
        QCOMPARE(focusItem()->objectName(), focusAfter);
    }
    if (outcome.pushesLogin)
        QTRY_COMPARE(m_ui->textOf("navigationTitle"), QStringLiteral("用户登录"));
    // Closed: the keyboard is back where it was, or nowhere when the screen changed.
    if (outcome.closes && outcome.depthChange == 0)
        QTRY_COMPARE(focusBeneath(), m_focusBefore.data());
    else if (outcome.closes)
        QTRY_COMPARE(focusBeneath(), nullptr);
}

void TestModalKeys::tabAndSpaceUnderTheProgressAlertLeaveTheAppUsable()
{
    Credentials::store(KeyChainUtil::KEY_USER_PHONE, QStringLiteral("13800138000"));
    Credentials::store(KeyChainUtil::KEY_USER_PWD, QStringLiteral("brisa2026"));
    service().hold(QStringLiteral("0"));
    QPointer<BusiRecommendViewController> screen = openRecommendation();
    QVERIFY(screen);
    m_ui->typeInto("phoneTextField", customerNumber);
    QVERIFY(tap("rightBarButton"));
    QTRY_COMPARE(m_ui->textOf("alertTitle"), QStringLiteral("短信发送中，请稍等..."));

    press("Tab Space Tab Space");
    QTRY_COMPARE(service().requestCount(), 1);
    QCOMPARE(stack()->depth(), 2);
    QCOMPARE(m_ui->textOf("phoneTextField"), customerNumber);
    QVERIFY(screen && screen->connection()->busy());

    // The answer comes late; the screen shows it and goes on as usual.
    service().release();
    QTRY_COMPARE(m_ui->textOf("alertMessage"), QStringLiteral("短信成功发送，谢谢您的支持！"));
    QVERIFY(tap("alertButton0"));
    QTRY_COMPARE(stack()->depth(), 1);
    QTRY_VERIFY(overlays().shownAlerts().isEmpty());
    QCOMPARE(service().requestCount(), 1);
    QVERIFY(tap("tabButton2"));
    QTRY_COMPARE(m_ui->textOf("navigationTitle"), QStringLiteral("更多"));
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
