#pragma once

#include "MosaicViewController.h"

// The home screen of the catalogue tab: the catalogue's top-level entries as a grid of tiles,
// each opening the business list of its entry, and a search button. The tiles are read from
// the catalogue when the screen is made, and again when it comes on screen after the catalogue
// was replaced.
class BusiController : public MosaicViewController
{
    Q_OBJECT
    Q_CLASSINFO("view", "browse/BusiView.qml")

public:
    explicit BusiController(QObject *parent = nullptr);

    // One tile per top-level entry, in the store's order.
    static QList<MosaicItem> createMenuItems();

    // Opens the search screen.
    Q_INVOKABLE void searchAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The store's catalogue generation the tiles were read at.
    quint64 m_itemsGeneration = 0;
};
