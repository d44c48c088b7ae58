// The More tab end to end: the menu, about and help, feedback reaching the service, and
// sharing through the SMS composer.
#include "MoreWindowTestCase.h"

#include "ClientSettings.h"
#include "MoreController.h"
#include "SuggestViewController.h"

#include <sqlite3.h>

namespace {

// The last suggestion the service stored: phone, type and content joined by '|'.
QString lastStoredSuggestion(const QString &serviceDataDir)
{
    sqlite3 *db = nullptr;
    const QByteArray path = (serviceDataDir + QStringLiteral("/brisa-service.sqlite3")).toUtf8();
    QString result;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        const char *sql
            = "select op_phone, suggest_type, suggest_content from suggestions order by id desc limit 1";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < 3; ++column) {
                result += (column ? QStringLiteral("|") : QString())
                    + QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

} // namespace

class TestMoreViews : public MoreWindowTestCase
{
    Q_OBJECT

private slots:
    void menuShowsItsRows();
    void aboutAndHelpShowTheirTexts();
    void feedbackReachesTheService();
    void shareOpensTheComposer();
};

void TestMoreViews::menuShowsItsRows()
{
    const QStringList titles { "用户登录", "关于荐宝通", "使用帮助", "当前版本", "检查更新", "用户建议",
        "分享给好友" };
    const QStringList names { "moreRow0_0", "moreRow1_0", "moreRow1_1", "moreRow2_0", "moreRow2_1",
        "moreRow2_2", "moreRow2_3" };
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY2(m_ui->findItem(names.at(i)), qPrintable(names.at(i)));
        QCOMPARE(m_ui->textOf(names.at(i)), titles.at(i));
        const bool chevron = m_ui->findItem(names.at(i) + "Chevron");
        const bool leadsOn = !QStringList { "moreRow2_0", "moreRow2_1", "moreRow2_3" }.contains(names.at(i));
        QCOMPARE(chevron, leadsOn);
    }
    QCOMPARE(m_ui->textOf("moreRow2_0Detail"), BRISAUtil::getAppVersion());
    snapshot("more-menu.png");

    // The account row leads to the login while nothing is stored.
    QVERIFY(tap("moreRow0_0"));
    QVERIFY(waitForText("navigationTitle", "用户登录"));
    QVERIFY(tap("backButton"));
    QVERIFY(waitForText("navigationTitle", "更多"));
}

void TestMoreViews::aboutAndHelpShowTheirTexts()
{
    QVERIFY(tap("moreRow1_0"));
    QVERIFY(waitForText("navigationTitle", "关于荐宝通"));
    QTRY_VERIFY(m_ui->findItem("aboutRow3"));
    QVERIFY(m_ui->textOf("aboutRowText0").startsWith("1.荐宝通简介"));
    QCOMPARE(m_ui->textOf("aboutRowText1"), ClientSettings::smsServiceNumber());
    QCOMPARE(m_ui->textOf("aboutRowText2"), ClientSettings::hotlineNumber());
    QQuickItem *introduction = m_ui->findItem("aboutRowText0");
    QVERIFY2(introduction->property("lineCount").toInt() > 3, "the introduction wraps");
    QVERIFY2(m_ui->findItem("aboutRow0")->height() >= introduction->height(), "the row holds its text");
    snapshot("more-about.png");

    scrollTo("textTable", "aboutRow3");
    QVERIFY(tap("aboutRow3"));
    QCOMPARE(m_opened->urls.size(), 1);
    QCOMPARE(m_opened->urls.takeFirst().toString(), ClientSettings::websiteURL());

    QVERIFY(tap("backButton"));
    QVERIFY(tap("moreRow1_1"));
    QVERIFY(waitForText("navigationTitle", "使用帮助"));
    QTRY_VERIFY(m_ui->findItem("helpRow0"));
    QVERIFY(m_ui->textOf("helpRowText0").startsWith("澜川所有在荐宝通注册的直销员。"));
    for (int section = 0; section < 3; ++section) {
        QQuickItem *text = m_ui->findItem(QStringLiteral("helpRowText%1").arg(section));
        QVERIFY(m_ui->findItem(QStringLiteral("helpRow%1").arg(section))->height() >= text->height());
    }
    snapshot("more-help.png");
    QVERIFY(tap("helpRow0"));
    QVERIFY(m_delegate->overlays()->shownAlerts().isEmpty());
    QCOMPARE(moreStack()->depth(), 2);
}

