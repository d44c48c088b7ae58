/*
 * Holds a screen's title and its two bar buttons, and reports a button's new look or destruction
 * as a change of the item itself. NavigationController can therefore keep back titles current by
 * listening here, without watching the buttons.
 */
#include "NavigationItem.h"

NavigationItem::NavigationItem(QObject *parent)
    : QObject(parent)
{ }

void NavigationItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item)
{
    if (item == m_rightItem)
        return;
    m_rightItem = item;
    adopt(item, &NavigationItem::rightBarButtonItemChanged);
    emit rightBarButtonItemChanged();
}

void NavigationItem::setBackBarButtonItem(BarButtonItem *item)
{
    if (item == m_backItem)
        return;
    m_backItem = item;
    adopt(item, &NavigationItem::backBarButtonItemChanged);
    emit backBarButtonItemChanged();
}

void NavigationItem::adopt(BarButtonItem *item, void (NavigationItem::*changed)())
{
    if (!item)
        return;
    if (!item->parent())
        item->setParent(this);
    // The QPointer is already null when this runs; tell the bar that the item is gone.
    connect(item, &QObject::destroyed, this, changed, Qt::UniqueConnection);
    // Setting A, then B, then A again would connect A twice without UniqueConnection, and one
    // change would then be signalled twice.
    connect(item, &BarButtonItem::appearanceChanged, this, changed, Qt::UniqueConnection);
}
