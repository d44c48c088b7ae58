// The about and help pages: their sections, the measured heights of the long-text rows, and
// the SMS, dial and web links with their capability checks.
#include "support/ScreenFixtures.h"

#include "AboutBrisaController.h"
#include "BrisaHelpController.h"
#include "ClientSettings.h"
#include "LongTextRowHeight.h"
#include "NavigationController.h"

#include <QFont>
#include <QGuiApplication>
#include <QTest>

#include <memory>

namespace {

// Set by main() before the tests run. init() and the tests that install the SMS handler use it
// without a null check, so no test may start before that assignment.
PrivateDesktop *desktop = nullptr;

// Works for both pages because each has rows()->rows(). The list comes back by value, so a caller
// can keep it and still compare it after a later setTableWidth().
template<typename Screen> QList<TableRow> rowsOf(Screen &screen)
{
    return screen.rows()->rows();
}

} // namespace

// Qt Test runs init() and cleanup() around each data row as well as each plain test, so every row
// of aboutLinks() gets its own overlays and its own URL recorder.
class TestAboutHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowHeightRule_data();
    void rowHeightRule();
    void aboutSectionsAndRows();
    void introductionIsMeasuredWithTheExtraBlankLine();
    void helpSectionsAndRows();
    void helpRowHeightsFollowTheirAnswersAndTheWidth();
    void aboutLinks_data();
    void aboutLinks();
    void textRowsOpenNothing();

private:
    std::unique_ptr<ScreenOverlays> m_overlays;
    std::unique_ptr<OpenedUrls> m_opened;
};

void TestAboutHelp::initTestCase()
{
    // The views draw in the client's font; measure in the same one.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // A pixel size, unlike a point size, does not depend on the screen's resolution, so the
    // measured heights do not shift with it.
    font.setPixelSize(17);
    QGuiApplication::setFont(font);
}

void TestAboutHelp::init()
{
    // aboutLinks() leaves the handler files behind when it installs them. Removing them here lets
    // rows that expect no SMS application start without one, whatever ran before.
    desktop->removeSmsHandler();
    m_overlays = std::make_unique<ScreenOverlays>();
    m_opened = std::make_unique<OpenedUrls>();
}

void TestAboutHelp::cleanup()
{
    // The old recorder must be gone before init() makes the next. Its destructor drops the
    // handlers by scheme, so if it were replaced by assignment it would run after the new
    // constructor and unregister the new recorder's handlers too.
    m_opened.reset();
    m_overlays.reset();
}

void TestAboutHelp::rowHeightRule_data()
{
    QTest::addColumn<qreal>("measured");
    QTest::addColumn<qreal>("threshold");
    QTest::addColumn<qreal>("minimum");
    QTest::addColumn<qreal>("expected");

    // The rows follow one rule: while measured * 1.6 is no more than the threshold, the minimum is
    // expected. Here 16.4 * 1.6 = 26.24, well under 44.
    QTest::newRow("about: one line") << 16.4 << 44.0 << 44.0 << 44.0;
    // 27.5 * 1.6 is exactly 44, and the boundary itself still belongs to the minimum.
    QTest::newRow("about: exactly 44 / 1.6") << 27.5 << 44.0 << 44.0 << 44.0;
    // 27.51 * 1.6 = 44.016 passes the threshold, so the expected height is 27.51 * 1.1, about
    // 30.26. That is below 44: the minimum is not applied again to a scaled height. The cast
    // through float matters, because QCOMPARE on doubles is tight enough to see single-precision
    // rounding.
    QTest::newRow("about: just above") << 27.51 << 44.0 << 44.0 << qreal(float(27.51 * 1.1));
    QTest::newRow("about: many lines") << 250.0 << 44.0 << 44.0 << qreal(float(250.0 * 1.1));
    QTest::newRow("help: two lines") << 32.8 << 58.0 << 58.0 << 58.0;
    QTest::newRow("help: exactly 58 / 1.6") << 36.25 << 58.0 << 58.0 << 58.0;
    QTest::newRow("help: just above") << 36.26 << 58.0 << 58.0 << qreal(float(36.26 * 1.1));
    // 49.2 * 1.6 = 78.72 is over 58, so 49.2 * 1.1, about 54.12, is expected, again less than the
    // minimum.
    QTest::newRow("help: three lines") << 49.2 << 58.0 << 58.0 << qreal(float(49.2 * 1.1));
}

void TestAboutHelp::rowHeightRule()
{
    QFETCH(qreal, measured);
    QFETCH(qreal, threshold);
    QFETCH(qreal, minimum);
    QFETCH(qreal, expected);
    QCOMPARE(LongTextRowHeight::rowHeight(measured, threshold, minimum), expected);
}

