// Alerts and action sheets: button indexes, taps versus closing from code, stacking and
// ownership, and the two standard alerts every screen uses.
#include "ActionSheet.h"
#include "AlertView.h"
#include "BRISAUtil.h"
#include "ScreenOverlays.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestToolkitPanels : public QObject
{
    Q_OBJECT

private slots:
    void alertButtonIndexes_data();
    void alertButtonIndexes();
    void tapReportsTheButtonThenCloses_data();
    void tapReportsTheButtonThenCloses();
    void closingFromCodeReportsNoTap();
    void stackedAlertsKeepNewestOnTop();
    void alertWithoutButtonsIgnoresTaps_data();
    void alertWithoutButtonsIgnoresTaps();
    void ownerDeletingAlertDuringTapIsSafe();
    void progressAlertGoesWithTheRequestOwner();
    void ownedAlertStaysWithOwnerAndShowsAgain();
    void sheetButtonIndexes_data();
    void sheetButtonIndexes();
    void sheetTapReportsIndexAndCloses();
    void standardAlertDialog_data();
    void standardAlertDialog();
};

void TestToolkitPanels::alertButtonIndexes_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QStringList>("byIndex");
    QTest::addColumn<int>("cancelIndex");

    QTest::newRow("cancel only") << "确定" << QStringList {} << QStringList { "确定" } << 0;
    QTest::newRow("cancel and one other")
        << "取消" << QStringList { "登录" } << QStringList { "取消", "登录" } << 0;
    QTest::newRow("cancel and three others")
        << "取消" << QStringList { "a", "b", "c" } << QStringList { "取消", "a", "b", "c" } << 0;
    QTest::newRow("two others, no cancel")
        << "" << QStringList { "确定", "取消" } << QStringList { "确定", "取消" } << -1;
    QTest::newRow("one other, no cancel") << "" << QStringList { "好" } << QStringList { "好" } << -1;
    QTest::newRow("no buttons") << "" << QStringList {} << QStringList {} << -1;
}

void TestToolkitPanels::alertButtonIndexes()
{
    QFETCH(QString, cancel);
    QFETCH(QStringList, others);
    QFETCH(QStringList, byIndex);
    QFETCH(int, cancelIndex);

    AlertView alert("提示", "内容", cancel, others);
    QCOMPARE(alert.buttonTitles(), byIndex);
    QCOMPARE(alert.numberOfButtons(), byIndex.size());
    QCOMPARE(alert.cancelButtonIndex(), cancelIndex);
    for (int i = 0; i < byIndex.size(); ++i)
        QCOMPARE(alert.buttonTitleAtIndex(i), byIndex.at(i));
}

void TestToolkitPanels::tapReportsTheButtonThenCloses_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<int>("tapped");

    QTest::newRow("cancel of one") << "确定" << QStringList {} << 0;
    QTest::newRow("other after cancel") << "取消" << QStringList { "登录" } << 1;
    QTest::newRow("first of two, no cancel") << "" << QStringList { "确定", "取消" } << 0;
    QTest::newRow("second of two, no cancel") << "" << QStringList { "确定", "取消" } << 1;
    QTest::newRow("last of four") << "取消" << QStringList { "a", "b", "c" } << 3;
}

void TestToolkitPanels::tapReportsTheButtonThenCloses()
{
    QFETCH(QString, cancel);
    QFETCH(QStringList, others);
    QFETCH(int, tapped);

    ScreenOverlays overlays;
    QPointer<AlertView> alert = new AlertView("提示", "内容", cancel, others);
    alert->setTag(3);
    bool shownDuringClick = false;
    QList<int> clicks;
    connect(alert, &AlertView::clickedButtonAtIndex, this, [&](int index) {
        clicks << index;
        shownDuringClick = alert->isVisible() && overlays.shownAlerts().contains(alert.data());
    });
    QSignalSpy dismissed(alert, &AlertView::didDismissWithButtonIndex);
    alert->show();
    QVERIFY(overlays.isModal());

    alert->tapButton(tapped);
    QCOMPARE(clicks, QList<int> { tapped });
    QVERIFY2(shownDuringClick, "the delegate hears the tap while the alert is still up");
    QCOMPARE(dismissed.count(), 1);
    QCOMPARE(dismissed.at(0).at(0).toInt(), tapped);
    QVERIFY(overlays.shownAlerts().isEmpty());
    QVERIFY(!overlays.isModal());

    // A second tap on the closing alert (a double tap) must not report again.
    alert->tapButton(tapped);
    QCOMPARE(clicks.size(), 1);

    runDeferredDeletes();
    QVERIFY2(alert.isNull(), "a shown parentless alert is deleted after it closes");
}

