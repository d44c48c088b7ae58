// The account tab end to end through the client's real window, on a real development service
// on loopback with a fresh data folder and the real credential store: the login from the tab's
// sheet, the personal and bank information, the records with the month chooser, a
// recommendation from the catalogue tab that shows up in this month's record, and the account
// binding screen. Every screen is grabbed to a PNG for people to look at.
#include "BRISAUtil.h"
#include "KeyChainUtil.h"
#include "MyAccountController.h"
#include "PickerController.h"
#include "SoapConnection.h"
#include "UserQueryController.h"
#include "support/ServiceWindow.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int answerTimeoutMs = 15000;
const QString customerNumber = QStringLiteral("13912345688");

} // namespace

class TestAccountViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void accountTabEndToEnd();
    void bindingScreenEndToEnd();

private:
    bool openAccountTab();
    bool openRow(int row, const QString &title);
    bool goBack(int depth, const QString &title);
    bool recommendFromTheCatalogueTab();
    // Drags a wheel of the open chooser about `rows` rows with the mouse, lets it come to rest.
    void dragWheel(const QString &wheel, int rows);
    // Sets a wheel of the open chooser on a row, as a settled move would.
    void turnWheel(const QString &wheel, int row);
    int wheelRow(const QString &wheel) const;
    UserQueryController *recordsScreen() const;
    void checkPlainLabels(int rows);

    ServiceWindow m_client;
};

void TestAccountViews::initTestCase()
{
    ServiceWindow::prepare();
}

void TestAccountViews::init()
{
    QVERIFY2(m_client.start(), qPrintable(m_client.lastError()));
}

void TestAccountViews::cleanup()
{
    m_client.stop();
}

void TestAccountViews::checkPlainLabels(int rows)
{
    // The row labels are the plain system font at 13.
    for (int row = 0; row < rows; ++row) {
        QQuickItem *label = m_client.app().ui().findItem(QStringLiteral("nameLabel%1").arg(row));
        QVERIFY(label);
        const QFont font = label->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 13);
        QVERIFY2(!font.bold(), qPrintable(label->property("text").toString()));
    }
}

bool TestAccountViews::openAccountTab()
{
    return m_client.app().tap("tabButton1") && m_client.app().waitForScreen(1, "我的荐宝通");
}

bool TestAccountViews::openRow(int row, const QString &title)
{
    return m_client.app().tap(QStringLiteral("userRow%1").arg(row)) && m_client.app().waitForScreen(2, title);
}

bool TestAccountViews::goBack(int depth, const QString &title)
{
    return m_client.app().tap("backButton") && m_client.app().waitForScreen(depth, title);
}

bool TestAccountViews::recommendFromTheCatalogueTab()
{
    ShellDriver &app = m_client.app();
    // Home → 套餐资费 → 基础套餐 → 58元商旅套餐.
    return app.tap("tabButton0") && app.waitForScreen(1, "荐宝通") && app.tap("mosaicButton2")
        && app.waitForScreen(2, "套餐资费") && app.tap("busiRow0") && app.waitForScreen(3, "基础套餐")
        && app.tap("busiRow1") && app.waitForScreen(4, "业务推荐")
        && app.type("phoneTextField", customerNumber) && app.waitForText("phoneTextField", customerNumber)
        && app.tap("rightBarButton")
        && app.waitForText("alertMessage", "短信成功发送，谢谢您的支持！", answerTimeoutMs)
        && app.tap("alertButton0") && app.waitForScreen(3, "基础套餐");
}

void TestAccountViews::turnWheel(const QString &wheel, int row)
{
    QQuickItem *item = m_client.app().ui().findItem(wheel);
    QVERIFY(item);
    item->setProperty("currentIndex", row);
    QCOMPARE(wheelRow(wheel), row);
}

int TestAccountViews::wheelRow(const QString &wheel) const
{
    QQuickItem *item = m_client.app().ui().findItem(wheel);
    return item ? item->property("currentIndex").toInt() : -1;
}

UserQueryController *TestAccountViews::recordsScreen() const
{
    return qobject_cast<UserQueryController *>(m_client.delegate().userNaviController()->topViewController());
}

void TestAccountViews::dragWheel(const QString &wheel, int rows)
{
    QQuickItem *item = m_client.app().ui().findItem(wheel);
    QVERIFY(item);
    // The sheet rises first.
    QRectF last;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QRectF now = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            const bool resting = now == last && now.bottom() <= m_client.app().ui().window()->height();
            last = now;
            return resting;
        }(),
        5000);
    const qreal rowHeight = item->height() / 5;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWindow *window = m_client.app().ui().window();
    // The wheel follows the finger only once it has moved the drag distance.
    const qreal threshold = QGuiApplication::styleHints()->startDragDistance() + 2;
    // A third of a row more, so the wheel snaps to the row aimed at.
    const qreal sign = rows < 0 ? -1 : 1;
    const qreal distance = rowHeight * (rows + sign / 3) + sign * threshold;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    // Slow steps, so the wheel follows the finger without a flick.
    const int steps = 20;
    for (int step = 1; step <= steps; ++step) {
        const QPointF at = centre - QPointF(0, distance * step / steps);
        QTest::mouseMove(window, at.toPoint(), 30);
    }
    const QPointF end = centre - QPointF(0, distance);
    QTest::qWait(200);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, end.toPoint());
    QTRY_VERIFY_WITH_TIMEOUT(!item->property("moving").toBool(), 5000);
}

