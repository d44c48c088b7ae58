// The detail sheet of a business row and its actions: the favourites edits with their toasts,
// the description, the recommendation, and clearing the favourites through the trash button.
#include "ActionSheet.h"
#include "AlertView.h"
#include "BarButtonItem.h"
#include "BusiRecommendViewController.h"
#include "browse/BrowseCatalogue.h"
#include "browse/BrowseListFixture.h"

#include <QGuiApplication>
#include <QTest>

// Qt Test runs init() before and cleanup() after every test function and every data row. Each run
// therefore gets a fresh catalogue file, and the favourites or SQL triggers that one run adds are
// gone in the next.
class TestBrowseFavorites : public QObject
{
    Q_OBJECT

private slots:
    // A failed QVERIFY here makes Qt Test skip the test function, so no test runs on a half-built
    // fixture.
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup() { m_fixture.tearDown(); }

    void detailSheetTitleAndButtons_data();
    void detailSheetTitleAndButtons();
    void sheetDescriptionRecommendAndCancel();
    void addingShowsToastByResult_data();
    void addingShowsToastByResult();
    void removingTheLastFavorite();
    void removingOneOfSeveralKeepsTheClearButton();
    void failedRemovalChangesNothing();
    void clearAlertAnswers_data();
    void clearAlertAnswers();
    void clearThatFailsKeepsTheList();

private:
    BrowseListFixture m_fixture;
};

// The label of the first button follows the mode of the list: removal for busiId 1, adding for the
// others.
void TestBrowseFavorites::detailSheetTitleAndButtons_data()
{
    QTest::addColumn<int>("busiId");
    QTest::addColumn<QString>("firstButton");

    QTest::newRow("favourites") << 1 << "从收藏夹中移除";
    QTest::newRow("hot list") << 2 << "添加到收藏夹";
    QTest::newRow("category") << 20 << "添加到收藏夹";
}

void TestBrowseFavorites::detailSheetTitleAndButtons()
{
    QFETCH(int, busiId);
    QFETCH(QString, firstButton);

    // QNQYW is a favourite in all three data rows, yet the hot list and the category still offer
    // to add it: the mode picks the label, not the stored state. It is added second, so in the
    // favourites its row is not simply the first one.
    QVERIFY(m_fixture.addFavorites({ "SNQYW", "QNQYW" }));
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(busiId, "列表"));
    QVERIFY(m_fixture.tapDetailButtonOf(list, "省内亲友网"));

    ActionSheet *sheet = BrowseListFixture::topSheet();
    QCOMPARE(sheet->title(), "[省内亲友网] 请选择要执行的操作");
    QCOMPARE(sheet->buttonTitles(), (QStringList { firstButton, "查看业务介绍", "推荐办理业务", "取消" }));
    // Index 3 is the last of the four titles, 取消. The -1 below stands for no destructive button,
    // even when the first button removes a favourite.
    QCOMPARE(sheet->cancelButtonIndex(), 3);
    QCOMPARE(sheet->destructiveButtonIndex(), -1);
    // The list keeps the tapped entry, which is what the sheet's buttons then act on.
    QCOMPARE(list->selectBusiInfo().busiCode, "QNQYW");
}

// One list serves three sheets in turn. Each part checks that its sheet or alert has closed before
// the next one opens, since topSheet() and topAlert() would otherwise find the old one.
void TestBrowseFavorites::sheetDescriptionRecommendAndCancel()
{
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(10, "套餐资费"));

    QVERIFY(m_fixture.tapDetailButtonOf(list, "全球通88元套餐"));
    BrowseListFixture::topSheet()->tapButton(BusiListController::DescriptionButton);
    QVERIFY(!BrowseListFixture::topSheet());
    AlertView *alert = BrowseListFixture::topAlert();
    QVERIFY(alert);
    QCOMPARE(alert->title(), "全球通88元套餐");
    QCOMPARE(alert->message(), "每月88元，含国内主叫通话600分钟。");
    QCOMPARE(alert->buttonTitles(), QStringList { "确定" });
    alert->tapButton(0);
    QVERIFY(!BrowseListFixture::topAlert());

    QVERIFY(m_fixture.tapDetailButtonOf(list, "动感地带套餐"));
    // Cancel must leave no trace: no alert, no toast, nothing stored, and a stack still at depth
    // 2, the root plus the list.
    BrowseListFixture::topSheet()->tapButton(BusiListController::CancelButton);
    QVERIFY(!BrowseListFixture::topSheet());
    QVERIFY(!BrowseListFixture::topAlert());
    QVERIFY(BrowseListFixture::toastTexts().isEmpty());
    QCOMPARE(m_fixture.stack()->depth(), 2);
    QVERIFY(BrowseCatalogue::favoriteCodes().isEmpty());

    QVERIFY(m_fixture.tapDetailButtonOf(list, "动感地带套餐"));
    BrowseListFixture::topSheet()->tapButton(BusiListController::RecommendButton);
    // The recommendation screen is pushed on top of the root and the list, hence 3.
    QCOMPARE(m_fixture.stack()->depth(), 3);
    auto *opened = qobject_cast<BusiRecommendViewController *>(m_fixture.stack()->topViewController());
    QVERIFY(opened);
    QCOMPARE(opened->busiInfo().busiCode, "DGDD");
    QCOMPARE(opened->title(), "业务推荐");
}