void TestToolkitPanels::closingFromCodeReportsNoTap()
{
    ScreenOverlays overlays;
    QPointer<AlertView> alert = new AlertView("提示", "内容", "取消", { "确定" });
    QSignalSpy clicked(alert, &AlertView::clickedButtonAtIndex);
    QSignalSpy dismissed(alert, &AlertView::didDismissWithButtonIndex);
    alert->show();

    alert->dismissWithClickedButtonIndex(1, true);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(dismissed.count(), 1);
    QCOMPARE(dismissed.at(0).at(0).toInt(), 1);
    QVERIFY(overlays.shownAlerts().isEmpty());

    alert->dismissWithClickedButtonIndex(0, true);
    QCOMPARE(dismissed.count(), 1);
    runDeferredDeletes();
    QVERIFY(alert.isNull());
}

void TestToolkitPanels::stackedAlertsKeepNewestOnTop()
{
    ScreenOverlays overlays;
    auto *first = new AlertView("一", {}, "确定", {});
    auto *middle = new AlertView("二", {}, "确定", {});
    auto *newest = new AlertView("三", {}, "确定", {});
    first->show();
    middle->show();
    newest->show();
    QCOMPARE(overlays.shownAlerts(), (QList<AlertView *> { first, middle, newest }));
    QCOMPARE(overlays.alerts()->count(), 3);

    middle->dismissWithClickedButtonIndex(0, false);
    QCOMPARE(overlays.shownAlerts(), (QList<AlertView *> { first, newest }));
    QCOMPARE(overlays.alerts()->at(1), newest);

    newest->tapButton(0);
    QCOMPARE(overlays.shownAlerts(), QList<AlertView *> { first });
    QVERIFY(overlays.isModal());
    first->tapButton(0);
    QVERIFY(!overlays.isModal());
}

void TestToolkitPanels::alertWithoutButtonsIgnoresTaps_data()
{
    QTest::addColumn<bool>("progress");
    QTest::newRow("plain alert without buttons") << false;
    QTest::newRow("progress alert") << true;
}

void TestToolkitPanels::alertWithoutButtonsIgnoresTaps()
{
    QFETCH(bool, progress);

    ScreenOverlays overlays;
    QObject requestOwner;
    QPointer<AlertView> alert = progress ? BRISAUtil::showHUD("短信发送中，请稍等...", &requestOwner)
                                         : new AlertView("请稍候", {}, {}, {});
    if (progress) {
        QCOMPARE(alert->title(), "短信发送中，请稍等...");
        QVERIFY(alert->message().isEmpty());
        QVERIFY(alert->showsActivityIndicator());
    } else {
        alert->show();
    }
    QSignalSpy clicked(alert, &AlertView::clickedButtonAtIndex);

    for (int index : { -1, 0, 1 })
        alert->tapButton(index);
    QCOMPARE(clicked.count(), 0);
    QVERIFY(alert->isVisible());
    QCOMPARE(overlays.shownAlerts(), QList<AlertView *> { alert.data() });

    alert->dismissWithClickedButtonIndex(0, true);
    QVERIFY(overlays.shownAlerts().isEmpty());
    QCOMPARE(clicked.count(), 0);
    runDeferredDeletes();
    QVERIFY(alert.isNull());
}

void TestToolkitPanels::progressAlertGoesWithTheRequestOwner()
{
    ScreenOverlays overlays;
    auto *screen = new QObject;
    QPointer<AlertView> hud = BRISAUtil::showHUD("数据请求中，请稍候...", screen);
    QSignalSpy clicked(hud, &AlertView::clickedButtonAtIndex);
    QVERIFY(overlays.isModal());

    // Its screen went away with the request: no answer will come to close it.
    delete screen;
    QTRY_VERIFY(!overlays.isModal());
    QVERIFY(overlays.shownAlerts().isEmpty());
    QCOMPARE(clicked.count(), 0);
    runDeferredDeletes();
    QVERIFY(hud.isNull());
}

void TestToolkitPanels::ownerDeletingAlertDuringTapIsSafe()
{
    ScreenOverlays overlays;
    QObject owner;
    QPointer<AlertView> alert = new AlertView("提示", "内容", "确定", {}, &owner);
    connect(alert, &AlertView::clickedButtonAtIndex, &owner, [&] { delete alert.data(); });
    alert->show();

    alert->tapButton(0);
    QVERIFY(alert.isNull());
    QVERIFY(overlays.shownAlerts().isEmpty());
}

