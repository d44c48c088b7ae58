/*
 * Computes the grid in a fixed order, since later steps use earlier results: columns, horizontal
 * gap, rows, vertical gap, then the tile origins.
 */
#include "MosaicLayout.h"

#include <algorithm>
#include <cmath>

MosaicLayoutResult layOutMosaic(const MosaicLayoutInput &input)
{
    const float W = float(input.bounds.width());
    const float H = float(input.bounds.height());
    const float w = float(input.itemSize.width());
    const float h = float(input.itemSize.height());
    const std::uint32_t n = input.itemCount;
    // A column count of 0 would divide by zero; one column is the least a grid can have.
    std::uint32_t c
        = std::max<std::uint32_t>(1, W > H ? input.columnCountLandscape : input.columnCountPortrait);
    if (input.widthColumnGap > 0) {
        const float m = input.widthColumnGap;
        // c columns need c * (w + m) + m of width. With w = 100 and m = 20, W = 740 gives
        // floor(720 / 120) = 6.
        const float fitting = std::floor((W - m) / (w + m));
        if (fitting > float(c))
            c = std::uint32_t(fitting);
    }

    float g = std::round((W - float(c) * w) / float(c + 1));
    // Rounds up: 7 tiles in 3 columns take 3 rows.
    const std::uint32_t r = n / c + (n % c != 0 ? 1 : 0);
    float T = float(r) * (g + h) + g;
    float v = g;
    if (T < H) {
        // Two rows with h = 100, g = 5 and H = 400 need 215; the spare 185 adds 62 to each of 3
        // gaps, so v = 67 and T = 401.
        v = g + std::round((H - T) / float(r + 1));
        T = float(r) * (v + h) + v;
    }
    if (r == 1 && c > n)
        g = std::round((W - float(n) * w) / float(n + 1));

    MosaicLayoutResult result;
    result.columns = c;
    result.rows = r;
    result.horizontalGap = g;
    result.verticalGap = v;
    result.origins.reserve(qsizetype(n));
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t row = i / c;
        result.origins.append(QPointF(float(i % c) * (g + w) + g, float(row) * (v + h) + v));
    }
    result.contentSize = QSizeF(W, T);
    return result;
}
