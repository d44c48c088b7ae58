#include "OverlayDriver.h"

#include "ActionSheet.h"
#include "BusiListController.h"
#include "BusiRecommendViewController.h"
#include "SqliteUtil.h"

#include <QGuiApplication>
#include <QMap>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// Eleven digits, the length the recommendation screen asks for, so this number gets past its
// check.
const QString customerNumber = QStringLiteral("13912345678");
const QString updateAnswer
    = QStringLiteral(R"({"status":2,"phoneUpdateCfg":{"updateContent":"新增流量业务",)"
                     R"("versionCode":"203105060708","releaseDate":"2031-05-06 07:08"}})");

// The first entry with this name under the parent wins. Without a match the result is a default
// BusiInfo, so a nested lookup carries on with that entry's busiId instead of stopping.
BusiInfo entryNamed(int parentId, const QString &name)
{
    for (const BusiInfo &entry : SqliteUtil().findBusiInfoByParentId(parentId)) {
        if (entry.busiName == name)
            return entry;
    }
    return {};
}

// 套餐资费 → 基础套餐: a category of businesses.
BusiInfo basicTariffs()
{
    return entryNamed(entryNamed(0, QStringLiteral("套餐资费")).busiId, QStringLiteral("基础套餐"));
}

} // namespace

QString Beneath::describe() const
{
    return QStringLiteral("tab %1, depth %2, number \"%3\", %4 requests, %5 overlays, %6 favourites, %7 URLs")
        .arg(tab)
        .arg(depth)
        .arg(phoneText)
        .arg(requests)
        .arg(overlays)
        .arg(favourites)
        .arg(urlsOpened);
}

OverlayDriver::OverlayDriver(CannedService &service)
    : m_service(service)
{ }

// The body runs before any member is destroyed, so the client stops while everything it may still
// touch exists.
OverlayDriver::~OverlayDriver()
{
    m_client.stop();
}

bool OverlayDriver::start()
{
    // Created before the client starts, since reset() and beneath() use it without a null check.
    m_opened = std::make_unique<OpenedUrls>();
    if (!m_client.start(ClientShell::DataFolder::Process))
        return false;
    m_delegate = &m_client.delegate();
    m_ui = &m_client.app().ui();
    return true;
}