void TestToolkitPanels::ownedAlertStaysWithOwnerAndShowsAgain()
{
    QObject owner;
    QPointer<AlertView> alert = new AlertView("请选择建议类型", {}, "取消", {}, &owner);
    {
        ScreenOverlays overlays;
        alert->show();
        alert->tapButton(0);
        runDeferredDeletes();
        QVERIFY2(!alert.isNull(), "an alert with an owner is not the overlays' to delete");
        QCOMPARE(alert->parent(), &owner);

        alert->show();
        QCOMPARE(overlays.shownAlerts(), QList<AlertView *> { alert.data() });
    }
    // Its overlays are gone, so it is no longer on screen and can be shown again.
    QVERIFY(!alert->isVisible());
    ScreenOverlays next;
    alert->show();
    QCOMPARE(next.shownAlerts(), QList<AlertView *> { alert.data() });
    delete alert.data();
    QVERIFY(next.shownAlerts().isEmpty());
}

void TestToolkitPanels::sheetButtonIndexes_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("destructive");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QStringList>("byIndex");
    QTest::addColumn<int>("cancelIndex");
    QTest::addColumn<int>("destructiveIndex");

    QTest::newRow("login sheet") << "取消"
                                 << "" << QStringList { "登录" } << QStringList { "登录", "取消" } << 1 << -1;
    QTest::newRow("row actions") << "取消"
                                 << "" << QStringList { "添加到收藏夹", "查看业务介绍", "推荐办理业务" }
                                 << QStringList { "添加到收藏夹", "查看业务介绍", "推荐办理业务", "取消" }
                                 << 3 << -1;
    QTest::newRow("destructive, others, cancel")
        << "取消"
        << "删除" << QStringList { "a", "b" } << QStringList { "删除", "a", "b", "取消" } << 3 << 0;
    QTest::newRow("destructive and cancel only")
        << "取消"
        << "删除" << QStringList {} << QStringList { "删除", "取消" } << 1 << 0;
    QTest::newRow("no cancel") << ""
                               << "删除" << QStringList { "a" } << QStringList { "删除", "a" } << -1 << 0;
    QTest::newRow("others only") << ""
                                 << "" << QStringList { "a", "b" } << QStringList { "a", "b" } << -1 << -1;
}

void TestToolkitPanels::sheetButtonIndexes()
{
    QFETCH(QString, cancel);
    QFETCH(QString, destructive);
    QFETCH(QStringList, others);
    QFETCH(QStringList, byIndex);
    QFETCH(int, cancelIndex);
    QFETCH(int, destructiveIndex);

    ActionSheet sheet("标题", cancel, destructive, others);
    QCOMPARE(sheet.buttonTitles(), byIndex);
    QCOMPARE(sheet.cancelButtonIndex(), cancelIndex);
    QCOMPARE(sheet.destructiveButtonIndex(), destructiveIndex);
}

void TestToolkitPanels::sheetTapReportsIndexAndCloses()
{
    ScreenOverlays overlays;
    QPointer<ActionSheet> sheet = new ActionSheet("必须用户登陆后才能推荐业务", "取消", {}, { "登录" });
    QSignalSpy clicked(sheet, &ActionSheet::clickedButtonAtIndex);
    sheet->showInView();
    QCOMPARE(overlays.shownSheets(), QList<ActionSheet *> { sheet.data() });
    QVERIFY(overlays.shownAlerts().isEmpty());
    QVERIFY(overlays.isModal());

    sheet->tapButton(sheet->cancelButtonIndex());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    QVERIFY(overlays.shownSheets().isEmpty());
    QVERIFY(!overlays.isModal());
    runDeferredDeletes();
    QVERIFY(sheet.isNull());
}

void TestToolkitPanels::standardAlertDialog_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");

    QTest::newRow("no title") << QString() << "提示";
    QTest::newRow("business name as title") << "流量包"
                                            << "流量包";
    QTest::newRow("empty, not absent") << QString("") << "";
}

void TestToolkitPanels::standardAlertDialog()
{
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);

    ScreenOverlays overlays;
    QPointer<AlertView> alert = BRISAUtil::showAlertDialog(title, "请输入客户手机号码！");
    QCOMPARE(overlays.shownAlerts(), QList<AlertView *> { alert.data() });
    QCOMPARE(alert->title(), shownTitle);
    QCOMPARE(alert->message(), "请输入客户手机号码！");
    QCOMPARE(alert->buttonTitles(), QStringList { "确定" });
    QCOMPARE(alert->cancelButtonIndex(), 0);
    QVERIFY(!alert->showsActivityIndicator());

    alert->tapButton(0);
    QVERIFY(overlays.shownAlerts().isEmpty());
    runDeferredDeletes();
    QVERIFY(alert.isNull());
}

QTEST_GUILESS_MAIN(TestToolkitPanels)
#include "tst_base_panels.moc"
