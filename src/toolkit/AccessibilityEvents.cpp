/*
 * Builds the matching QAccessible event on the stack and hands it to Qt, checking the source first
 * because the event is constructed on that object.
 */
#include "AccessibilityEvents.h"

#include <QAccessible>

void AccessibilityEvents::announce(QObject *source) const
{
    if (!source || !QAccessible::isActive())
        return;
    QAccessibleEvent event(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void AccessibilityEvents::valueChanged(QObject *source, const QVariant &value) const
{
    if (!source || !QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(source, value);
    QAccessible::updateAccessibility(&event);
}
