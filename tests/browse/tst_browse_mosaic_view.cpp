// The grid menu's tiles and taps, and its base screen opening the tapped item's screen.
#include "MosaicItemView.h"
#include "MosaicView.h"
#include "MosaicViewController.h"
#include "NavigationController.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// A grid owner with a list of captions; it remembers the taps it is told about.
class CaptionDelegate : public MosaicViewDelegate
{
public:
    QStringList captions;
    QList<std::uint32_t> selected;
    int itemRequests = 0;

    void menuViewDidSelectItemAtIndex(MosaicView *, std::uint32_t index) override { selected.append(index); }
    MosaicItem menuViewItemForIndex(MosaicView *, std::uint32_t index) override
    {
        ++itemRequests;
        const QString caption = captions.value(qsizetype(index));
        return MosaicItem(
            caption, QUrl(QStringLiteral("qrc:/test/") + caption + QStringLiteral(".png")), {}, {});
    }
    std::uint32_t menuViewNumberOfItems(MosaicView *) override { return std::uint32_t(captions.size()); }
};

// A screen a tile opens: made without arguments, handed the entry afterwards.
class EntryScreen : public ViewController
{
    Q_OBJECT
public:
    void setBusiInfo(const BusiInfo &busiInfo) { received = busiInfo; }
    BusiInfo received;
};

BusiInfo entry(int busiId, const QString &name)
{
    BusiInfo info;
    info.busiId = busiId;
    info.busiName = name;
    return info;
}

QList<QPointer<MosaicItemView>> tracked(const MosaicView &view)
{
    QList<QPointer<MosaicItemView>> tiles;
    for (MosaicItemView *tile : view.itemViews())
        tiles.append(tile);
    return tiles;
}

} // namespace

class TestMosaicView : public QObject
{
    Q_OBJECT

private slots:
    void firstLayoutBuildsOneTilePerItem();
    void tilesAreRebuiltOnlyWhenTheCountChanges();
    void tappingATileReportsItsIndex_data();
    void tappingATileReportsItsIndex();
    void selectionPushesTheItemsScreenWithItsEntry();
    void selectionOutsideTheItemsOpensNothing();
    void newItemsOnALoadedScreenRebuildTheTiles();
};

void TestMosaicView::firstLayoutBuildsOneTilePerItem()
{
    CaptionDelegate owner;
    owner.captions = { "话费", "流量", "短信", "宽带" };
    MosaicView view;
    view.setMenuDelegate(&owner);
    QVERIFY2(view.itemViews().isEmpty(), "no tiles before the first layout");

    view.setBoundsSize(QSizeF(320, 367));

    const QList<MosaicItemView *> tiles = view.itemViews();
    QCOMPARE(tiles.size(), 4);
    QCOMPARE(view.itemViewModel()->count(), 4);
    for (int i = 0; i < tiles.size(); ++i) {
        QCOMPARE(tiles[i]->title(), owner.captions[i]);
        QCOMPARE(tiles[i]->icon(), QUrl("qrc:/test/" + owner.captions[i] + ".png"));
        QCOMPARE(tiles[i]->tag(), i);
        QCOMPARE(tiles[i]->frame().size(), QSizeF(100, 100));
    }
    // Two rows of three: the fourth tile starts the second row.
    QCOMPARE(tiles[3]->frame().topLeft(), QPointF(5, tiles[0]->frame().y() * 2 + 100));
    QCOMPARE(view.contentSize().width(), 320.0);
}

void TestMosaicView::tilesAreRebuiltOnlyWhenTheCountChanges()
{
    CaptionDelegate owner;
    owner.captions = { "一", "二", "三", "四", "五" };
    MosaicView view;
    view.setMenuDelegate(&owner);
    view.setBoundsSize(QSizeF(320, 367));
    const auto before = tracked(view);
    const QPointF portraitOrigin = before[4]->frame().topLeft();
    const int requests = owner.itemRequests;

    // Turning the view only moves the tiles.
    view.setBoundsSize(QSizeF(480, 219));
    QCOMPARE(tracked(view), before);
    QCOMPARE(owner.itemRequests, requests);
    QCOMPARE(before[4]->frame().topLeft(), QPointF(16, 132));
    QVERIFY(before[4]->frame().topLeft() != portraitOrigin);

    // Other items, same count: the old tiles stay, captions and all.
    owner.captions = { "甲", "乙", "丙", "丁", "戊" };
    view.layoutSubviews();
    QCOMPARE(tracked(view), before);
    QCOMPARE(view.itemViews()[0]->title(), "一");

    // One more item: every tile is new.
    owner.captions.append("己");
    view.layoutSubviews();
    QCOMPARE(view.itemViews().size(), 6);
    QCOMPARE(view.itemViewModel()->count(), 6);
    QCOMPARE(view.itemViews()[0]->title(), "甲");
    for (const auto &old : before)
        QVERIFY(!view.itemViews().contains(old.data()));
    QTRY_VERIFY2(std::all_of(before.begin(), before.end(), [](const auto &tile) { return tile.isNull(); }),
        "the dropped tiles are deleted");
}

