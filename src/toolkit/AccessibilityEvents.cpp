#include "AccessibilityEvents.h"

#include <QAccessible>

void AccessibilityEvents::announce(QObject *source) const
{
    if (!source || !QAccessible::isActive())
        return;
    QAccessibleEvent alert(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // Qt's AT-SPI bridge drops the alert event; readers present a notification or alert node
    // when it turns to showing, so say that it has.
    QAccessibleEvent shown(source, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void AccessibilityEvents::valueChanged(QObject *source, const QVariant &value) const
{
    if (!source || !QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(source, value);
    QAccessible::updateAccessibility(&event);
}
