#pragma once

#include "MosaicItem.h"
#include "MosaicView.h"
#include "MosaicViewDelegate.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>

// A screen whose view is a grid menu of its menu items. A tapped tile opens a new screen of
// the item's class, hands it the item's catalogue entry and pushes it.
class MosaicViewController : public ViewController, public MosaicViewDelegate
{
    Q_OBJECT
    Q_CLASSINFO("view", "browse/MosaicView.qml")
    Q_PROPERTY(MosaicView *menuView READ menuView NOTIFY menuViewChanged)

public:
    explicit MosaicViewController(QObject *parent = nullptr);
    ~MosaicViewController() override;

    // Set before the view is loaded; set later, the grid's tiles are built anew from them.
    QList<MosaicItem> menuItems() const { return m_menuItems; }
    void setMenuItems(const QList<MosaicItem> &menuItems);

    // The grid, once the view is loaded.
    MosaicView *menuView() const { return m_menuView; }

    void menuViewDidSelectItemAtIndex(MosaicView *menuView, std::uint32_t index) override;
    MosaicItem menuViewItemForIndex(MosaicView *menuView, std::uint32_t index) override;
    std::uint32_t menuViewNumberOfItems(MosaicView *menuView) override;

    // Orientation values of the phone toolkit; the grid turns with the window but not upside down.
    enum InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };
    bool shouldAutorotateToInterfaceOrientation(int interfaceOrientation) const;

signals:
    void menuViewChanged();

protected:
    // Builds the grid with this screen as its delegate.
    virtual void loadView();
    void viewDidLoad() override;

private:
    QList<MosaicItem> m_menuItems;
    QPointer<MosaicView> m_menuView;
};
