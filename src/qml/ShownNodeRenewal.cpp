#include "ShownNodeRenewal.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

QAccessible::UpdateHandler &previousHandler()
{
    static QAccessible::UpdateHandler handler = nullptr;
    return handler;
}

// Where Qt would have sent the event without this handler.
void passOn(QAccessibleEvent *event)
{
    if (QAccessible::UpdateHandler previous = previousHandler()) {
        previous(event);
        return;
    }
    if (!QAccessible::isActive())
        return;
    if (QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility *bridge = integration->accessibility())
            bridge->notifyAccessibilityUpdate(event);
    }
}

void renew(QQuickItem *item)
{
    // The focused item keeps its node: readers may still be about to ask the one its focus
    // event named. Every showing counts, not only the first: a reader may first meet the node
    // while it is hidden again (a tab switched away from).
    if (item->window() && item->window()->activeFocusItem() == item)
        return;
    QAccessibleInterface *old = QAccessible::queryAccessibleInterface(item);
    if (!old || !old->isValid())
        return;
    QAccessibleEvent gone(old, QAccessible::ObjectDestroyed);
    passOn(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    QAccessibleEvent made(item, QAccessible::ObjectCreated);
    passOn(&made);
}

void handle(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::ObjectShow && QAccessible::isActive()) {
        if (auto *item = qobject_cast<QQuickItem *>(event->object()))
            renew(item);
    }
    passOn(event);
}

} // namespace

namespace ShownNodeRenewal {

void install()
{
    static const bool installed = [] {
        previousHandler() = QAccessible::installUpdateHandler(&handle);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace ShownNodeRenewal
