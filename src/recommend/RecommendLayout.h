#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

// Frames of the two recommendation screens (x, y, width, height in logical pixels, in the
// coordinates of the scrolling content), worked out from the size of the screen's view and
// the description shown.
namespace RecommendLayout {

// A screen's view in the phone window at its default size, below the status strip and the
// navigation bar and above the tab bar; the views report their real size once shown.
inline constexpr QSizeF defaultViewSize { 320, 367 };

// Every text of these screens uses the system font at this pixel size.
inline constexpr int fontPixelSize = 15;
inline constexpr int measureHeightLimit = 2000;

// The height `text` takes in the system font at 15 pixels, wrapped within `width` as the
// description box draws it (TextMeasure), at most 2000. An empty text takes none.
qreal measuredTextHeight(const QString &text, int width);

// The scroll content's height: the controls' run plus the description box when that comes to
// more than 1.1 view heights, otherwise a fixed overshoot so the screen always scrolls a little.
// The frames below never make it less than reaches 10 below the description box.
qreal busiRecommendContentHeight(qreal viewHeight, qreal descriptionBoxHeight);
qreal qinyouNetContentHeight(qreal viewHeight, qreal descriptionBoxHeight);

struct Frames
{
    QVariantMap frames; // control name -> QRectF
    QSizeF contentSize;

    QRectF frame(const QString &name) const { return frames.value(name).toRectF(); }
};

// The business recommendation screen; `description` is the text its description box shows.
Frames busiRecommendFrames(const QSizeF &view, const QString &description);
// The family-network recommendation screen.
Frames qinyouNetFrames(const QSizeF &view, const QString &description);

// Where the description text is wrapped for measuring on each screen.
inline constexpr int busiRecommendMeasureWidth = 277;
inline constexpr int qinyouNetMeasureWidth = 283;

} // namespace RecommendLayout
