#pragma once

#include "MosaicItem.h"

#include <cstdint>

class MosaicView;

// What the grid menu asks of its owner: the items to show and what to do with a tap.
class MosaicViewDelegate
{
public:
    virtual ~MosaicViewDelegate() = default;

    // The tile with that index was tapped.
    virtual void menuViewDidSelectItemAtIndex(MosaicView *menuView, std::uint32_t index) = 0;
    virtual MosaicItem menuViewItemForIndex(MosaicView *menuView, std::uint32_t index) = 0;
    virtual std::uint32_t menuViewNumberOfItems(MosaicView *menuView) = 0;
};
