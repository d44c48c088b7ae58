/*
 * Holds extra accessibility facts about an item and has its accessible node replaced when they
 * start or stop needing a special one. Each setter ignores an unchanged value, takes
 * wantsOwnNode() before storing the new one, and passes that earlier answer to changed().
 */
#include "AccessibleTraits.h"

#include "ItemAccessible.h"

#include <QAccessible>

AccessibleTraits::AccessibleTraits(QObject *attachee)
    : QObject(attachee)
{ }

// The false argument keeps the lookup from creating traits on an item that has none.
AccessibleTraits *AccessibleTraits::of(const QObject *item)
{
    return item ? qobject_cast<AccessibleTraits *>(qmlAttachedPropertiesObject<AccessibleTraits>(item, false))
                : nullptr;
}

bool AccessibleTraits::wantsOwnNode() const
{
    // m_labelFor is a QPointer, so a destroyed control counts as no label.
    return m_labelFor || m_busy || m_modal || m_role != QAccessible::NoRole || m_secret;
}

void AccessibleTraits::changed(bool wantedBefore)
{
    if (wantedBefore != wantsOwnNode())
        ItemAccessible::renew(qobject_cast<QQuickItem *>(parent()));
}

void AccessibleTraits::setLabelFor(QQuickItem *control)
{
    if (m_labelFor == control)
        return;
    const bool wanted = wantsOwnNode();
    m_labelFor = control;
    emit labelForChanged();
    changed(wanted);
}

void AccessibleTraits::setRole(int role)
{
    if (m_role == role)
        return;
    const bool wanted = wantsOwnNode();
    m_role = role;
    emit roleChanged();
    changed(wanted);
}

void AccessibleTraits::setSecret(bool secret)
{
    if (m_secret == secret)
        return;
    const bool wanted = wantsOwnNode();
    m_secret = secret;
    emit secretChanged();
    changed(wanted);
}

void AccessibleTraits::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    const bool wanted = wantsOwnNode();
    m_busy = busy;
    emit busyChanged();
    changed(wanted);
    // Sent after changed(), so a replaced node is not the one that gets the event. The state
    // passed marks which bit changed, not its new value, so busy is true here even when work ends.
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
    const bool wanted = wantsOwnNode();
    m_modal = modal;
    emit modalChanged();
    changed(wanted);
}
