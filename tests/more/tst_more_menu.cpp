// The More menu: its rows by credential state, what each row opens, the user-initiated
// version check, and SMS sharing with and without an SMS application.
#include "support/ScreenFixtures.h"

#include "AboutBrisaController.h"
#include "BRISAUtil.h"
#include "BrisaHelpController.h"
#include "LoginController.h"
#include "MessageComposer.h"
#include "MoreController.h"
#include "MyAccountController.h"
#include "NavigationController.h"
#include "SoapConnection.h"
#include "SuggestViewController.h"
#include "UpdateVersionUtil.h"
#include "support/CannedService.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Points at the PrivateDesktop on main's stack, which main sets before QTest::qExec runs, so test
// functions may use it without a null check. Code that runs earlier, such as a static initialiser,
// would find it null.
PrivateDesktop *desktop = nullptr;

} // namespace

// Drives a real MoreController through row taps and checks what appears: pushed screens, alerts,
// sheets or opened URLs. init puts a fresh menu at the root of a navigation stack that is on
// screen, so depth 1 means the menu alone and depth 2 means one screen was opened. The menu takes
// its titles from stored credentials when it shows, so a test that changes them must hide and show
// it, or push and pop another screen, before looking. The update test also needs the CannedService
// that main publishes, and the SMS tests need the desktop handler.
class TestMoreMenu : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    // Qt Test runs init and cleanup around each data row as well as around each plain test, so
    // rows of one table share no menu, alerts or credentials. A slot ending in _data fills the
    // table for the slot of the same name without the suffix.
    void init();
    void cleanup();
    void accountRowFollowsTheCredentials_data();
    void accountRowFollowsTheCredentials();
    void accountRowTitleFollowsALoginOnReturn();
    void rowsShowTitlesIconsAndAccessories_data();
    void rowsShowTitlesIconsAndAccessories();
    void versionRowShowsTheClientVersion();
    void rowsOpenTheirScreens_data();
    void rowsOpenTheirScreens();
    void rowsThatOpenNothing_data();
    void rowsThatOpenNothing();
    void checkUpdateRowStartsAUserCheckThroughOneChecker();
    void shareWithoutAnSmsApplication();
    void shareOpensTheComposer_data();
    void shareOpensTheComposer();

private:
    TableRow rowAt(int section, int row) const;
    ViewController *top() const { return m_stack->topViewController(); }

    // Declared before the stack so that, if cleanup did not run, destruction in reverse order
    // would still take the screens away before the overlays.
    std::unique_ptr<ScreenOverlays> m_overlays;
    std::unique_ptr<NavigationController> m_stack;
    std::unique_ptr<OpenedUrls> m_opened;
    // Handed to the stack in init and not deleted here, so use it only between init and cleanup.
    MoreController *m_more = nullptr;
};

// The order matters. Credentials and the SMS handler are cleared first because the menu looks at
// both when it comes on screen, and the overlay and URL recorders exist before a screen can show
// or open something. A test that wants another starting state must set it and then show the menu
// again.
void TestMoreMenu::init()
{
    StoredCredentials::clearAll();
    desktop->removeSmsHandler();
    m_overlays = std::make_unique<ScreenOverlays>();
    m_opened = std::make_unique<OpenedUrls>();
    m_more = new MoreController;
    m_more->setTitle(QStringLiteral("更多"));
    m_stack = std::make_unique<NavigationController>(m_more);
    m_stack->setOnScreen(true);
}

// Takes the stack down first, while the recorders its screens may still use are alive, then clears
// the credentials so that the next test starts logged out.
void TestMoreMenu::cleanup()
{
    m_stack.reset();
    m_opened.reset();
    m_overlays.reset();
    StoredCredentials::clearAll();
}

// Searches the flat row list for the matching section and row. With no match it returns a default
// TableRow, so a missing row shows up as a failed comparison in the caller and not as a bad index.
TableRow TestMoreMenu::rowAt(int section, int row) const
{
    for (const TableRow &cell : m_more->rows()->rows()) {
        if (cell.section == section && cell.row == row)
            return cell;
    }
    return {};
}

// The title and the target follow different rules. The title needs both keys before it reads 我的账号,
// while one key of either kind is enough to open the account screen. With the phone alone, the row
// still says 用户登录 but opens MyAccountController.
void TestMoreMenu::accountRowFollowsTheCredentials_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("opensAccount");

    QTest::newRow("nothing stored") << false << false << "用户登录" << false;
    QTest::newRow("phone only") << true << false << "用户登录" << true;
    QTest::newRow("password only") << false << true << "用户登录" << true;
    QTest::newRow("both") << true << true << "我的账号" << true;
}