// The number in each row name is the result of addToFavorite() that the row brings about; the
// toast text depends on it.
void TestBrowseFavorites::addingShowsToastByResult_data()
{
    QTest::addColumn<QString>("setupSql");
    QTest::addColumn<int>("taps");
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<QStringList>("storedFavorites");

    QTest::newRow("added (1)") << QString() << 1 << QStringList { "20元流量包\n被成功添加到收藏夹中！" }
                               << QStringList { "LLB20" };
    // The second tap gets its own toast, while the stored list still holds LLB20 once.
    QTest::newRow("already a favourite (2), one copy kept")
        << QString() << 2
        << QStringList { "20元流量包\n被成功添加到收藏夹中！", "20元流量包\n已在收藏夹中！" }
        << QStringList { "LLB20" };
    // The trigger aborts each insert into busi_favorites, so adding fails although the file itself
    // can still be read and the list fills as usual.
    QTest::newRow("store fails (0)")
        << "create trigger refuse before insert on busi_favorites begin select raise(abort, 'refused'); end;"
        << 1 << QStringList { "操作失败！" } << QStringList {};
}

void TestBrowseFavorites::addingShowsToastByResult()
{
    QFETCH(QString, setupSql);
    QFETCH(int, taps);
    QFETCH(QStringList, toasts);
    QFETCH(QStringList, storedFavorites);

    // A trigger is stored in the database file, so it also binds the connection the store opens
    // for itself.
    if (!setupSql.isEmpty())
        QVERIFY(BrowseCatalogue::exec(setupSql));
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(104, "流量包", 10));
    const QStringList rowsBefore = BrowseListFixture::namesOf(list->busiArray());
    // Tapping a button closes the sheet, so every round has to open it again through the detail
    // button.
    for (int i = 0; i < taps; ++i) {
        QVERIFY(m_fixture.tapDetailButtonOf(list, "20元流量包"));
        BrowseListFixture::topSheet()->tapButton(BusiListController::FavoriteButton);
    }

    QCOMPARE(BrowseListFixture::toastTexts(), toasts);
    QCOMPARE(BrowseCatalogue::favoriteCodes(), storedFavorites);
    // Adding a favourite from a category must not touch the rows of that category.
    QCOMPARE(BrowseListFixture::namesOf(list->busiArray()), rowsBefore);
}

void TestBrowseFavorites::removingTheLastFavorite()
{
    QVERIFY(m_fixture.addFavorites({ "QQT88" }));
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(1, "我的收藏"));
    // Confirms the starting state, so that the missing button and the visible hint further down
    // are known to come from the removal.
    QVERIFY(list->navigationItem()->rightBarButtonItem());
    QVERIFY(!list->isHintShown());

    QVERIFY(m_fixture.tapDetailButtonOf(list, "全球通88元套餐"));
    BrowseListFixture::topSheet()->tapButton(BusiListController::FavoriteButton);

    QCOMPARE(BrowseListFixture::toastTexts(), QStringList { "全球通88元套餐\n已从收藏夹中移除！" });
    // The removal has to reach the entries, the table rows, the trash button, the hint and the
    // stored table. A list that updated just some of them would fail one of these checks.
    QVERIFY(list->busiArray().isEmpty());
    QCOMPARE(list->rows()->count(), 0);
    QVERIFY(!list->navigationItem()->rightBarButtonItem());
    QVERIFY(list->isHintShown());
    QCOMPARE(list->hintText(), "收藏夹是空的！");
    QVERIFY(BrowseCatalogue::favoriteCodes().isEmpty());
}

void TestBrowseFavorites::removingOneOfSeveralKeepsTheClearButton()
{
    // The middle one of three is removed, so the row after it has to move up: 市内亲友网 goes from
    // index 2 to index 1.
    QVERIFY(m_fixture.addFavorites({ "LLB10", "QQT88", "SNQYW" }));
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(1, "我的收藏"));

    QVERIFY(m_fixture.tapDetailButtonOf(list, "全球通88元套餐"));
    BrowseListFixture::topSheet()->tapButton(BusiListController::FavoriteButton);

    QCOMPARE(BrowseListFixture::namesOf(list->busiArray()), (QStringList { "10元流量包", "市内亲友网" }));
    QCOMPARE(list->rows()->count(), 2);
    QCOMPARE(list->rows()->rowAt(1).text, "市内亲友网");
    QVERIFY(list->navigationItem()->rightBarButtonItem());
    QVERIFY(!list->isHintShown());
}

