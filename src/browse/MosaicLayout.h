#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <cstdint>

// Where the grid menu puts its tiles: equal tiles in columns (more columns when the view is
// wider than tall, and more still when the width holds them), gaps spread evenly, spare height
// shared out between the rows, and a single incomplete row spread over the whole width. All
// arithmetic is in 32-bit floats, rounding halves away from zero, so the frames come out the
// same on every platform.
struct MosaicLayoutInput
{
    QSizeF bounds;
    QSizeF itemSize { 100, 100 };
    std::uint32_t columnCountPortrait = 3;
    std::uint32_t columnCountLandscape = 4;
    std::uint32_t itemCount = 0;
    // Above 0: a view wide enough for more columns than the orientation's count, every tile
    // with at least this gap on either side, gets them (wide phones, landscape). At 0 the
    // orientation's count alone decides.
    float widthColumnGap = 0;
};

struct MosaicLayoutResult
{
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    float horizontalGap = 0;
    float verticalGap = 0;
    // The top-left corner of every tile, in index order.
    QList<QPointF> origins;
    // Always the view's width; the height the tiles need, or about the view's height when the
    // spare height has been shared out.
    QSizeF contentSize;
};

MosaicLayoutResult layOutMosaic(const MosaicLayoutInput &input);