void TestMoreViews::feedbackReachesTheService()
{
    QVERIFY(tap("moreRow2_2"));
    QVERIFY(waitForText("navigationTitle", "用户建议"));
    QTRY_VERIFY(m_ui->findItem("suggestTypeButton"));
    QCOMPARE(m_ui->textOf("suggestTypeLabel"), "功能建议");
    QVERIFY(m_ui->findItem("suggestPlaceholder"));
    snapshot("more-feedback-empty.png");

    QVERIFY(tap("suggestTypeButton"));
    QTRY_VERIFY(m_ui->canTap("suggestTypeRow5"));
    QCOMPARE(m_ui->textOf("alertTitle"), "请选择建议类型");
    snapshot("more-feedback-types.png");
    QVERIFY(tap("suggestTypeRow2"));
    QTRY_VERIFY(m_delegate->overlays()->shownAlerts().isEmpty());
    QCOMPARE(m_ui->textOf("suggestTypeLabel"), "新的需求");

    QVERIFY(tap("suggestContentText"));
    QCOMPARE(m_ui->enterKeyType("suggestContentText"), int(Qt::EnterKeyDone));
    QVERIFY(m_ui->typeInto("suggestContentText", QStringLiteral("希望增加宽带业务 ok")));
    QTRY_VERIFY(!m_ui->findItem("suggestPlaceholder"));
    QTest::keyClick(m_delegate->window(), Qt::Key_Return);
    auto *screen = qobject_cast<SuggestViewController *>(moreStack()->topViewController());
    QVERIFY(screen);
    QCOMPARE(m_ui->textOf("suggestContentText"), "希望增加宽带业务 ok");
    QVERIFY2(!m_ui->findItem("suggestContentText")->hasActiveFocus(), "Return closes the keyboard");
    snapshot("more-feedback.png");

    QVERIFY(tap("rightBarButton"));
    QVERIFY(waitForText("alertMessage", "提交成功，感谢您的宝贵建议！"));
    QVERIFY(tap("alertButton0"));
    QVERIFY(waitForText("navigationTitle", "更多"));
    QCOMPARE(lastStoredSuggestion(service().dataDir()), "|新的需求|希望增加宽带业务 ok");
}

void TestMoreViews::shareOpensTheComposer()
{
    desktop()->installSmsHandler();
    // The menu asks whether SMS can be sent each time it comes on screen: leave the tab and
    // come back.
    TabBarController *tabs = m_delegate->tabBarController();
    const int moreTab = tabs->selectedIndex();
    QVERIFY(tap("tabButton0"));
    QTRY_COMPARE(tabs->selectedIndex(), 0);
    QVERIFY(tap(QStringLiteral("tabButton%1").arg(moreTab)));
    QTRY_COMPARE(tabs->selectedIndex(), moreTab);
    QVERIFY(tap("moreRow2_3"));
    QTRY_VERIFY(m_ui->canTap("sheetButton0"));
    QCOMPARE(m_ui->textOf("composerBody"), MoreController::shareMessage());
    QCOMPARE(m_ui->textOf("sheetButton0"), "发送");
    QCOMPARE(m_ui->textOf("sheetButton1"), "取消");
    snapshot("more-composer.png");

    QVERIFY(tap("sheetButton0"));
    QTRY_VERIFY(m_delegate->overlays()->shownSheets().isEmpty());
    QCOMPARE(m_opened->urls.size(), 1);
    QCOMPARE(m_opened->urls.first(),
        QUrl::fromEncoded("sms:?body=" + QUrl::toPercentEncoding(MoreController::shareMessage())));
    desktop()->removeSmsHandler();
}

int main(int argc, char **argv)
{
    return runMoreWindowTest<TestMoreViews>(argc, argv);
}

#include "tst_shell_more_views.moc"