void TestMosaicView::tappingATileReportsItsIndex_data()
{
    QTest::addColumn<QSizeF>("bounds");
    QTest::addColumn<int>("index");
    QTest::newRow("portrait, first") << QSizeF(320, 367) << 0;
    QTest::newRow("portrait, last") << QSizeF(320, 367) << 6;
    QTest::newRow("landscape, second row") << QSizeF(480, 219) << 5;
}

void TestMosaicView::tappingATileReportsItsIndex()
{
    QFETCH(QSizeF, bounds);
    QFETCH(int, index);
    CaptionDelegate owner;
    owner.captions = { "1", "2", "3", "4", "5", "6", "7" };
    MosaicView view;
    view.setMenuDelegate(&owner);
    view.setBoundsSize(bounds);

    view.itemViews()[index]->sendTouchUpInside();

    QCOMPARE(owner.selected, QList<std::uint32_t> { std::uint32_t(index) });
}

void TestMosaicView::selectionPushesTheItemsScreenWithItsEntry()
{
    auto *menu = new MosaicViewController;
    menu->setMenuItems({
        MosaicItem("收藏", {}, MosaicScreenClass::of<EntryScreen>(), entry(1, "我的收藏")),
        MosaicItem("资费", {}, MosaicScreenClass::of<EntryScreen>(), entry(3, "套餐资费")),
    });
    NavigationController stack(menu);
    menu->loadViewIfNeeded();
    QVERIFY(menu->menuView());
    QCOMPARE(menu->menuView()->menuDelegate(), menu);
    menu->menuView()->setBoundsSize(QSizeF(320, 367));
    QSignalSpy pushed(&stack, &NavigationController::pushed);

    menu->menuView()->itemViews()[1]->sendTouchUpInside();

    QCOMPARE(stack.depth(), 2);
    auto *opened = qobject_cast<EntryScreen *>(stack.topViewController());
    QVERIFY(opened);
    QCOMPARE(opened->received.busiId, 3);
    QCOMPARE(opened->received.busiName, "套餐资费");
    QVERIFY2(opened->title().isEmpty(), "nothing else is set on the opened screen");
    QCOMPARE(pushed.count(), 1);
    QCOMPARE(pushed[0][1].toBool(), true);
}

void TestMosaicView::selectionOutsideTheItemsOpensNothing()
{
    auto *menu = new MosaicViewController;
    menu->setMenuItems(
        { MosaicItem("收藏", {}, MosaicScreenClass::of<EntryScreen>(), entry(1, "我的收藏")) });
    NavigationController stack(menu);
    menu->loadViewIfNeeded();

    menu->menuViewDidSelectItemAtIndex(menu->menuView(), 1);

    QCOMPARE(stack.depth(), 1);
}

void TestMosaicView::newItemsOnALoadedScreenRebuildTheTiles()
{
    auto *menu = new MosaicViewController;
    menu->setMenuItems({
        MosaicItem("收藏", {}, MosaicScreenClass::of<EntryScreen>(), entry(1, "我的收藏")),
        MosaicItem("资费", {}, MosaicScreenClass::of<EntryScreen>(), entry(3, "套餐资费")),
    });
    NavigationController stack(menu);
    menu->loadViewIfNeeded();
    MosaicView *view = menu->menuView();
    view->setBoundsSize(QSizeF(320, 367));
    const auto before = tracked(*view);
    const QRectF secondFrame = before[1]->frame();

    // The same count: a layout pass alone would keep the old captions.
    menu->setMenuItems({
        MosaicItem("收藏", {}, MosaicScreenClass::of<EntryScreen>(), entry(1, "我的收藏")),
        MosaicItem("宽带", {}, MosaicScreenClass::of<EntryScreen>(), entry(3, "宽带业务")),
    });

    QCOMPARE(view->itemViews().size(), 2);
    QCOMPARE(view->itemViewModel()->count(), 2);
    QCOMPARE(view->itemViews()[1]->title(), "宽带");
    QCOMPARE(view->itemViews()[1]->frame(), secondFrame);
    QTRY_VERIFY2(std::all_of(before.begin(), before.end(), [](const auto &tile) { return tile.isNull(); }),
        "the old tiles are deleted");
    view->itemViews()[1]->sendTouchUpInside();
    auto *opened = qobject_cast<EntryScreen *>(stack.topViewController());
    QVERIFY(opened);
    QCOMPARE(opened->received.busiName, "宽带业务");
}

QTEST_GUILESS_MAIN(TestMosaicView)
#include "tst_browse_mosaic_view.moc"
