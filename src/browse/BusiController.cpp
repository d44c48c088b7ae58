/*
 * Turns the catalogue rows under parent id 0 into tiles and keeps them current by comparing
 * generation numbers. The constructor builds the tiles once, and each later appearance rebuilds
 * them only if the number has changed.
 */
#include "BusiController.h"

#include "BRISAUtil.h"
#include "BarButtonItem.h"
#include "BusiListController.h"
#include "ImageResources.h"
#include "MosaicView.h"
#include "NavigationController.h"
#include "SearchController.h"
#include "SqliteUtil.h"

#include <QFile>

namespace {

// The tile picture "<busiIcon>.png"; none when no such image ships with the client.
QUrl iconForBusiIcon(const QString &busiIcon)
{
    const QString name = QStringLiteral("%1.png").arg(busiIcon);
    // The file is looked up first, so an entry without a picture gets an empty URL instead of one
    // that leads nowhere.
    if (!QFile::exists(QLatin1String(ImageResources::resourceFolder) + name))
        return {};
    return ImageResources::imageUrl(name);
}

} // namespace

// The generation is read before the tiles. If the catalogue is replaced between the two reads, the
// older number is kept and the next appearance rebuilds the tiles.
BusiController::BusiController(QObject *parent)
    : MosaicViewController(parent)
    , m_itemsGeneration(SqliteUtil::catalogueGeneration())
{
    setMenuItems(createMenuItems());
}

QList<MosaicItem> BusiController::createMenuItems()
{
    const QList<BusiInfo> topLevel = SqliteUtil().findBusiInfoByParentId(0);
    QList<MosaicItem> items;
    items.reserve(topLevel.size());
    for (const BusiInfo &busiInfo : topLevel) {
        items.append(MosaicItem(busiInfo.busiName, iconForBusiIcon(busiInfo.busiIcon),
            MosaicScreenClass::of<BusiListController>(), busiInfo));
    }
    return items;
}

void BusiController::viewDidLoad()
{
    MosaicViewController::viewDidLoad();
    navigationItem()->setBackBarButtonItem(
        new BarButtonItem(QStringLiteral("首页"), BarButtonItem::Style::Bordered));
    auto *search = new BarButtonItem(BarButtonItem::SystemItem::Search);
    connect(search, &BarButtonItem::triggered, this, &BusiController::searchAction);
    navigationItem()->setRightBarButtonItem(search);
    menuView()->setBackgroundColor(BRISAUtil::bgGrayColor());
}

void BusiController::viewWillAppear(bool animated)
{
    MosaicViewController::viewWillAppear(animated);
    // Tiles of a replaced catalogue would name entries that are gone, or open a reused id's new
    // entry under the old name.
    const quint64 generation = SqliteUtil::catalogueGeneration();
    // Equal numbers mean the tiles still match, so returning from a pushed screen costs no
    // catalogue query.
    if (generation == m_itemsGeneration)
        return;
    m_itemsGeneration = generation;
    setMenuItems(createMenuItems());
}

void BusiController::searchAction()
{
    // Checked before the search screen is made, so none is created that nothing could push.
    if (!navigationController())
        return;
    auto *search = new SearchController();
    search->setTitle(QStringLiteral("业务搜索"));
    navigationController()->pushViewController(search, true);
}
