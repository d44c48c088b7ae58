// The account tab on a real navigation stack with the real credential store: its rows, the
// logged-in test made anew on every selection, and the login sheet.
#include "LoginController.h"
#include "UserBankController.h"
#include "UserController.h"
#include "UserInfoController.h"
#include "UserQueryController.h"
#include "support/ScreenHarness.h"

#include "ClientSettings.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <optional>

using OptionalText = std::optional<QString>;
// Test data columns keep their values as variants, so the optional needs a meta type. It lets a
// row tell a value that is not stored from one stored as empty text.
Q_DECLARE_METATYPE(OptionalText)

class TestAccountTab : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void showsItsThreeRows();
    void opensARowOnlyWhenLoggedIn_data();
    void opensARowOnlyWhenLoggedIn();
    void loginSheetButtons_data();
    void loginSheetButtons();
    void asksTheStoreOnEverySelection();

private:
    // The root screen of the harness's stack, made anew by init(). It is not reset in cleanup(),
    // so use it only while a test function runs.
    UserController *m_tab = nullptr;
    std::unique_ptr<ScreenHarness> m_harness;
};

void TestAccountTab::init()
{
    StoredCredentials::clear();
    m_harness = std::make_unique<ScreenHarness>();
    // The account tab is the root of its own stack.
    m_tab = new UserController;
    m_tab->setTitle(QStringLiteral("我的荐宝通"));
    // Pushed without animation so that the tab is already the top screen when the test body
    // starts.
    m_harness->stack()->pushViewController(m_tab, false);
}

void TestAccountTab::cleanup()
{
    m_harness.reset();
    StoredCredentials::clear();
}

void TestAccountTab::showsItsThreeRows()
{
    QCOMPARE(m_tab->numberOfSectionsInTableView(), 1);
    QCOMPARE(m_tab->tableViewNumberOfRowsInSection(0), 3);
    QCOMPARE(m_tab->titleArr(), (QStringList { "个人信息", "银行账户", "推荐记录" }));
    QCOMPARE(m_tab->imageArr(), (QStringList { "user_info.png", "user_bank.png", "user_query.png" }));
    // The row model has to agree with the counts above. The loop then checks that row i takes both
    // its text and its image from index i of the two arrays.
    QCOMPARE(m_tab->rows()->count(), 3);
    for (int row = 0; row < 3; ++row) {
        const TableRow cell = m_tab->rows()->rowAt(row);
        QCOMPARE(cell.text, m_tab->titleArr().at(row));
        QCOMPARE(cell.imageName, m_tab->imageArr().at(row));
        QCOMPARE(cell.accessory, TableRow::Accessory::DisclosureIndicator);
    }
}

// Phone and password together decide whether a row opens; the token plays no part. The title
// column is left empty in the rows that expect the sheet, as it is not read there.
void TestAccountTab::opensARowOnlyWhenLoggedIn_data()
{
    QTest::addColumn<OptionalText>("phone");
    QTest::addColumn<OptionalText>("password");
    QTest::addColumn<OptionalText>("token");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("opened"); // class of the pushed screen; empty: the login sheet
    QTest::addColumn<QString>("title");

    const OptionalText none;
    const OptionalText phone = QStringLiteral("13800138000");
    const OptionalText password = QStringLiteral("secret");
    const OptionalText token = QStringLiteral("token");
    QTest::newRow("logged in: personal information")
        << phone << password << token << 0 << "UserInfoController"
        << "个人信息";
    QTest::newRow("logged in: bank account") << phone << password << token << 1 << "UserBankController"
                                             << "银行账户";
    QTest::newRow("logged in: records") << phone << password << token << 2 << "UserQueryController"
                                        << "推荐记录";
    QTest::newRow("the token is not looked at") << phone << password << none << 1 << "UserBankController"
                                                << "银行账户";
    // A login without "记住密码" stores no password.
    QTest::newRow("phone and token only") << phone << none << token << 0 << ""
                                          << "";
    // With the row before it, this shows that either value alone is not enough.
    QTest::newRow("password only") << none << password << token << 2 << ""
                                   << "";
    QTest::newRow("nothing stored") << none << none << none << 1 << ""
                                    << "";
    // The optionals hold a value, though an empty one. What counts is that an entry exists, not
    // that it has text, so this row opens the screen while "nothing stored" does not.
    QTest::newRow("empty texts are stored values")
        << OptionalText(QString()) << OptionalText(QString()) << none << 0 << "UserInfoController"
        << "个人信息";
}