void TestMoreMenu::accountRowFollowsTheCredentials()
{
    QFETCH(bool, phone);
    QFETCH(bool, password);
    QFETCH(QString, title);
    QFETCH(bool, opensAccount);
    if (phone)
        StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, QStringLiteral("13800138000"));
    if (password)
        StoredCredentials::set(KeyChainUtil::KEY_USER_PWD, QStringLiteral("secret"));
    // The stored keys are read when the screen shows.
    m_stack->setOnScreen(false);
    m_stack->setOnScreen(true);

    // The titles are keyed by the section number as text, and section 0 holds a single row.
    // Checking the dictionary and the visible row together shows that both were refreshed.
    QCOMPARE(m_more->helpDictionary().value("0"), QStringList { title });
    QCOMPARE(rowAt(0, 0).text, title);

    m_more->tableViewDidSelectRowAtIndexPath(0, 0);

    QCOMPARE(m_stack->depth(), 2);
    // The pushed screen's title belongs to the screen and is not copied from the tapped row: in
    // the two cases with one key the row reads 用户登录 and the screen 我的账号.
    if (opensAccount) {
        QVERIFY(qobject_cast<MyAccountController *>(top()));
        QCOMPARE(top()->title(), "我的账号");
    } else {
        QVERIFY(qobject_cast<LoginController *>(top()));
        QCOMPARE(top()->title(), "用户登录");
    }
}

// Changes the credentials while another screen covers the menu, then pops back. The pop alone must
// refresh the row, with no setOnScreen call, as after a real login.
void TestMoreMenu::accountRowTitleFollowsALoginOnReturn()
{
    QCOMPARE(rowAt(0, 0).text, "用户登录");
    m_more->tableViewDidSelectRowAtIndexPath(1, MoreController::AboutRow);
    StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, QStringLiteral("13800138000"));
    StoredCredentials::set(KeyChainUtil::KEY_USER_PWD, QStringLiteral("secret"));

    m_stack->popViewControllerAnimated(false);

    QCOMPARE(rowAt(0, 0).text, "我的账号");
    // The same path in the other direction: clearing the keys behind a covered menu must bring the
    // login title back.
    StoredCredentials::clearAll();
    m_more->tableViewDidSelectRowAtIndexPath(1, MoreController::HelpRow);
    m_stack->popViewControllerAnimated(false);
    QCOMPARE(rowAt(0, 0).text, "用户登录");
}

void TestMoreMenu::rowsShowTitlesIconsAndAccessories_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("disclosure");

    // Rows are named section.row. The three without a disclosure arrow are the version row, which
    // opens nothing, and the update and share rows, which act without pushing a screen.
    QTest::newRow("0.0") << 0 << 0 << "用户登录"
                         << "my_account.png" << true;
    QTest::newRow("1.0") << 1 << 0 << "关于荐宝通"
                         << "about_brisa.png" << true;
    QTest::newRow("1.1") << 1 << 1 << "使用帮助"
                         << "use_help.png" << true;
    QTest::newRow("2.0") << 2 << 0 << "当前版本"
                         << "version.png" << false;
    QTest::newRow("2.1") << 2 << 1 << "检查更新"
                         << "update.png" << false;
    QTest::newRow("2.2") << 2 << 2 << "用户建议"
                         << "user_feedback.png" << true;
    QTest::newRow("2.3") << 2 << 3 << "分享给好友"
                         << "recommend_friend.png" << false;
}

void TestMoreMenu::rowsShowTitlesIconsAndAccessories()
{
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(QString, title);
    QFETCH(QString, icon);
    QFETCH(bool, disclosure);

    QCOMPARE(m_more->numberOfSectionsInTableView(), 3);
    // One account row, two information rows and four application rows: 1 + 2 + 4 = 7.
    QCOMPARE(m_more->rows()->count(), 7);
    const TableRow cell = rowAt(section, row);
    QCOMPARE(cell.text, title);
    QCOMPARE(cell.imageName, icon);
    QCOMPARE(cell.accessory == TableRow::Accessory::DisclosureIndicator, disclosure);
    QCOMPARE(cell.sectionTitle, QString());
    QCOMPARE(cell.height, 44.0);
    // Icons are looked up by the section number as text and then by row index, so the order of
    // each icon list has to match the row order. For row 2.3 this is value("2").value(3).
    QCOMPARE(m_more->iconDictionary().value(QString::number(section)).value(row), icon);
}