// Dismisses overlays first, then empties the stacks, and clears the records last, so that whatever
// the closing screens caused is not counted in the next test. False means that a popped screen
// stayed alive or a tab stayed busy.
bool OverlayDriver::reset()
{
    for (AlertView *alert : overlays().shownAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    for (ActionSheet *sheet : overlays().shownSheets())
        sheet->dismissWithClickedButtonIndex(0, false);
    TabBarController *tabs = m_delegate->tabBarController();
    // A QPointer turns null when its object is destroyed. Waiting for that, with events running,
    // keeps an old screen from answering in the next test.
    QList<QPointer<ViewController>> popped;
    for (NavigationController *tab : tabs->viewControllers()) {
        // Depth 1 is the tab's root screen, which stays.
        while (tab->depth() > 1)
            popped << tab->popViewControllerAnimated(false);
    }
    tabs->setSelectedIndex(0);
    const bool gone = QTest::qWaitFor([&] {
        return std::all_of(popped.begin(), popped.end(), [](const auto &screen) { return screen.isNull(); });
    });
    SqliteUtil().clearFavorite();
    m_service.server().forget();
    m_opened->urls.clear();
    return gone && QTest::qWaitFor([&] { return settled(); });
}

NavigationController *OverlayDriver::stack() const
{
    return m_delegate->tabBarController()->selectedViewController();
}

Beneath OverlayDriver::beneath()
{
    // The values fill Beneath by position, so their order must follow its members. Alerts and
    // sheets are added into one count.
    return { m_delegate->tabBarController()->selectedIndex(), stack()->depth(),
        m_ui->textOf("phoneTextField"), m_service.requestCount(),
        int(overlays().shownAlerts().size() + overlays().shownSheets().size()),
        int(SqliteUtil().queryFavoriteBusiInfo().size()), int(m_opened->urls.size()) };
}

// Null when nothing has the focus, when only the window's root has it, or while an overlay is up.
// It therefore has to be asked before the overlay is raised.
QQuickItem *OverlayDriver::focusBeneath() const
{
    QQuickItem *item = focusItem();
    // In a Qt Quick Controls window the contentItem property can name another item than
    // QQuickWindow::contentItem(), so both are ruled out as roots.
    const bool root = item == m_ui->window()->contentItem()
        || item == m_ui->window()->property("contentItem").value<QQuickItem *>();
    return item && !root && !topOverlayItem() ? item : nullptr;
}

QQuickItem *OverlayDriver::topOverlayItem() const
{
    QQuickItem *alert = m_ui->findItem("topAlert");
    // An alert takes precedence when a sheet is present too.
    return alert ? alert : m_ui->findItem("topSheet");
}

bool OverlayDriver::focusIsInTopOverlay() const
{
    QQuickItem *top = topOverlayItem();
    // isAncestorOf() does not count an item as its own ancestor, so the overlay itself is compared
    // separately.
    return top && focusItem() && (focusItem() == top || top->isAncestorOf(focusItem()));
}

bool OverlayDriver::focusIsOnShownScreen() const
{
    QQuickItem *page = m_ui->findItem("screenPage");
    QQuickItem *item = focusItem();
    return page && item && (page == item || page->isAncestorOf(item));
}

bool OverlayDriver::focusSettled() const
{
    // On one of the screen's controls: every screen raised here has some.
    return QTest::qWaitFor(
        [&] { return settled() && focusIsOnShownScreen() && focusItem() != m_ui->findItem("screenPage"); });
}

// A transition in any tab counts, even one that is not selected. A stack that is not found does
// not hold up the result.
bool OverlayDriver::settled() const
{
    for (int tab = 0; tab < m_delegate->tabBarController()->count(); ++tab) {
        QQuickItem *pages = m_ui->findItem(QStringLiteral("tabStack%1").arg(tab));
        if (pages && pages->property("busy").toBool())
            return false;
    }
    return true;
}

bool OverlayDriver::tap(const QString &objectName)
{
    // Once the item is laid out: at the same place on two looks in a row.
    std::optional<QPointF> lastPlace;
    // The first look only records the place, and the second succeeds if it has not moved. When the
    // item cannot be tapped the place is reset, so two good looks in a row are needed again. A tap
    // during a transition could otherwise land where the item no longer is.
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

// Steps are separated by single spaces: "138 Tab" types 1, 3 and 8 and then presses Tab. A step
// that is not a known key name is typed letter by letter and must be Latin-1, as toLatin1() gives
// zero for other characters.
void OverlayDriver::press(const QString &keys)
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

void OverlayDriver::logIn()
{
    StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, QStringLiteral("13800138000"));
    StoredCredentials::set(KeyChainUtil::KEY_USER_PWD, QStringLiteral("brisa2026"));
}

// Pushes the screen on the selected tab without animation. The pointer is null if the number field
// does not appear in time, and the driver never deletes the screen itself.
BusiRecommendViewController *OverlayDriver::openRecommendation()
{
    auto *screen = new BusiRecommendViewController;
    screen->setBusiInfo(entryNamed(basicTariffs().busiId, QStringLiteral("58元商旅套餐")));
    screen->setTitle(QStringLiteral("业务推荐"));
    stack()->pushViewController(screen, false);
    if (!QTest::qWaitFor([&] { return settled() && m_ui->findItem("phoneTextField"); }))
        return nullptr;
    return screen;
}

bool OverlayDriver::openList(const BusiInfo &entry)
{
    auto *list = new BusiListController;
    list->setBusiInfo(entry);
    stack()->pushViewController(list, false);
    // Waits for a first row, so opening an empty list ends in false.
    return QTest::qWaitFor([&] { return settled() && m_ui->findItem("busiRow0"); });
}

bool OverlayDriver::raiseOnRecommendation(Overlay overlay)
{
    if (overlay != Overlay::LoginSheet)
        logIn();
    if (overlay == Overlay::Progress)
        m_service.hold(QStringLiteral("0"));
    else
        m_service.answer(QStringLiteral("0"));
    // The screen has the keyboard (on itself: its first control is a field, and the agent taps).
    if (!openRecommendation() || !QTest::qWaitFor([&] { return settled() && focusIsOnShownScreen(); }))
        return false;
    // The field keeps the keyboard while the mouse presses "推荐".
    const bool valid = overlay == Overlay::Progress || overlay == Overlay::Success;
    m_ui->typeInto("phoneTextField", valid ? customerNumber : QStringLiteral("138"));
    m_focusBefore = focusBeneath();
    if (!tap("rightBarButton"))
        return false;
    switch (overlay) {
    case Overlay::LoginSheet:
        return QTest::qWaitFor([&] { return m_ui->textOf("sheetTitle") == "必须用户登陆后才能推荐业务"; });
    case Overlay::Progress:
        return QTest::qWaitFor([&] {
            return m_ui->textOf("alertTitle") == "短信发送中，请稍等..." && m_service.requestCount() == 1;
        });
    case Overlay::Success:
        return QTest::qWaitFor(
            [&] { return m_ui->textOf("alertMessage") == "短信成功发送，谢谢您的支持！"; }, 10000);
    default:
        return QTest::qWaitFor([&] { return m_ui->textOf("alertMessage") == "手机号码的长度应为11位！"; });
    }
}

bool OverlayDriver::raise(Overlay overlay)
{
    switch (overlay) {
    case Overlay::Validation:
    case Overlay::Progress:
    case Overlay::Success:
    case Overlay::LoginSheet:
        return raiseOnRecommendation(overlay);
    case Overlay::RowSheet:
        if (!openList(basicTariffs()) || !focusSettled())
            return false;
        m_focusBefore = focusBeneath();
        return tap("busiRow0Accessory")
            && QTest::qWaitFor([&] { return m_ui->textOf("sheetButton3") == "取消"; });
    case Overlay::ClearFavourites:
        SqliteUtil().addToFavorite(entryNamed(basicTariffs().busiId, QStringLiteral("58元商旅套餐")));
        if (!openList(entryNamed(0, QStringLiteral("我的收藏"))) || !focusSettled())
            return false;
        m_focusBefore = focusBeneath();
        return tap("rightBarButton")
            && QTest::qWaitFor([&] { return m_ui->textOf("alertMessage") == "确定要清空收藏夹吗？"; });
    case Overlay::Update:
    case Overlay::Composer:
        m_service.answer(updateAnswer);
        m_delegate->tabBarController()->setSelectedIndex(2);
        if (!focusSettled())
            return false;
        m_focusBefore = focusBeneath();
        if (!tap(overlay == Overlay::Update ? "moreRow2_1" : "moreRow2_3"))
            return false;
        if (overlay == Overlay::Composer)
            return QTest::qWaitFor(
                [&] { return m_ui->findItem("composerBody") && m_ui->canTap("sheetButton1"); });
        return QTest::qWaitFor([&] { return m_ui->textOf("alertButton1") == "更新"; }, 10000);
    }
    return false;
}