void TestAccountViews::accountTabEndToEnd()
{
    ShellDriver &app = m_client.app();
    QVERIFY2(openAccountTab(), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("userRow0"), "个人信息");
    QCOMPARE(app.ui().textOf("userRow2"), "推荐记录");
    m_client.snapshot("account-tab.png");

    QVERIFY2(m_client.logInFromTheSheet("userRow0", answerTimeoutMs), qPrintable(app.lastError()));
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE), ServiceProcess::demoPhone());

    // Personal information: the demo agent's details.
    QVERIFY2(openRow(0, "个人信息"), qPrintable(app.lastError()));
    QVERIFY2(app.waitForText("valueLabel1", "王晓明", answerTimeoutMs), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("nameLabel0"), "手机号码");
    QCOMPARE(app.ui().textOf("valueLabel0"), ServiceProcess::demoPhone());
    QCOMPARE(app.ui().textOf("valueLabel6"), "文三路营业厅");
    checkPlainLabels(8);
    m_client.snapshot("account-info.png");
    QVERIFY2(goBack(1, "我的荐宝通"), qPrintable(app.lastError()));

    // Bank account.
    QVERIFY2(openRow(1, "银行账户"), qPrintable(app.lastError()));
    QVERIFY2(
        app.waitForText("valueLabel2", "6227001234567890123", answerTimeoutMs), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("valueLabel1"), "中国建设银行杭州文三路支行");
    checkPlainLabels(4);
    m_client.snapshot("account-bank.png");
    QVERIFY2(goBack(1, "我的荐宝通"), qPrintable(app.lastError()));

    // Records over the preset range: last month holds the demo data, this month nothing yet.
    QVERIFY2(openRow(2, "推荐记录"), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("startDateText"), BRISAUtil::lastMonth());
    QCOMPARE(app.ui().textOf("endDateText"), BRISAUtil::thisMonth());
    QVERIFY(app.tap("rightBarButton"));
    QVERIFY2(app.waitForText("resultMonths0", BRISAUtil::lastMonth(), answerTimeoutMs),
        qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("resultsTitle"), "查询结果");
    QVERIFY(!app.ui().findItem("resultMonths1"));

    // A recommendation from the catalogue tab, then the same query again.
    QVERIFY2(recommendFromTheCatalogueTab(), qPrintable(app.lastError()));
    QVERIFY(app.tap("tabButton1"));
    QVERIFY2(app.waitForScreen(2, "推荐记录"), qPrintable(app.lastError()));
    QVERIFY(app.tap("rightBarButton"));
    QVERIFY2(app.waitForText("resultMonths1", BRISAUtil::thisMonth(), answerTimeoutMs),
        qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("resultSummary1"), "总推荐1笔,成功推荐1笔,失败推荐0笔");
    QCOMPARE(app.ui().textOf("resultMonths0"), BRISAUtil::lastMonth());
    for (const char *separator : { "resultSeparator0", "resultSeparator1" }) {
        QQuickItem *line = app.ui().findItem(separator);
        QVERIFY(line);
        QCOMPARE(line->property("color").value<QColor>(), QColor(0xAA, 0xAA, 0xAA));
    }
    m_client.snapshot("account-records.png");

    // The chooser on the start month: a drag of the year wheel chooses the year it comes to rest
    // on, with the month kept.
    QVERIFY(app.tap("startDateText"));
    QVERIFY2(app.waitForItem("yearWheel"), qPrintable(app.lastError()));
    m_client.snapshot("account-chooser.png");
    UserQueryController *records = recordsScreen();
    QVERIFY(records);
    PickerController *chooser = records->datePicker();
    const int middle = chooser->rows() / 2;
    const QString lastMonth = BRISAUtil::lastMonth();
    QCOMPARE(chooser->outPrintData(), lastMonth);
    const int presetRow = middle + int(records->yearMArr().indexOf(lastMonth.left(4)));
    QCOMPARE(wheelRow("yearWheel"), presetRow);
    dragWheel("yearWheel", -2);
    const int restedRow = wheelRow("yearWheel");
    QVERIFY2(restedRow < presetRow, "dragged down, the wheel shows earlier years");
    QCOMPARE(
        chooser->outPrintData(), chooser->pickerViewTitleForRowForComponent(restedRow, 0) + lastMonth.mid(4));

    // Two years back from last month, then "确定".
    const QString start = QString::number(lastMonth.left(4).toInt() - 2) + lastMonth.mid(4);
    turnWheel("yearWheel", presetRow - 2);
    QCOMPARE(chooser->outPrintData(), start);
    QVERIFY(app.tap("sheetButton0"));
    QVERIFY2(app.waitForText("startDateText", start), qPrintable(app.lastError()));

    // "取消" leaves the end month alone even after the month wheel moved.
    QVERIFY(app.tap("endDateText"));
    QVERIFY2(app.waitForItem("monthWheel"), qPrintable(app.lastError()));
    dragWheel("monthWheel", 2);
    QVERIFY(chooser->outPrintData() != BRISAUtil::thisMonth());
    QCOMPARE(chooser->outPrintData().left(4), BRISAUtil::thisMonth().left(4));
    QVERIFY(app.tap("sheetButton1"));
    QVERIFY2(app.waitForText("endDateText", BRISAUtil::thisMonth()), qPrintable(app.lastError()));

    // The end month two years back too: a range the demo data does not reach.
    QVERIFY(app.tap("endDateText"));
    QVERIFY2(app.waitForItem("yearWheel"), qPrintable(app.lastError()));
    const QString end
        = QString::number(BRISAUtil::thisMonth().left(4).toInt() - 2) + BRISAUtil::thisMonth().mid(4);
    turnWheel("yearWheel", wheelRow("yearWheel") - 2);
    QCOMPARE(chooser->outPrintData(), end);
    QVERIFY(app.tap("sheetButton0"));
    QVERIFY2(app.waitForText("endDateText", end), qPrintable(app.lastError()));
    QVERIFY(app.tap("rightBarButton"));
    QVERIFY2(app.waitForText("alertMessage", "查询时间段内没有您的推荐数据！", answerTimeoutMs),
        qPrintable(app.lastError()));
    QVERIFY2(!app.ui().findItem("resultsTable"), "no results remain on screen");
    QVERIFY(app.tap("alertButton0"));
}

