// The two recommendation screens through their real views, offscreen, in the phone window,
// against the real development service: typing, the typing limit, "推荐" and the answer; the
// scroll bar, which shows at rest only when the form reaches below the window.
#include "BusiRecommendViewController.h"
#include "QinyouNetViewController.h"
#include "RecommendViewController.h"
#include "SoapConnection.h"
#include "support/PhoneWindowHarness.h"
#include "support/ScreenHarness.h"
#include "support/ServiceProcess.h"
#include "support/WindowFit.h"

#include <QPointer>
#include <QTest>

namespace {

constexpr int answerTimeoutMs = 10000;

BusiInfo business(const QString &name, const QString &code, const QString &description)
{
    BusiInfo info;
    info.busiId = 301;
    info.busiName = name;
    info.busiCode = code;
    info.busiDesc = description;
    info.isLeaf = 1;
    return info;
}

// Whether anything is drawn in the right 6 points of the item's picture beside what its left
// 6 points show on the same line (the form's background there).
bool drawnAtTheRightSide(const QImage &picture, qreal ratio, const QRectF &rect)
{
    const int right = qRound(rect.right() * ratio);
    const int left = qRound(rect.left() * ratio);
    for (int y = qRound(rect.top() * ratio); y < qRound(rect.bottom() * ratio); ++y) {
        const QRgb background = picture.pixel(left + 1, y);
        for (int x = right - qRound(6 * ratio); x < right; ++x) {
            if (picture.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

} // namespace

class TestRecommendViews : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void businessScreenSendsWhatIsTyped();
    void familyScreenSendsBothNumbers();
    void emptyDescriptionShowsTheReplacement();
    void descriptionBoxHoldsTheDrawnText_data();
    void descriptionBoxHoldsTheDrawnText();
    void scrollBarOnlyWhenTheFormReachesBelow_data();
    void scrollBarOnlyWhenTheFormReachesBelow();

private:
    std::unique_ptr<PhoneWindowHarness> m_window;
};

void TestRecommendViews::initTestCase()
{
    BrisaViews::initialize();
}

void TestRecommendViews::init()
{
    QVERIFY(ServiceProcess::running());
    StoredCredentials::clear();
    StoredCredentials::logIn(ServiceProcess::demoPhone(), ServiceProcess::demoPassword());
    m_window = std::make_unique<PhoneWindowHarness>();
    QVERIFY(m_window->isShown());
}

void TestRecommendViews::cleanup()
{
    m_window.reset();
    StoredCredentials::clear();
}

void TestRecommendViews::businessScreenSendsWhatIsTyped()
{
    QuickTestWindow &ui = m_window->ui();
    QPointer<BusiRecommendViewController> screen = new BusiRecommendViewController;
    screen->setBusiInfo(business(QStringLiteral("流量包10元"), QStringLiteral("LLB10"),
        QStringLiteral("每月提供100MB国内通用流量，当月有效，不可结转至下月使用。订购后立即生效，次月起按月自"
                       "动续订。")));
    screen->setTitle(QStringLiteral("业务推荐"));
    m_window->push(screen.data());
    QTRY_VERIFY(ui.findItem("phoneTextField"));
    QTRY_COMPARE(ui.textOf("navigationTitle"), QStringLiteral("业务推荐"));
    QCOMPARE(ui.textOf("rightBarButton"), QStringLiteral("推荐"));
    QCOMPARE(ui.textOf("busiNameTextview"), QStringLiteral("流量包10元"));
    QCOMPARE(screen->viewSize(), QSizeF(320, 367));

    // The twelfth digit does not get in.
    QVERIFY(ui.typeInto("phoneTextField", QStringLiteral("139123456781")));
    QCOMPARE(screen->phoneTextField()->text(), QStringLiteral("13912345678"));
    QTRY_COMPARE(ui.textOf("phoneTextField"), QStringLiteral("13912345678"));
    QVERIFY(screen->phoneTextField()->isFirstResponder());
    QVERIFY(ui.grabToPng(QuickTestWindow::snapshotPath("busi_recommend.png")));
    qInfo("snapshot: %s", qPrintable(QuickTestWindow::snapshotPath("busi_recommend.png")));

    // A tap on the background takes the keyboard away.
    QQuickItem *background = ui.findItem("backgroundButton");
    QVERIFY(background);
    QTest::mouseClick(ui.window(), Qt::LeftButton, Qt::NoModifier,
        background->mapToScene(QPointF(background->width() / 2, background->height() - 10)).toPoint());
    QTRY_VERIFY(!screen->phoneTextField()->isFirstResponder());

    QVERIFY(ui.tapItem("rightBarButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!screen->connection()->busy(), answerTimeoutMs);
    QTRY_COMPARE(ui.textOf("alertMessage"), QStringLiteral("短信成功发送，谢谢您的支持！"));
    QCOMPARE(ui.textOf("alertTitle"), QStringLiteral("成功提示"));
    QVERIFY(ui.waitUntilSteady());
    QVERIFY(ui.grabToPng(QuickTestWindow::snapshotPath("busi_recommend_sent.png")));
    QCOMPARE(
        ServiceProcess::running()->recommendations(ServiceProcess::demoPhone()).last().split(u'\t').value(2),
        QStringLiteral("OPIOS_13912345678#LLB10"));

    QVERIFY(ui.tapItem("alertButton0"));
    QTRY_COMPARE(m_window->stack()->depth(), 1);
    QTRY_COMPARE(ui.textOf("navigationTitle"), QStringLiteral("荐宝通"));
}

void TestRecommendViews::familyScreenSendsBothNumbers()
{
    QuickTestWindow &ui = m_window->ui();
    QPointer<QinyouNetViewController> screen = new QinyouNetViewController;
    screen->setBusiInfo(business(QStringLiteral("省内亲友网"), QStringLiteral("QNQYW"),
        QStringLiteral("主号码与子号码之间省内通话享受优惠资费。")));
    screen->setTitle(QStringLiteral("业务推荐"));
    m_window->push(screen.data());
    QTRY_VERIFY(ui.findItem("subPhoneTextField"));

    QVERIFY(ui.typeInto("mainPhoneTextField", QStringLiteral("13912345601")));
    QVERIFY(ui.typeInto("subPhoneTextField", QStringLiteral("139123456029")));
    QCOMPARE(screen->mainPhoneTextField()->text(), QStringLiteral("13912345601"));
    QCOMPARE(screen->subPhoneTextField()->text(), QStringLiteral("13912345602"));
    QVERIFY(screen->subPhoneTextField()->isFirstResponder());
    QVERIFY(!screen->mainPhoneTextField()->isFirstResponder());
    QVERIFY(ui.grabToPng(QuickTestWindow::snapshotPath("qinyou_net.png")));
    qInfo("snapshot: %s", qPrintable(QuickTestWindow::snapshotPath("qinyou_net.png")));

    QVERIFY(ui.tapItem("rightBarButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!screen->connection()->busy(), answerTimeoutMs);
    QTRY_COMPARE(ui.textOf("alertMessage"), QStringLiteral("您的推荐请求发送成功！"));
    QCOMPARE(
        ServiceProcess::running()->recommendations(ServiceProcess::demoPhone()).last().split(u'\t').value(2),
        QStringLiteral("OPIOS_13912345601#13912345602#2"));
    QVERIFY(ui.tapItem("alertButton0"));
    QTRY_COMPARE(m_window->stack()->depth(), 1);
}

void TestRecommendViews::emptyDescriptionShowsTheReplacement()
{
    QuickTestWindow &ui = m_window->ui();
    auto *screen = new BusiRecommendViewController;
    screen->setBusiInfo(business(QStringLiteral("彩铃"), QStringLiteral("CL"), QString()));
    m_window->push(screen);
    QTRY_COMPARE(ui.textOf("busiDescTextView"), QStringLiteral("暂无业务描述。"));

    // The wrong-number alert empties the field and gives it the keyboard, which it did not
    // have when "推荐" was pressed.
    QVERIFY(ui.typeInto("phoneTextField", QStringLiteral("23912345678")));
    QQuickItem *background = ui.findItem("backgroundButton");
    QVERIFY(background);
    QTest::mouseClick(ui.window(), Qt::LeftButton, Qt::NoModifier,
        background->mapToScene(QPointF(background->width() / 2, background->height() - 10)).toPoint());
    QTRY_VERIFY(!screen->phoneTextField()->isFirstResponder());
    QVERIFY(ui.tapItem("rightBarButton"));
    QTRY_COMPARE(ui.textOf("alertMessage"), QStringLiteral("错误的手机号码"));
    QVERIFY(ui.tapItem("alertButton0"));
    QTRY_COMPARE(ui.textOf("phoneTextField"), QString());
    QTRY_VERIFY(ui.findItem("phoneTextField")->hasActiveFocus());
    QVERIFY(screen->phoneTextField()->isFirstResponder());
}

void TestRecommendViews::descriptionBoxHoldsTheDrawnText_data()
{
    QTest::addColumn<bool>("family");
    QTest::addColumn<QString>("description");
    QTest::addColumn<qreal>("margin"); // the box's height over its text's

    const struct
    {
        const char *name;
        QString text;
    } descriptions[] = {
        { "120 Latin letters", QString(120, u'a') },
        { "编号 and 80 digits", QStringLiteral("编号") + QString(80, u'7') },
        { "words and a long code",
            QStringLiteral("订购代码 ") + QString(50, u'X') + QStringLiteral(" 发送至10658888即可办理。") },
        { "sentences over lines",
            QStringLiteral("每月提供100MB国内通用流量，当月有效。\n次月起按月自动续订。") },
    };
    for (const auto &[name, text] : descriptions) {
        QTest::addRow("business screen, %s", name) << false << text << 15.0;
        QTest::addRow("family screen, %s", name) << true << text << 10.0;
    }
}

void TestRecommendViews::descriptionBoxHoldsTheDrawnText()
{
    QFETCH(bool, family);
    QFETCH(QString, description);
    QFETCH(qreal, margin);
    QuickTestWindow &ui = m_window->ui();
    RecommendViewController *screen = family
        ? static_cast<RecommendViewController *>(new QinyouNetViewController)
        : new BusiRecommendViewController;
    screen->setBusiInfo(business(
        QStringLiteral("流量包"), family ? QStringLiteral("QNQYW") : QStringLiteral("LLB"), description));
    m_window->push(screen);
    QTRY_COMPARE(ui.textOf("busiDescTextView"), description);

    QQuickItem *box = ui.findItem("busiDescTextView");
    QVERIFY(box && !box->childItems().isEmpty());
    const QQuickItem *text = box->childItems().first();
    const qreal drawn = text->property("contentHeight").toReal();
    QVERIFY(drawn > 0);
    // The box is as high as the text it draws, and the scroll content holds the box.
    QCOMPARE(box->height(), drawn + margin);
    QVERIFY(screen->contentSize().height() >= box->y() + box->height());
    if (!family && description.startsWith(u'a'))
        QVERIFY(ui.grabToPng(QuickTestWindow::snapshotPath("busi_recommend_long_word.png")));
}

void TestRecommendViews::scrollBarOnlyWhenTheFormReachesBelow_data()
{
    QTest::addColumn<bool>("family");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("scrollBar");

    const QString oneLine = QStringLiteral("每月100MB国内流量。");
    const QString manyLines = QString(QStringLiteral("每月提供100MB国内通用流量，当月有效。\n")).repeated(12);
    QTest::newRow("business screen, one line") << false << oneLine << QSize(320, 480) << false;
    QTest::newRow("business screen, twelve lines") << false << manyLines << QSize(320, 480) << true;
    QTest::newRow("family screen, one line") << true << oneLine << QSize(320, 480) << false;
    QTest::newRow("family screen, one line, tall phone") << true << oneLine << QSize(360, 720) << false;
    QTest::newRow("family screen, one line, turned") << true << oneLine << QSize(740, 360) << true;
}

void TestRecommendViews::scrollBarOnlyWhenTheFormReachesBelow()
{
    QFETCH(bool, family);
    QFETCH(QString, description);
    QFETCH(QSize, window);
    QFETCH(bool, scrollBar);
    QuickTestWindow &ui = m_window->ui();
    ui.window()->resize(window);
    QTRY_COMPARE(ui.window()->contentItem()->size(), QSizeF(window));
    RecommendViewController *screen = family
        ? static_cast<RecommendViewController *>(new QinyouNetViewController)
        : new BusiRecommendViewController;
    screen->setBusiInfo(business(
        QStringLiteral("流量包"), family ? QStringLiteral("QNQYW") : QStringLiteral("LLB"), description));
    m_window->push(screen);
    QTRY_COMPARE(ui.textOf("busiDescTextView"), description);
    QVERIFY(ui.waitUntilSteady());

    QQuickItem *form = ui.findItem("scrollView");
    QVERIFY(form);
    const qreal ratio = ui.window()->effectiveDevicePixelRatio();
    const auto barShown
        = [&] { return drawnAtTheRightSide(ui.window()->grabWindow(), ratio, WindowFit::sceneRect(form)); };
    QCOMPARE(barShown(), scrollBar);

    // Dragged, the form shows its bar while it moves, and at rest again as before.
    const QPoint from = form->mapToScene(QPointF(5, form->height() / 2)).toPoint();
    QTest::mousePress(ui.window(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(ui.window(), from - QPoint(0, step * 5), 20);
    QTRY_VERIFY(form->property("moving").toBool());
    QVERIFY(barShown());
    QTest::mouseRelease(ui.window(), Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 30), 20);
    QTRY_VERIFY(!form->property("moving").toBool());
    QTRY_COMPARE(barShown(), scrollBar);
}

BRISA_SERVICE_TEST_MAIN_BEFORE(TestRecommendViews, QuickTestWindow::useSoftwareRendering)
#include "tst_views_recommend.moc"
