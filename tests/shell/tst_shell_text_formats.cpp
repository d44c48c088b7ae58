// Every text element of the client's real window shows plain text. A tour through every screen
// and overlay of the three tabs, on a real development service on loopback, looks at the live
// item tree at each stop: any item with a text format other than plain text fails, wherever it
// comes from (a view's own text, a delegate, a control's inner label or placeholder, an alert
// or a toast made at run time). The tour must also have made an item of every type of the
// views' module, so a new view is looked at too.
#include "support/ClientShell.h"

#include "BRISAUtil.h"
#include "BrisaViews.h"
#include "ScreenOverlays.h"
#include "support/ScreenFixtures.h"
#include "support/ServiceProcess.h"
#include "support/TextFormatAudit.h"

#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The limit for steps that wait for an answer, such as the login, account data and the version
// check, which can take longer than moving between screens.
constexpr int answerTimeoutMs = 15000;

// Returns a reference to the pointer so that main() can fill it in. It is null until then, and the
// test's set-up and clean-up use it unchecked.
PrivateDesktop *&desktop()
{
    static PrivateDesktop *instance = nullptr;
    return instance;
}

} // namespace

// One test slot makes the whole tour, because the set of types seen can be judged only after all
// three tabs. The stops just collect: look() adds to m_markupReaders and m_typesSeen, and the slot
// decides at the end.
class TestTextFormats : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyScreenAndOverlayShowsPlainText();

private:
    // Looks at the whole window as it is now.
    void look(const QString &where);
    // Back to the tab's first screen at once: the way back shows nothing new.
    bool backToRoot(const QString &title);
    bool catalogueTab();
    bool accountTab();
    bool moreTab();

    ClientShell m_client;
    QStringList m_markupReaders;
    QSet<QString> m_typesSeen;
};

void TestTextFormats::initTestCase()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();
    // The tour has to begin logged out, or the recommendation screen and the account tab would not
    // offer their login sheets.
    StoredCredentials::clearAll();
    desktop()->installSmsHandler();
    QVERIFY2(m_client.start(ClientShell::DataFolder::Process), qPrintable(m_client.lastError()));
}

void TestTextFormats::cleanupTestCase()
{
    m_client.stop();
    desktop()->removeSmsHandler();
    StoredCredentials::clearAll();
}

void TestTextFormats::look(const QString &where)
{
    QQuickWindow *window = m_client.delegate().window();
    QQuickItem *root = window->contentItem();
    // Faults are noted with the name of the stop, as in "home grid: ...", instead of failing at
    // once, so one run reports them all.
    for (const QString &reader : TextFormatAudit::markupReaders(root))
        m_markupReaders << where + QStringLiteral(": ") + reader;
    // The window is not an item below its own content item, so its types are added separately.
    m_typesSeen.unite(TextFormatAudit::typesOf(window) + TextFormatAudit::typesIn(root));
}

bool TestTextFormats::backToRoot(const QString &title)
{
    NavigationController *stack = m_client.app().stack();
    // Stops at depth 1, which leaves the root screen in place; on a stack already there the loop
    // does nothing.
    while (stack->depth() > 1)
        stack->popViewControllerAnimated(false);
    return m_client.app().waitForScreen(1, title);
}

