#pragma once

#include <QString>

// The height of a table row that shows a long text in several lines: the text measured in the
// system font at 14 pixels, wrapped as the row draws it (TextMeasure) in the table's width and
// at most 480 high.
namespace LongTextRowHeight {

// The measured height of `text` in a box `width` wide and 480 high.
qreal measuredHeight(const QString &text, qreal width);

// h × 1.1 when h × 1.6 exceeds the threshold, else the minimum.
qreal rowHeight(qreal measuredHeight, qreal threshold, qreal minimum);

inline constexpr int fontPixelSize = 14;
inline constexpr qreal boxHeight = 480.0;

} // namespace LongTextRowHeight