void TestAccountViews::bindingScreenEndToEnd()
{
    ShellDriver &app = m_client.app();
    StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, ServiceProcess::demoPhone());
    QVERIFY2(openAccountTab(), qPrintable(app.lastError()));
    auto *screen = new MyAccountController;
    screen->setTitle(QStringLiteral("我的账号"));
    m_client.delegate().userNaviController()->pushViewController(screen, true);
    QVERIFY2(app.waitForScreen(2, "我的账号"), qPrintable(app.lastError()));
    QVERIFY2(app.waitForText("userPhoneText", ServiceProcess::demoPhone()), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("userPwdText"), QString());
    QVERIFY2(!app.ui().findItem("bindButton"), "the bind button shows only after 注销");

    QVERIFY(app.tap("rightBarButton"));
    QVERIFY2(app.waitForItem("bindButton"), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("userPhoneText"), QString());
    QVERIFY(!StoredCredentials::load(KeyChainUtil::KEY_USER_PHONE));

    // Typing stops at 11 characters.
    QVERIFY(app.type("userPhoneText", ServiceProcess::demoPhone() + "99"));
    QVERIFY2(app.waitForText("userPhoneText", ServiceProcess::demoPhone()), qPrintable(app.lastError()));
    QVERIFY(app.type("userPwdText", ServiceProcess::demoPassword()));
    QCOMPARE(screen->userPwdText()->text(), ServiceProcess::demoPassword());
    // A tap on the form's background, below the button, hides the keyboard.
    QVERIFY(screen->userPwdText()->isFirstResponder());
    QQuickItem *background = app.ui().findItem("backgroundButton");
    QVERIFY(background);
    QTest::mouseClick(app.ui().window(), Qt::LeftButton, Qt::NoModifier,
        background->mapToScene(QPointF(background->width() / 2, 260)).toPoint());
    QVERIFY(!screen->userPwdText()->isFirstResponder());
    QVERIFY2(!screen->connection()->busy(), "the background does not bind");
    m_client.snapshot("account-binding.png");

    QVERIFY(app.tap("bindButton"));
    QVERIFY2(app.waitForText("alertMessage", "账号绑定成功！", answerTimeoutMs), qPrintable(app.lastError()));
    QCOMPARE(app.ui().textOf("alertButton1"), "取消");
    m_client.snapshot("account-binding-accepted.png");
    QVERIFY(app.tap("alertButton1"));
    QVERIFY2(app.waitForScreen(1, "我的荐宝通"), qPrintable(app.lastError()));
    QCOMPARE(StoredCredentials::load(KeyChainUtil::KEY_USER_PWD), ServiceProcess::demoPassword());

    // Bound again, the rows open their screens.
    QVERIFY2(openRow(1, "银行账户"), qPrintable(app.lastError()));
    QVERIFY2(app.waitForText("valueLabel0", "王晓明", answerTimeoutMs), qPrintable(app.lastError()));
}

BRISA_SERVICE_TEST_MAIN_BEFORE(TestAccountViews, QuickTestWindow::useSoftwareRendering)
#include "tst_shell_account_views.moc"
