#pragma once

#include "BarButtonItem.h"

#include <QObject>
#include <QPointer>
#include <QString>

// What a screen puts into its navigation bar: the title, the right button, and the back
// button that the screens pushed from it show.
// A bar item without a parent is adopted by the navigation item; a parented one stays with
// its owner and simply disappears from the bar when destroyed.
class NavigationItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(BarButtonItem *rightBarButtonItem READ rightBarButtonItem WRITE setRightBarButtonItem NOTIFY
            rightBarButtonItemChanged)
    Q_PROPERTY(BarButtonItem *backBarButtonItem READ backBarButtonItem WRITE setBackBarButtonItem NOTIFY
            backBarButtonItemChanged)

public:
    explicit NavigationItem(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    BarButtonItem *rightBarButtonItem() const { return m_rightItem; }
    void setRightBarButtonItem(BarButtonItem *item);

    BarButtonItem *backBarButtonItem() const { return m_backItem; }
    void setBackBarButtonItem(BarButtonItem *item);

signals:
    void titleChanged();
    void rightBarButtonItemChanged();
    void backBarButtonItemChanged();

private:
    void adopt(BarButtonItem *item, void (NavigationItem::*changed)());

    QString m_title;
    QPointer<BarButtonItem> m_rightItem;
    QPointer<BarButtonItem> m_backItem;
};
