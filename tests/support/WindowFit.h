#pragma once

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

// Looks at how a live Qt Quick window fits its size: where an item shows once every clipping
// item above it has cut it, what lies beyond the window's sides, whether scrolling brings an
// item into sight, and whether every picture has the device pixels the window's scale needs.
namespace WindowFit {

inline QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

inline QString describe(const QQuickItem *item)
{
    const QRectF r = sceneRect(item);
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(QString::fromLatin1(item->metaObject()->className()), item->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// The part of the item left to see by the items above it that clip.
inline QRectF shownRect(const QQuickItem *item)
{
    QRectF shown = sceneRect(item);
    for (const QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip())
            shown &= sceneRect(above);
    }
    return shown;
}

inline qreal shownOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Every shown item (visible, not transparent, of some size) that reaches past the left or the
// right side of the window.
inline QStringList beyondTheSides(const QQuickWindow *window)
{
    QStringList found;
    const qreal width = window->width();
    const auto visit = [&](const auto &self, const QQuickItem *item) -> void {
        if (!item->isVisible() || shownOpacity(item) < 0.01)
            return;
        const QRectF shown = shownRect(item);
        if (shown.width() > 0.5 && shown.height() > 0.5
            && (shown.left() < -0.5 || shown.right() > width + 0.5))
            found << describe(item);
        for (const QQuickItem *child : item->childItems())
            self(self, child);
    };
    visit(visit, window->contentItem());
    return found;
}

// Whether the item spans the window's width, but for a margin of at most `margin` at each side.
inline bool spansTheWidth(const QQuickItem *item, qreal margin)
{
    const QRectF r = sceneRect(item);
    const qreal width = item->window()->width();
    return r.left() >= -0.5 && r.left() <= margin + 0.5 && r.right() <= width + 0.5
        && r.right() >= width - margin - 0.5;
}

struct Reach
{
    bool shown = false; // the whole item is in sight
    bool scrolled = false; // a scrolling item had to move for that
    QString flickable; // the one that moved last
};

// Scrolls every scrolling item above `item`, innermost first, just far enough to bring it
// into its sight, and says whether the whole item is then in sight.
inline Reach reveal(QQuickItem *item)
{
    Reach reach;
    for (QQuickItem *above = item->parentItem(); above; above = above->parentItem()) {
        if (!above->inherits("QQuickFlickable"))
            continue;
        const QRectF r = item->mapRectToItem(above, QRectF(0, 0, item->width(), item->height()));
        const qreal top = above->property("originY").toReal();
        const qreal last
            = top + std::max<qreal>(0, above->property("contentHeight").toReal() - above->height());
        const qreal y = above->property("contentY").toReal();
        qreal wanted = y;
        if (r.bottom() > above->height())
            wanted = y + r.bottom() - above->height();
        if (r.top() < 0 || r.height() > above->height())
            wanted = y + r.top();
        wanted = std::clamp(wanted, top, last);
        if (std::abs(wanted - y) > 0.5) {
            above->setProperty("contentY", wanted);
            reach.scrolled = true;
            reach.flickable = describe(above)
                + QStringLiteral(", content %1 high").arg(above->property("contentHeight").toReal());
        }
    }
    const QRectF whole = sceneRect(item);
    const QRectF shown = shownRect(item);
    reach.shown
        = std::abs(shown.width() - whole.width()) < 0.5 && std::abs(shown.height() - whole.height()) < 0.5;
    return reach;
}

// Scrolls every shown list view to its end. A list view makes only the rows in sight and a
// screenful around them: its last row exists once it is scrolled there.
inline void scrollListsToTheirEnds(QQuickWindow *window)
{
    const auto visit = [&](const auto &self, QQuickItem *item) -> void {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickListView"))
            QMetaObject::invokeMethod(item, "positionViewAtEnd");
        for (QQuickItem *child : item->childItems())
            self(self, child);
    };
    visit(visit, window->contentItem());
}

// Every shown picture (a loaded Image) drawn with fewer source pixels per point than the
// window has device pixels per point: it is scaled up, and blurred.
inline QStringList blurryImages(const QQuickWindow *window)
{
    enum FillMode {
        Stretch,
        PreserveAspectFit,
        PreserveAspectCrop,
        Tile,
        TileVertically,
        TileHorizontally,
        Pad
    };
    QStringList found;
    const qreal ratio = window->effectiveDevicePixelRatio();
    const auto visit = [&](const auto &self, const QQuickItem *item) -> void {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickImage") && item->property("status").toInt() == 1 && item->width() > 0) {
            // Without a sourceSize of its own, an Image reports the pixels it loaded.
            const QSize pixels = item->property("sourceSize").toSize();
            const int mode = item->property("fillMode").toInt();
            qreal drawnWidth = item->width();
            qreal drawnHeight = item->height();
            if (mode == PreserveAspectFit || mode == PreserveAspectCrop) {
                drawnWidth = item->property("paintedWidth").toReal();
                drawnHeight = item->property("paintedHeight").toReal();
            }
            if (mode == Tile || mode == TileHorizontally || mode == Pad)
                drawnWidth = std::min(drawnWidth, item->implicitWidth());
            if (mode == Tile || mode == TileVertically || mode == Pad)
                drawnHeight = std::min(drawnHeight, item->implicitHeight());
            if (pixels.width() < drawnWidth * ratio - 0.5 || pixels.height() < drawnHeight * ratio - 0.5)
                found << QStringLiteral("%1 (%2): %3x%4 pixels drawn at %5x%6 points, %7 pixels each")
                             .arg(describe(item), item->property("source").toString())
                             .arg(pixels.width())
                             .arg(pixels.height())
                             .arg(drawnWidth)
                             .arg(drawnHeight)
                             .arg(ratio);
        }
        for (const QQuickItem *child : item->childItems())
            self(self, child);
    };
    visit(visit, window->contentItem());
    return found;
}

// The horizontal lines a grouped table draws across its rows, as a picture of the window shows
// them: runs of pixel rows of one colour but white, at most 1.5 points thick, across the middle
// half of the rows (clear of corners and accessories; no text fills a whole pixel row there). Rows
// that follow each other without a gap are one section's card. Each line is named by where it
// lies: "top of A", "between A and B", "bottom of Z", or "inside A at +N" (N points below A's top).
inline QStringList tableLines(const QImage &picture, qreal ratio, QList<const QQuickItem *> rows)
{
    std::sort(rows.begin(), rows.end(),
        [](const QQuickItem *a, const QQuickItem *b) { return sceneRect(a).top() < sceneRect(b).top(); });
    QStringList lines;
    const auto name = [](const QQuickItem *row) { return row->objectName(); };
    const auto where = [&](const QList<const QQuickItem *> &section, qreal y) {
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QRectF r = sceneRect(section.at(i));
            if (y < r.top() - 0.01 || y >= r.bottom() - 0.01)
                continue;
            const bool atTop = y < r.top() + 1 - 0.01;
            const bool atBottom = y >= r.bottom() - 1 - 0.01;
            if (atTop && i == 0)
                return QStringLiteral("top of %1").arg(name(section.at(i)));
            if (atTop)
                return QStringLiteral("between %1 and %2").arg(name(section.at(i - 1)), name(section.at(i)));
            if (atBottom && i == section.size() - 1)
                return QStringLiteral("bottom of %1").arg(name(section.at(i)));
            if (atBottom)
                return QStringLiteral("between %1 and %2").arg(name(section.at(i)), name(section.at(i + 1)));
            return QStringLiteral("inside %1 at +%2").arg(name(section.at(i))).arg(y - r.top());
        }
        return QStringLiteral("beside the rows at %1").arg(y);
    };
    const auto scan = [&](const QList<const QQuickItem *> &section) {
        const QRectF first = sceneRect(section.first());
        const int left = qRound((first.left() + first.width() / 4) * ratio);
        const int right = std::min<int>(qRound((first.right() - first.width() / 4) * ratio), picture.width());
        const int top = std::max(0, qRound(first.top() * ratio));
        const int bottom
            = std::min<int>(qRound(sceneRect(section.last()).bottom() * ratio), picture.height());
        // The colour of each pixel row where the whole span has one, else none.
        std::vector<QRgb> colours;
        for (int y = top; y < bottom; ++y) {
            QRgb colour = picture.pixel(left, y);
            for (int x = left + 1; x < right && colour != 0; ++x) {
                if (picture.pixel(x, y) != colour)
                    colour = 0;
            }
            colours.push_back(colour == qRgb(255, 255, 255) ? 0 : colour);
        }
        for (std::size_t start = 0; start < colours.size();) {
            std::size_t end = start + 1;
            while (end < colours.size() && colours[end] == colours[start])
                ++end;
            if (colours[start] != 0 && qreal(end - start) <= 1.5 * ratio)
                lines << where(section, (top + qreal(start)) / ratio);
            start = end;
        }
    };
    QList<const QQuickItem *> section;
    for (const QQuickItem *row : rows) {
        if (!section.isEmpty() && std::abs(sceneRect(row).top() - sceneRect(section.last()).bottom()) > 0.5) {
            scan(section);
            section.clear();
        }
        section << row;
    }
    if (!section.isEmpty())
        scan(section);
    return lines;
}

