#pragma once

#include <QObject>
#include <QtQml/qqml.h>

#include <QQuickItem>

// What the views need to move the keyboard focus and that QML cannot do alone: tell a text
// input from other items, scroll every area an item lies in so that it is seen, hand a key on
// to another item, and tell the screen that Return has been pressed in one of its fields.
class FocusMoves : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Whether `item` is `area` or lies inside it.
    Q_INVOKABLE static bool contains(QQuickItem *area, QQuickItem *item)
    {
        return area && item && (area == item || area->isAncestorOf(item));
    }
    // A view that names its main control with a `mainControl` property (null for none) has that
    // one; any other has `fallback`.
    Q_INVOKABLE static QQuickItem *mainControlOf(QObject *view, QQuickItem *fallback);
    // Whether the item takes typed text (a text field or area), where focus brings up an
    // on-screen keyboard.
    Q_INVOKABLE static bool takesText(QQuickItem *item);
    // Scrolls each flickable area around the item, innermost first, just enough to show it
    // whole (or its top, when it is taller than the area).
    Q_INVOKABLE static void reveal(QQuickItem *item);
    // Puts the item before its sibling in their parent's children, which is the order of the
    // Tab chain and of a screen reader's reading; nothing when they are not siblings.
    Q_INVOKABLE static void stackBefore(QQuickItem *item, QQuickItem *sibling)
    {
        if (item && sibling && item != sibling && item->parentItem() == sibling->parentItem())
            item->stackBefore(sibling);
    }
    // Gives the item the key as if it had been pressed there (a key typed before a field had
    // the keyboard).
    Q_INVOKABLE static void sendKey(QQuickItem *item, int key, int modifiers, const QString &text);

    // A field has done what Return does in it; its screen moves the keyboard on.
    Q_INVOKABLE void returnInField(QQuickItem *field) { emit fieldReturned(field); }

signals:
    void fieldReturned(QQuickItem *field);
};