// The tab tours return false at the first failed step instead of using QVERIFY, which would leave
// only the helper and let the tour go on. The caller turns false into a failure with lastError().
bool TestTextFormats::catalogueTab()
{
    ShellDriver &app = m_client.app();
    if (!app.waitForScreen(1, "荐宝通"))
        return false;
    look("home grid");

    if (!(app.tap("rightBarButton") && app.waitForScreen(2, "业务搜索") && app.tap("searchField")
            && app.waitForItem("searchCancelButton")))
        return false;
    // Looked at before anything is typed, while the cancel button of the editing state is showing.
    look("search while editing");
    if (!app.type("searchField", "套餐"))
        return false;
    // Return submits the search; the rows are waited for so that the next look finds real results.
    QTest::keyClick(app.ui().window(), Qt::Key_Return);
    if (!app.waitForItem("searchRow0"))
        return false;
    look("search results");
    if (!backToRoot("荐宝通"))
        return false;

    // Home → 套餐资费 → 基础套餐: a business's sheet, its description, the favourites toast.
    if (!(app.tap("mosaicButton2") && app.waitForScreen(2, "套餐资费") && app.tap("busiRow0")
            && app.waitForScreen(3, "基础套餐")))
        return false;
    look("business list");
    // The accessory opens the row's sheet, while the row itself opens the next screen. The sheet
    // closes with each choice, so it is opened twice: button 1 for the description, then button 0
    // for the favourites toast.
    if (!(app.tap("busiRow1Accessory") && app.waitForItem("sheetButton1")))
        return false;
    look("row action sheet");
    if (!(app.tap("sheetButton1") && app.waitForItem("alertButton0")))
        return false;
    look("business description alert");
    if (!(app.tap("alertButton0") && app.tap("busiRow1Accessory") && app.tap("sheetButton0")
            && app.waitForItem("toastText")))
        return false;
    look("favourites toast");

    // The recommendation screen and, not logged in, the login it offers.
    if (!(app.tap("busiRow1") && app.waitForScreen(4, "业务推荐") && app.type("phoneTextField", "13912345678")
            && app.tap("rightBarButton") && app.waitForItem("sheetButton0")))
        return false;
    look("recommendation and its login sheet");
    // Declines the login. The sheet must be gone before the screens under it are popped, or it
    // could still cover the window at the next stop.
    if (!(app.tap("sheetButton1")
            && QTest::qWaitFor(
                [this] { return m_client.delegate().overlays()->shownSheets().isEmpty(); }, 5000)
            && backToRoot("荐宝通")))
        return false;

    if (!(app.tap("mosaicButton7") && app.waitForScreen(2, "家庭业务") && app.tap("busiRow0")
            && app.waitForScreen(3, "亲友网") && app.tap("busiRow0") && app.waitForScreen(4, "业务推荐")))
        return false;
    look("family-network recommendation");
    return backToRoot("荐宝通");
}

bool TestTextFormats::accountTab()
{
    ShellDriver &app = m_client.app();
    if (!(app.tap("tabButton1") && app.waitForScreen(1, "我的荐宝通")))
        return false;
    look("account tab");
    // Logged out, the first row brings up a sheet leading to the login; after the login below, the
    // same row opens 个人信息 directly.
    if (!(app.tap("userRow0") && app.waitForItem("sheetButton0") && app.tap("sheetButton0")
            && app.waitForScreen(2, "用户登录") && app.type("userPhoneText", ServiceProcess::demoPhone())
            && app.type("userPwdText", ServiceProcess::demoPassword())))
        return false;
    look("login screen");
    if (!(app.tap("rightBarButton") && app.waitForScreen(1, "我的荐宝通", answerTimeoutMs)))
        return false;

    // Waits for the name itself, not only for the screen, so the look happens after the answer has
    // filled the rows.
    if (!(app.tap("userRow0") && app.waitForScreen(2, "个人信息")
            && app.waitForText("valueLabel1", "王晓明", answerTimeoutMs)))
        return false;
    look("personal information");
    if (!(backToRoot("我的荐宝通") && app.tap("userRow1") && app.waitForScreen(2, "银行账户")
            && app.waitForText("valueLabel0", "王晓明", answerTimeoutMs)))
        return false;
    look("bank information");
    // The right button runs the query, and last month in the first result row shows that its
    // answer has arrived.
    if (!(backToRoot("我的荐宝通") && app.tap("userRow2") && app.waitForScreen(2, "推荐记录")
            && app.tap("rightBarButton")
            && app.waitForText("resultMonths0", BRISAUtil::lastMonth(), answerTimeoutMs)))
        return false;
    look("records");
    if (!(app.tap("resultsChartButton") && app.waitForItem("resultsChart")))
        return false;
    look("records chart");
    // Goes back from the chart to the list first, then opens the month chooser through the start
    // date.
    if (!(app.tap("resultsListButton") && app.tap("startDateText") && app.waitForItem("yearWheel")))
        return false;
    look("month chooser");
    return app.tap("sheetButton1")
        && QTest::qWaitFor([this] { return m_client.delegate().overlays()->shownSheets().isEmpty(); }, 5000)
        && backToRoot("我的荐宝通");
}

