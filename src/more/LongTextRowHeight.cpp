/*
 * Measures wrapped text and scales the result: with threshold and minimum 44, a height of 30 gives
 * 48 and so 33, but 20 gives 32 and so 44.
 */
#include "LongTextRowHeight.h"

#include "TextMeasure.h"

namespace LongTextRowHeight {

qreal measuredHeight(const QString &text, qreal width)
{
    return TextMeasure::wrappedHeight(text, fontPixelSize, width, boxHeight);
}

qreal rowHeight(qreal measuredHeight, qreal threshold, qreal minimum)
{
    const double h = measuredHeight;
    if (h * 1.6 > threshold)
        return static_cast<float>(h * 1.1);
    return minimum;
}

} // namespace LongTextRowHeight