void TestMoreMenu::versionRowShowsTheClientVersion()
{
    const TableRow version = rowAt(MoreController::ApplicationSection, MoreController::VersionRow);
    QCOMPARE(version.style, TableRow::Style::Value1);
    QCOMPARE(version.detailText, BRISAUtil::getAppVersion());
    QVERIFY(!version.detailText.isEmpty());
    QVERIFY(!version.highlightsWhenTouched);
    // Checks the other six rows too, so that the version row's style, detail text and missing
    // highlight cannot spread to them. A row counts as another one when either its section or its
    // row differs.
    for (const TableRow &other : m_more->rows()->rows()) {
        if (other.section != version.section || other.row != version.row) {
            QCOMPARE(other.style, TableRow::Style::Default);
            QVERIFY(other.highlightsWhenTouched);
            QVERIFY(other.detailText.isEmpty());
        }
    }
}

void TestMoreMenu::rowsOpenTheirScreens_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");

    // Class names come from the meta-object, so the comparison with the pushed screen's own class
    // name asks for that exact class. A subclass with its own Q_OBJECT would fail here, although
    // qobject_cast would accept it.
    QTest::newRow("about") << 1 << 0 << AboutBrisaController::staticMetaObject.className() << "关于荐宝通";
    QTest::newRow("help") << 1 << 1 << BrisaHelpController::staticMetaObject.className() << "使用帮助";
    QTest::newRow("feedback") << 2 << 2 << SuggestViewController::staticMetaObject.className() << "用户建议";
}

void TestMoreMenu::rowsOpenTheirScreens()
{
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(QString, screen);
    QFETCH(QString, title);

    m_more->tableViewDidSelectRowAtIndexPath(section, row);

    QCOMPARE(m_stack->depth(), 2);
    QCOMPARE(top()->metaObject()->className(), screen);
    QCOMPARE(top()->title(), title);
    QVERIFY(m_overlays->shownAlerts().isEmpty());
}

// Covers the one existing row without an action and indexes just outside the table. Section 2 has
// rows 0 to 3, so row 4 is the first one past its end, and section 3 is the first past the last
// section.
void TestMoreMenu::rowsThatOpenNothing_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::newRow("version row") << 2 << 0;
    QTest::newRow("past the account section") << 0 << 1;
    QTest::newRow("past the last row") << 2 << 4;
    QTest::newRow("past the last section") << 3 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestMoreMenu::rowsThatOpenNothing()
{
    QFETCH(int, section);
    QFETCH(int, row);
    m_more->tableViewDidSelectRowAtIndexPath(section, row);
    QCOMPARE(m_stack->depth(), 1);
    QVERIFY(m_overlays->shownAlerts().isEmpty());
    QVERIFY(m_overlays->shownSheets().isEmpty());
    QVERIFY(m_opened->urls.isEmpty());
}

void TestMoreMenu::checkUpdateRowStartsAUserCheckThroughOneChecker()
{
    CannedService &service = *CannedService::running();
    service.answer(QStringLiteral(R"({"status":0})"));
    UpdateVersionUtil *checker = m_more->updateVersionUtil();
    QVERIFY(checker);

    // The first pass stores no data version and expects the shipped one to be sent; the second
    // stores 202402030405 and expects that. Both go through one checker, which therefore has to
    // read the version anew at each tap.
    for (const QString &dataVersion :
        { QString::fromLatin1(BRISAUtil::shippedDataVersion), QStringLiteral("202402030405") }) {
        if (dataVersion != QLatin1String(BRISAUtil::shippedDataVersion))
            StoredCredentials::set(KeyChainUtil::KEY_DATA_VERSION, dataVersion);
        m_more->tableViewDidSelectRowAtIndexPath(
            MoreController::ApplicationSection, MoreController::CheckUpdateRow);

        QCOMPARE(m_more->updateVersionUtil(), checker);
        QVERIFY(checker->cometag());
        // The progress alert is already up when the tap returns, because the answer cannot arrive
        // until the wait below runs the event loop.
        QCOMPARE(topAlert(*m_overlays)->title(), "数据请求中，请稍候...");
        QTRY_VERIFY_WITH_TIMEOUT(!checker->connection()->busy(), serviceWaitMs);
        QCOMPARE(service.lastOperation(), "queryVersionInfo");
        QCOMPARE(service.lastParameters().value("clientVersion"), BRISAUtil::getAppVersion());
        QCOMPARE(service.lastParameters().value("dataVersion"), dataVersion);
        QCOMPARE(topAlert(*m_overlays)->message(), "您当前使用的已是新版本！");
        // Closes the result alert so that the second pass does not start with the first one still
        // on screen.
        topAlert(*m_overlays)->tapButton(0);
        QCOMPARE(m_stack->depth(), 1);
    }
}