// What tableLines() finds on rows ruled as a grouped table's should be: one card a section, a
// line at its top and bottom, and one between each two rows.
inline QStringList oneLineBetweenRows(QList<const QQuickItem *> rows)
{
    std::sort(rows.begin(), rows.end(),
        [](const QQuickItem *a, const QQuickItem *b) { return sceneRect(a).top() < sceneRect(b).top(); });
    QStringList lines;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool first
            = i == 0 || std::abs(sceneRect(rows.at(i)).top() - sceneRect(rows.at(i - 1)).bottom()) > 0.5;
        const bool last = i == rows.size() - 1
            || std::abs(sceneRect(rows.at(i + 1)).top() - sceneRect(rows.at(i)).bottom()) > 0.5;
        if (first)
            lines << QStringLiteral("top of %1").arg(rows.at(i)->objectName());
        lines << (last ? QStringLiteral("bottom of %1").arg(rows.at(i)->objectName())
                       : QStringLiteral("between %1 and %2")
                             .arg(rows.at(i)->objectName(), rows.at(i + 1)->objectName()));
    }
    return lines;
}

// The focus rings the window draws now (the views' one focus look, named "focusFrame").
inline QList<QQuickItem *> focusRings(QQuickWindow *window)
{
    QList<QQuickItem *> rings;
    const auto visit = [&](const auto &self, QQuickItem *item) -> void {
        if (!item->isVisible())
            return;
        if (item->objectName() == QLatin1String("focusFrame"))
            rings << item;
        for (QQuickItem *child : item->childItems())
            self(self, child);
    };
    visit(visit, window->contentItem());
    return rings;
}

} // namespace WindowFit