void TestAboutHelp::aboutSectionsAndRows()
{
    AboutBrisaController about;
    about.loadViewIfNeeded();

    QCOMPARE(about.numberOfSectionsInTableView(), 4);
    QCOMPARE(about.tableViewHeightForHeaderInSection(), 28.0);
    const QList<TableRow> rows = rowsOf(about);
    QCOMPARE(rows.size(), 4);
    const QStringList headers { "平台介绍", "短信端口", "客服电话", "官方网站" };
    // Both lists are in section order, since the loop uses the section number as the index into
    // each of them.
    const QStringList texts { AboutBrisaController::introductionText(), ClientSettings::smsServiceNumber(),
        ClientSettings::hotlineNumber(), ClientSettings::websiteURL() };
    for (int section = 0; section < 4; ++section) {
        const TableRow &row = rows.at(section);
        QCOMPARE(row.section, section);
        QCOMPARE(about.tableViewNumberOfRowsInSection(section), 1);
        QCOMPARE(row.sectionTitle, headers.at(section));
        QCOMPARE(row.text, texts.at(section));
        // The introduction is the one long text and takes no taps; the three contact rows are
        // single lines that can be tapped.
        QCOMPARE(row.multiline, section == 0);
        QCOMPARE(row.userInteractionEnabled, section != 0);
        QCOMPARE(row.accessory, TableRow::Accessory::None);
        // The introduction's height depends on the font and the table width, so it is left to the
        // test that measures it.
        if (section > 0)
            QCOMPARE(row.height, 44.0);
    }
    QVERIFY(AboutBrisaController::introductionText().startsWith("1.荐宝通简介\n通过荐宝通平台"));
    QCOMPARE(AboutBrisaController::introductionText().count(u'\n'), 3);
}

void TestAboutHelp::introductionIsMeasuredWithTheExtraBlankLine()
{
    AboutBrisaController about;
    about.loadViewIfNeeded();
    const QString shown = AboutBrisaController::introductionText();
    const QString measured = AboutBrisaController::measuredIntroductionText();
    QCOMPARE(measured.count(QStringLiteral("\n\n2.荐宝通的特点")), 1);
    // Undoing the doubled line break gives the shown text back exactly, so the blank line is the
    // whole difference between the two strings.
    QCOMPARE(QString(measured).replace(QStringLiteral("\n\n"), QStringLiteral("\n")), shown);

    for (qreal width : { 320.0, 480.0 }) {
        about.setTableWidth(width);
        const qreal fromShown = LongTextRowHeight::measuredHeight(shown, width);
        const qreal fromMeasured = LongTextRowHeight::measuredHeight(measured, width);
        // Guards the next comparison: if both texts had the same height, a row measured from the
        // shown text would pass unnoticed.
        QVERIFY(fromMeasured > fromShown);
        QCOMPARE(rowsOf(about).first().height, qreal(float(fromMeasured * 1.1)));
    }
    about.setTableWidth(320);
    // Taken as a number before the width changes, because the rows are read afresh afterwards.
    const qreal narrow = rowsOf(about).first().height;
    about.setTableWidth(480);
    QVERIFY2(rowsOf(about).first().height < narrow, "a wider table needs fewer lines");
}

void TestAboutHelp::helpSectionsAndRows()
{
    BrisaHelpController help;
    help.loadViewIfNeeded();

    QCOMPARE(help.numberOfSectionsInTableView(), 7);
    QCOMPARE(help.tableViewHeightForHeaderInSection(), 28.0);
    QCOMPARE(help.titleArr(),
        (QStringList { "适用对象", "如何快速找到要推荐的业务", "收藏夹的作用", "如何把业务添加到收藏夹",
            "什么是热点业务", "如何更新软件", "把您的想法告诉我们" }));
    // Titles and answers are parallel lists; the same index gives a section's header and its text.
    QCOMPARE(help.brisaHelpArr().size(), 7);
    const QList<TableRow> rows = rowsOf(help);
    QCOMPARE(rows.size(), 7);
    for (int section = 0; section < 7; ++section) {
        QCOMPARE(rows.at(section).sectionTitle, help.titleArr().at(section));
        QCOMPARE(rows.at(section).text, help.brisaHelpArr().at(section));
        QVERIFY(rows.at(section).multiline);
        QVERIFY(!rows.at(section).userInteractionEnabled);
    }
    QCOMPARE(help.brisaHelpArr().at(2), "将经常推荐的业务添加到收藏夹，便于以后能够快速找到它们。");
}

