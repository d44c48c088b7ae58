#pragma once

#include <QString>

// The one place that measures text for layout. The height is the one the views draw, given
// the same width: lines break at word boundaries, and inside a word only when the word alone
// is wider than the line (Text.Wrap and TextEdit.Wrap in QML); line breaks in the text start
// new lines. The font is the application's at the given pixel size.
namespace TextMeasure {

// The height of `text` wrapped within `width`, at most `heightLimit`. An empty text takes none.
qreal wrappedHeight(const QString &text, int pixelSize, qreal width, qreal heightLimit);

} // namespace TextMeasure