bool TestTextFormats::moreTab()
{
    ShellDriver &app = m_client.app();
    if (!(app.tap("tabButton2") && app.waitForScreen(1, "更多")))
        return false;
    look("more menu");
    if (!(app.tap("moreRow0_0") && app.waitForScreen(2, "我的账号")))
        return false;
    look("account binding");
    // The alert carries the result of the version check, so it gets the longer limit. It has to be
    // closed before the next row can be tapped.
    if (!(backToRoot("更多") && app.tap("moreRow2_1") && app.waitForItem("alertButton0", answerTimeoutMs)))
        return false;
    look("version check answer");
    if (!(app.tap("alertButton0") && app.tap("moreRow1_0") && app.waitForScreen(2, "关于荐宝通")
            && app.waitForItem("aboutRowText0")))
        return false;
    look("about");
    if (!(backToRoot("更多") && app.tap("moreRow1_1") && app.waitForScreen(2, "使用帮助")
            && app.waitForItem("helpRowText0")))
        return false;
    look("help");
    // The placeholder is a text element of its own, so this stop comes with the field still empty.
    if (!(backToRoot("更多") && app.tap("moreRow2_2") && app.waitForScreen(2, "用户建议")
            && app.waitForItem("suggestPlaceholder")))
        return false;
    look("feedback");
    // Waiting for the row with index 5 makes sure the list has been built at least that far before
    // the look.
    if (!(app.tap("suggestTypeButton") && app.waitForItem("suggestTypeRow5")))
        return false;
    look("feedback types");
    if (!(app.tap("suggestTypeRow2") && backToRoot("更多") && app.tap("moreRow2_3")
            && app.waitForItem("composerBody")))
        return false;
    look("message composer");
    // Nothing follows in the tour, so the closing of the composer is not waited for.
    return app.tap("sheetButton1");
}

void TestTextFormats::everyScreenAndOverlayShowsPlainText()
{
    // The order matters: the catalogue tour needs the client logged out, and the account tour logs
    // it in.
    QVERIFY2(catalogueTab(), qPrintable(m_client.app().lastError()));
    QVERIFY2(accountTab(), qPrintable(m_client.app().lastError()));
    QVERIFY2(moreTab(), qPrintable(m_client.app().lastError()));

    // Each finding is printed before the check below ends the test, since its own message gives
    // only the number.
    for (const QString &reader : std::as_const(m_markupReaders))
        qWarning("reads markup: %s", qPrintable(reader));
    QVERIFY2(m_markupReaders.isEmpty(),
        qPrintable(QStringLiteral("%1 text items read markup (listed above)").arg(m_markupReaders.size())));
    // Types the module has minus those met on the tour. A set has no fixed order, so the names are
    // sorted to keep the message the same from run to run.
    QStringList unseen = (TextFormatAudit::moduleItemTypes() - m_typesSeen).values();
    std::sort(unseen.begin(), unseen.end());
    QVERIFY2(unseen.isEmpty(), qPrintable(QStringLiteral("never on screen: ") + unseen.join(", ")));
}

int main(int argc, char **argv)
{
    // Static, so it outlives the whole test run, and its address is stored before any test object
    // exists.
    static PrivateDesktop privateDesktop;
    desktop() = &privateDesktop;
    // The test is passed as a function that makes it, so its members, the credential store first,
    // are not built until runTests() calls for it.
    return ServiceProcess::runTests(
        argc, argv, [] { return new TestTextFormats; }, [] { QuickTestWindow::useSoftwareRendering(); });
}

#include "tst_shell_text_formats.moc"
