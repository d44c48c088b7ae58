/*
 * Owns the menu items and answers the grid's questions about them as its delegate. viewDidLoad()
 * creates the grid through the virtual loadView(), and the tiles follow once the grid is laid out.
 * A tap comes back as an index, which picks the item whose screen is created and pushed.
 */
#include "MosaicViewController.h"

#include "MosaicView.h"
#include "NavigationController.h"

MosaicViewController::MosaicViewController(QObject *parent)
    : ViewController(parent)
{ }

MosaicViewController::~MosaicViewController()
{
    // The grid is a child object and outlives m_menuItems during destruction; without a delegate
    // it cannot call back into a partly destroyed screen.
    if (m_menuView)
        m_menuView->setMenuDelegate(nullptr);
}

void MosaicViewController::setMenuItems(const QList<MosaicItem> &menuItems)
{
    m_menuItems = menuItems;
    // A layout pass rebuilds the tiles only for another count; other items of the same count
    // would keep the old captions.
    if (m_menuView)
        m_menuView->reloadData();
}

void MosaicViewController::loadView()
{
    auto *view = new MosaicView(this);
    view->setMenuDelegate(this);
    m_menuView = view;
    emit menuViewChanged();
}

void MosaicViewController::viewDidLoad()
{
    loadView();
}

void MosaicViewController::menuViewDidSelectItemAtIndex(MosaicView *, std::uint32_t index)
{
    // The navigation controller is checked before the screen is made, because a new screen has no
    // parent to delete it if it is not pushed.
    if (index >= std::uint32_t(m_menuItems.size()) || !navigationController())
        return;
    const MosaicItem &item = m_menuItems[qsizetype(index)];
    ViewController *screen = item.targetViewControllerClass().createWithBusiInfo(item.busiInfo());
    if (screen)
        navigationController()->pushViewController(screen, true);
}

MosaicItem MosaicViewController::menuViewItemForIndex(MosaicView *, std::uint32_t index)
{
    // An index past the end yields an empty item.
    return m_menuItems.value(qsizetype(index));
}

std::uint32_t MosaicViewController::menuViewNumberOfItems(MosaicView *)
{
    return std::uint32_t(m_menuItems.size());
}

bool MosaicViewController::shouldAutorotateToInterfaceOrientation(int interfaceOrientation) const
{
    return interfaceOrientation != PortraitUpsideDown;
}