void TestAboutHelp::helpRowHeightsFollowTheirAnswersAndTheWidth()
{
    BrisaHelpController help;
    help.loadViewIfNeeded();
    // The explicit line break fixes this text at two lines without relying on where the width
    // wraps it.
    const qreal twoLines = LongTextRowHeight::measuredHeight(QStringLiteral("帮助\n帮助"), 320);

    // At the phone's width the two short answers take two lines and stay at the minimum; the
    // longer ones take more and grow with their text.
    help.setTableWidth(320);
    const QList<TableRow> narrow = rowsOf(help);
    QCOMPARE(LongTextRowHeight::measuredHeight(help.brisaHelpArr().at(2), 320), twoLines);
    for (int section : { 2, 4 })
        QCOMPARE(narrow.at(section).height, 58.0);
    for (int section : { 0, 1, 3, 5, 6 }) {
        const qreal measured = LongTextRowHeight::measuredHeight(help.brisaHelpArr().at(section), 320);
        // A row leaves the minimum once its text measures more than 58 / 1.6 = 36.25, so the
        // scaled height expected below needs an answer longer than the short ones.
        QVERIFY(measured > twoLines);
        QCOMPARE(narrow.at(section).height, qreal(float(measured * 1.1)));
    }

    help.setTableWidth(640);
    const QList<TableRow> wide = rowsOf(help);
    // At twice the width the short answer still gets the minimum, while the longer answer in
    // section 3 wraps less and its row shrinks.
    QCOMPARE(wide.at(2).height, 58.0);
    QVERIFY(wide.at(3).height < narrow.at(3).height);
}

void TestAboutHelp::aboutLinks_data()
{
    // An empty message means no alert is expected, and an empty opened means no URL is.
    QTest::addColumn<bool>("smsApplication");
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("opened");

    const QString web = ClientSettings::websiteURL();
    QTest::newRow("SMS, no SMS application") << false << 1 << "该设备不支持短信功能" << QString();
    // Dialling follows the same capability as SMS: the flag installs a handler for sms: alone, yet
    // it decides this row too. The web link is expected to open either way.
    QTest::newRow("dial, no SMS application") << false << 2 << "该设备不支持拨电话功能" << QString();
    QTest::newRow("web, no SMS application") << false << 3 << QString() << web;
    QTest::newRow("SMS") << true << 1 << QString() << "sms:" + ClientSettings::smsServiceNumber();
    QTest::newRow("dial") << true << 2 << QString() << "tel://" + ClientSettings::hotlineNumber();
    QTest::newRow("web") << true << 3 << QString() << web;
}

void TestAboutHelp::aboutLinks()
{
    QFETCH(bool, smsApplication);
    QFETCH(int, section);
    QFETCH(QString, message);
    QFETCH(QString, opened);
    if (smsApplication)
        desktop->installSmsHandler();
    // The page asks whether SMS can be sent when it comes on screen.
    NavigationController stack(new AboutBrisaController);
    stack.setOnScreen(true);
    auto &about = *qobject_cast<AboutBrisaController *>(stack.topViewController());

    // The alerts and URLs are read right after this call with no wait, so the tap has to be fully
    // handled by the time it returns.
    about.tableViewDidSelectRowAtIndexPath(section, 0);

    if (message.isEmpty()) {
        QVERIFY(m_overlays->shownAlerts().isEmpty());
    } else {
        QCOMPARE(m_overlays->shownAlerts().size(), 1);
        // Compares title, message, the single button and the tag together, so a change to any of
        // them fails here.
        QCOMPARE(ShownAlert::of(topAlert(*m_overlays)), (ShownAlert { "提示", message, { "确定" }, 0 }));
    }
    if (opened.isEmpty()) {
        QVERIFY(m_opened->urls.isEmpty());
        // Leaves before first() is called on an empty list.
        return;
    }
    QCOMPARE(m_opened->urls.size(), 1);
    const QUrl url = m_opened->urls.first();
    QCOMPARE(url.toString(), opened);
    // The number reaches the messaging or dialling application as it is shown.
    if (section == 1)
        QCOMPARE(url.path(), rowsOf(about).at(1).text);
    if (section == 2)
        QCOMPARE(url.host(), rowsOf(about).at(2).text);
}

void TestAboutHelp::textRowsOpenNothing()
{
    // With SMS available, a text row wrongly treated as a link would open a URL and be caught
    // below.
    desktop->installSmsHandler();
    NavigationController stack(new AboutBrisaController);
    stack.setOnScreen(true);
    auto *help = new BrisaHelpController;
    stack.pushViewController(help, false);
    auto *about = qobject_cast<AboutBrisaController *>(stack.viewControllerAt(0));

    about->tableViewDidSelectRowAtIndexPath(AboutBrisaController::IntroductionSection, 0);
    for (int section = 0; section < help->numberOfSectionsInTableView(); ++section)
        help->tableViewDidSelectRowAtIndexPath(section, 0);

    QVERIFY(m_opened->urls.isEmpty());
    QVERIFY(m_overlays->shownAlerts().isEmpty());
    // The depth is still the about page plus the help page, so no tap pushed or popped a screen.
    QCOMPARE(stack.depth(), 2);
}

int main(int argc, char **argv)
{
    // Static, so that the folders outlive the application and the global never dangles.
    static PrivateDesktop privateDesktop;
    desktop = &privateDesktop;
    // Made after the private folders, whose constructor sets the XDG variables, so the application
    // starts with them in place.
    QGuiApplication app(argc, argv);
    TestAboutHelp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_more_about_help.moc"
