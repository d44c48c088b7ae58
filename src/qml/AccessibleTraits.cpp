#include "AccessibleTraits.h"

#include <QAccessible>

AccessibleTraits::AccessibleTraits(QObject *attachee)
    : QObject(attachee)
{ }

AccessibleTraits *AccessibleTraits::of(const QObject *item)
{
    return item ? qobject_cast<AccessibleTraits *>(qmlAttachedPropertiesObject<AccessibleTraits>(item, false))
                : nullptr;
}

void AccessibleTraits::setLabelFor(QQuickItem *control)
{
    if (m_labelFor == control)
        return;
    m_labelFor = control;
    emit labelForChanged();
}

void AccessibleTraits::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.busy = true;
        QAccessibleStateChangeEvent event(parent(), changed);
        QAccessible::updateAccessibility(&event);
    }
}

void AccessibleTraits::setModal(bool modal)
{
    if (m_modal == modal)
        return;
    m_modal = modal;
    emit modalChanged();
}
