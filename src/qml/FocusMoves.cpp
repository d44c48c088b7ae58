#include "FocusMoves.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

#include <algorithm>

QQuickItem *FocusMoves::mainControlOf(QObject *view, QQuickItem *fallback)
{
    if (!view || view->metaObject()->indexOfProperty("mainControl") < 0)
        return fallback;
    return view->property("mainControl").value<QQuickItem *>();
}

bool FocusMoves::takesText(QQuickItem *item)
{
    return item && item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod);
}

namespace {

// Where an area scrolled to `position` along one axis should scroll so that the span from
// `begin` of `extent` shows whole (its start, when it is longer than the area), within its
// origin and content length.
qreal scrollToShow(
    qreal begin, qreal extent, qreal position, qreal origin, qreal contentLength, qreal shownLength)
{
    qreal wanted = position;
    if (begin < position || extent > shownLength)
        wanted = begin;
    else if (begin + extent > position + shownLength)
        wanted = begin + extent - shownLength;
    const qreal last = origin + std::max<qreal>(0, contentLength - shownLength);
    return std::clamp(wanted, origin, last);
}

} // namespace

void FocusMoves::reveal(QQuickItem *item)
{
    if (!item)
        return;
    for (QQuickItem *area = item->parentItem(); area; area = area->parentItem()) {
        if (!area->inherits("QQuickFlickable"))
            continue;
        auto *content = area->property("contentItem").value<QQuickItem *>();
        if (!content || !content->isAncestorOf(item))
            continue;
        const QRectF shown = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const qreal top = area->property("contentY").toReal();
        const qreal wantedTop = scrollToShow(shown.top(), shown.height(), top,
            area->property("originY").toReal(), area->property("contentHeight").toReal(), area->height());
        if (wantedTop != top)
            area->setProperty("contentY", wantedTop);
        const qreal left = area->property("contentX").toReal();
        const qreal wantedLeft = scrollToShow(shown.left(), shown.width(), left,
            area->property("originX").toReal(), area->property("contentWidth").toReal(), area->width());
        if (wantedLeft != left)
            area->setProperty("contentX", wantedLeft);
    }
}

void FocusMoves::sendKey(QQuickItem *item, int key, int modifiers, const QString &text)
{
    if (!item)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCoreApplication::sendEvent(item, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
    QCoreApplication::sendEvent(item, &release);
}