void TestAccountTab::opensARowOnlyWhenLoggedIn()
{
    QFETCH(OptionalText, phone);
    QFETCH(OptionalText, password);
    QFETCH(OptionalText, token);
    QFETCH(int, row);
    QFETCH(QString, opened);
    // An empty optional leaves its key without a value, so each row fixes the complete login state
    // before the selection.
    StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, phone);
    StoredCredentials::set(KeyChainUtil::KEY_USER_PWD, password);
    StoredCredentials::set(KeyChainUtil::KEY_TOKEN, token);

    m_tab->tableViewDidSelectRowAtIndexPath(row);

    NavigationController *stack = m_harness->stack();
    if (opened.isEmpty()) {
        // The sheet lies over the tab; nothing may have been pushed beneath it.
        QCOMPARE(stack->topViewController(), m_tab);
        ActionSheet *sheet = m_harness->topSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), QStringLiteral("该功能需要登录后才能查看"));
        QCOMPARE(sheet->buttonTitles(), (QStringList { "登录", "取消" }));
        // Index 1 is "取消", and -1 says that no button is marked destructive.
        QCOMPARE(sheet->cancelButtonIndex(), 1);
        QCOMPARE(sheet->destructiveButtonIndex(), -1);
        return;
    }
    QVERIFY(!m_harness->topSheet());
    ViewController *screen = stack->topViewController();
    QVERIFY(screen != m_tab);
    // Comparing class names lets one text column cover three unrelated screen types without a cast
    // for each.
    QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), opened);
    QTEST(screen->title(), "title");
    // The opened screen may have raised an alert of its own, since its request goes to a port
    // where nothing listens.
    m_harness->dismissAll();
}

void TestAccountTab::loginSheetButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opensLogin");
    QTest::newRow("登录") << 0 << true;
    QTest::newRow("取消") << 1 << false;
}

void TestAccountTab::loginSheetButtons()
{
    QFETCH(int, button);
    QFETCH(bool, opensLogin);
    // init() has emptied the store, so any row would bring up the sheet; row 0 stands for all
    // three.
    m_tab->tableViewDidSelectRowAtIndexPath(0);
    QVERIFY(m_harness->topSheet());
    m_harness->topSheet()->tapButton(button);

    // Both buttons close the sheet. They differ only in what is on top of the stack afterwards.
    QVERIFY(!m_harness->topSheet());
    NavigationController *stack = m_harness->stack();
    if (!opensLogin) {
        QCOMPARE(stack->topViewController(), m_tab);
        QVERIFY(m_harness->nothingShown());
        return;
    }
    auto *login = qobject_cast<LoginController *>(stack->topViewController());
    QVERIFY(login);
    QCOMPARE(login->title(), QStringLiteral("用户登录"));
}

// Runs one tab through three selections while the store changes beneath it: logged out, logged in,
// then without a password. A login state remembered from an earlier selection would fail the
// second or third step.
void TestAccountTab::asksTheStoreOnEverySelection()
{
    m_tab->tableViewDidSelectRowAtIndexPath(2);
    QVERIFY(m_harness->topSheet());
    m_harness->topSheet()->tapButton(1);

    // Stored by another screen meanwhile: the next selection sees it.
    StoredCredentials::logIn(QStringLiteral("13800138000"), QStringLiteral("secret"));
    m_tab->tableViewDidSelectRowAtIndexPath(2);
    QVERIFY(qobject_cast<UserQueryController *>(m_harness->stack()->topViewController()));
    // Back to the tab without animation, so the last selection starts from the root again and its
    // check of the top screen means something.
    m_harness->stack()->popViewControllerAnimated(false);

    // Removes the password alone; phone and token stay, and the sheet must still come back.
    StoredCredentials::set(KeyChainUtil::KEY_USER_PWD, std::nullopt);
    m_tab->tableViewDidSelectRowAtIndexPath(2);
    QCOMPARE(m_harness->stack()->topViewController(), m_tab);
    QVERIFY(m_harness->topSheet());
}

// Has its own main because the endpoint must be redirected before any screen is made. No window is
// opened, so a core application is enough.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The opened screens ask the service at once: point them where nothing listens.
    QTcpServer probe;
    // With no port given, the system picks a free one. Closing the probe frees it again, so
    // requests to it are refused quickly instead of running into a timeout.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    // The variable overrides the client's endpoint for this process only, so the tests need no
    // service.
    qputenv(ClientSettings::endpointOverrideVariable,
        QStringLiteral("http://127.0.0.1:%1/intfbrisa/ws/phoneintf").arg(port).toUtf8());
    TestAccountTab test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_account_tab.moc"