void TestMoreMenu::shareWithoutAnSmsApplication()
{
    // Confirms the precondition set by init, which removed the SMS handler before the menu was
    // shown.
    QVERIFY(!MessageComposer::canSendText());
    m_more->tableViewDidSelectRowAtIndexPath(MoreController::ApplicationSection, MoreController::ShareRow);

    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)),
        (ShownAlert { "提示", "该设备不支持短信功能", { "确定" }, 0 }));
    QVERIFY(m_overlays->shownSheets().isEmpty());
    QVERIFY(m_opened->urls.isEmpty());
}

void TestMoreMenu::shareOpensTheComposer_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("sends");
    // The enum values are cast because the column is declared as int, and Qt Test rejects data of
    // another type.
    QTest::newRow("发送") << int(MessageComposer::SendButton) << true;
    QTest::newRow("取消") << int(MessageComposer::CancelButton) << false;
}

void TestMoreMenu::shareOpensTheComposer()
{
    QFETCH(int, button);
    QFETCH(bool, sends);
    desktop->installSmsHandler();
    // The menu asks whether SMS can be sent each time it comes on screen.
    m_stack->setOnScreen(false);
    m_stack->setOnScreen(true);

    m_more->tableViewDidSelectRowAtIndexPath(MoreController::ApplicationSection, MoreController::ShareRow);

    QVERIFY(m_overlays->shownAlerts().isEmpty());
    QCOMPARE(m_overlays->shownSheets().size(), 1);
    auto *composer = qobject_cast<MessageComposer *>(m_overlays->shownSheets().first());
    QVERIFY(composer);
    QCOMPARE(composer, m_more->messageComposer());
    const QString body
        = QStringLiteral("你知道吗？荐宝通推出了iPhone版的手机客户端软件，从此再也不用记忆那繁锁的"
                         "业务代码了，推荐业务快捷又方便！下载地址：")
        + ClientSettings::websiteURL();
    QCOMPARE(composer->body(), body);
    QCOMPARE(composer->navigationBarTintColor(), QColor(Qt::black));
    QCOMPARE(composer->buttonTitles(), (QStringList { "发送", "取消" }));
    // The spy has to be connected before the tap, which emits the result. After the tap the test
    // relies on the spy and the recorded URLs and does not touch the composer again, since closing
    // the sheet may end its life.
    QSignalSpy finished(composer, &MessageComposer::didFinishWithResult);

    composer->tapButton(button);

    QVERIFY(m_overlays->shownSheets().isEmpty());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<MessageComposer::MessageComposeResult>(),
        sends ? MessageComposer::MessageComposeResult::Sent
              : MessageComposer::MessageComposeResult::Cancelled);
    if (!sends) {
        QVERIFY(m_opened->urls.isEmpty());
        return;
    }
    QCOMPARE(m_opened->urls.size(), 1);
    const QUrl sent = m_opened->urls.first();
    QCOMPARE(sent.scheme(), "sms");
    // The message has no recipient, so nothing stands between "sms:" and the query. The body is
    // percent-encoded as UTF-8: 你 becomes %E4%BD%A0, and a colon or slash in the download address
    // is escaped as well.
    QVERIFY(sent.path().isEmpty());
    QCOMPARE(sent.toEncoded(), "sms:?body=" + QUrl::toPercentEncoding(body));
    QCOMPARE(m_stack->depth(), 1);
}

// The private desktop is built before QGuiApplication, so its setup is in place when Qt starts.
// The endpoint override and the running service are set before the tests start, because the update
// test sends a real request to that address. The pointer is cleared while the service still
// exists. qExec's result is the exit code, and it is non-zero when a test fails.
int main(int argc, char **argv)
{
    PrivateDesktop privateDesktop;
    desktop = &privateDesktop;
    QGuiApplication app(argc, argv);
    CannedService service;
    qputenv(ClientSettings::endpointOverrideVariable, service.endpoint().toUtf8());
    CannedService::running() = &service;
    TestMoreMenu test;
    const int result = QTest::qExec(&test, argc, argv);
    CannedService::running() = nullptr;
    return result;
}

#include "tst_more_menu.moc"
