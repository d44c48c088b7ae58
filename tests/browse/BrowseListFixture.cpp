/*
 * Builds and takes down the surroundings the list tests run in, and offers shortcuts for acting on
 * a list and reading what it shows. setUp() must come first: openList() pushes onto its stack, and
 * the static readers reach the overlays through ScreenOverlays::current(). tapDetailButtonOf()
 * finds its row through namesOf() and confirms the sheet through topSheet().
 */
#include "browse/BrowseListFixture.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "SqliteUtil.h"
#include "Toast.h"
#include "browse/BrowseCatalogue.h"

bool BrowseListFixture::setUp()
{
    m_clock = std::make_unique<ManualClock>();
    m_overlays = std::make_unique<ScreenOverlays>(m_clock.get());
    m_stack = std::make_unique<NavigationController>(new ViewController);
    return BrowseCatalogue::install(BrowseCatalogue::sampleEntries(), BrowseCatalogue::sampleHotCodes());
}

void BrowseListFixture::tearDown()
{
    // Reverse order of setUp(): the overlays were given a raw pointer to the clock, so the clock
    // goes last.
    m_stack.reset();
    m_overlays.reset();
    m_clock.reset();
}

BusiListController *BrowseListFixture::openList(const BusiInfo &entry)
{
    auto *list = new BusiListController;
    // Set before the view loads, because the busiId of the entry decides which rows are read.
    list->setBusiInfo(entry);
    m_stack->pushViewController(list, true);
    list->loadViewIfNeeded();
    return list;
}

BusiInfo BrowseListFixture::category(int busiId, const QString &name, int parentId)
{
    BusiInfo info;
    info.busiId = busiId;
    info.parentId = parentId;
    info.busiName = name;
    return info;
}

QStringList BrowseListFixture::namesOf(const QList<BusiInfo> &entries)
{
    QStringList names;
    for (const BusiInfo &entry : entries)
        names << entry.busiName;
    return names;
}

bool BrowseListFixture::addFavorites(const QStringList &codes)
{
    SqliteUtil store;
    for (const QString &code : codes) {
        // 1 means newly added. A code already stored gives 2, so a duplicate in the list ends the
        // loop with false; the codes before it stay stored.
        if (store.addToFavorite(BrowseCatalogue::sampleBusiness(code)) != 1)
            return false;
    }
    return true;
}

bool BrowseListFixture::tapDetailButtonOf(BusiListController *list, const QString &name)
{
    const int row = int(namesOf(list->busiArray()).indexOf(name));
    if (row < 0)
        return false;
    list->tableViewAccessoryButtonTappedForRowWithIndexPath(row);
    return topSheet() != nullptr;
}

QStringList BrowseListFixture::toastTexts()
{
    QStringList texts;
    for (const Toast *toast : ScreenOverlays::current()->shownToasts())
        texts << toast->text();
    return texts;
}

ActionSheet *BrowseListFixture::topSheet()
{
    const QList<ActionSheet *> sheets = ScreenOverlays::current()->shownSheets();
    return sheets.isEmpty() ? nullptr : sheets.last();
}

AlertView *BrowseListFixture::topAlert()
{
    const QList<AlertView *> alerts = ScreenOverlays::current()->shownAlerts();
    return alerts.isEmpty() ? nullptr : alerts.last();
}