void TestBrowseFavorites::failedRemovalChangesNothing()
{
    QVERIFY(m_fixture.addFavorites({ "LLB10" }));
    // Blocks deletes only, so the favourite added above is in place and the list opens with one
    // row.
    QVERIFY(BrowseCatalogue::exec(
        "create trigger refuse before delete on busi_favorites begin select raise(abort, 'refused'); end;"));
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(1, "我的收藏"));

    QVERIFY(m_fixture.tapDetailButtonOf(list, "10元流量包"));
    BrowseListFixture::topSheet()->tapButton(BusiListController::FavoriteButton);

    // A failed removal is silent, unlike a failed clear, which shows 操作失败！.
    QVERIFY(BrowseListFixture::toastTexts().isEmpty());
    QCOMPARE(BrowseListFixture::namesOf(list->busiArray()), QStringList { "10元流量包" });
    QVERIFY(list->navigationItem()->rightBarButtonItem());
    QVERIFY(!list->isHintShown());
}

void TestBrowseFavorites::clearAlertAnswers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("cleared");

    QTest::newRow("确定 (index 0) clears") << 0 << true;
    QTest::newRow("取消 (index 1) keeps") << 1 << false;
}

void TestBrowseFavorites::clearAlertAnswers()
{
    QFETCH(int, button);
    QFETCH(bool, cleared);

    QVERIFY(m_fixture.addFavorites({ "LLB10", "QQT88" }));
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(1, "我的收藏"));
    // The trash button exists only while there are favourites, so they must be added before the
    // list opens; otherwise this pointer is null.
    list->navigationItem()->rightBarButtonItem()->trigger();

    AlertView *alert = BrowseListFixture::topAlert();
    QVERIFY(alert);
    QCOMPARE(alert->title(), "提示");
    QCOMPARE(alert->message(), "确定要清空收藏夹吗？");
    QCOMPARE(alert->buttonTitles(), (QStringList { "确定", "取消" }));
    // Neither button is registered as the cancel button, not even 取消. The plain index decides: 0
    // clears and 1 keeps.
    QCOMPARE(alert->cancelButtonIndex(), -1);
    alert->tapButton(button);
    QVERIFY(!BrowseListFixture::topAlert());

    const QStringList kept { "10元流量包", "全球通88元套餐" };
    QCOMPARE(BrowseListFixture::namesOf(list->busiArray()), cleared ? QStringList {} : kept);
    QCOMPARE(list->rows()->count(), cleared ? 0 : 2);
    QCOMPARE(BrowseCatalogue::favoriteCodes(), cleared ? QStringList {} : (QStringList { "LLB10", "QQT88" }));
    QCOMPARE(list->navigationItem()->rightBarButtonItem() == nullptr, cleared);
    QCOMPARE(list->isHintShown(), cleared);
    // A hidden hint has an empty text, so the text and the visibility are checked together.
    QCOMPARE(list->hintText(), cleared ? "收藏夹是空的！" : "");
    // A successful clear shows no toast; the empty list and its hint are the answer.
    QVERIFY(BrowseListFixture::toastTexts().isEmpty());
}

// With deletes refused, answering 确定 must report the failure and leave the entries, the trash
// button and the hidden hint as they were.
void TestBrowseFavorites::clearThatFailsKeepsTheList()
{
    QVERIFY(m_fixture.addFavorites({ "LLB10" }));
    QVERIFY(BrowseCatalogue::exec(
        "create trigger refuse before delete on busi_favorites begin select raise(abort, 'refused'); end;"));
    BusiListController *list = m_fixture.openList(BrowseListFixture::category(1, "我的收藏"));
    list->navigationItem()->rightBarButtonItem()->trigger();
    BrowseListFixture::topAlert()->tapButton(0);

    QCOMPARE(BrowseListFixture::toastTexts(), QStringList { "操作失败！" });
    QCOMPARE(BrowseListFixture::namesOf(list->busiArray()), QStringList { "10元流量包" });
    QVERIFY(list->navigationItem()->rightBarButtonItem());
    QVERIFY(!list->isHintShown());
}

int main(int argc, char **argv)
{
    BrowseCatalogue::isolateDataFolder();
    QGuiApplication app(argc, argv);
    TestBrowseFavorites test;
    // qExec() returns a non-zero value when a test fails, and this becomes the exit code by which
    // a test runner sees the failure.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browse_favorites.moc"
