#pragma once

#include <QAccessible>
#include <QList>
#include <QMetaEnum>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>

// Reads a real Qt Quick window the way a screen reader does: through QAccessible, in process.
// activate() turns accessibility on as an assistive tool would (offscreen there is none to
// ask for it), which also makes Qt send its accessibility events, kept by events().
// audit() lists what a reader would miss on the window as it is now.
namespace AccessibilityTree {

struct Event
{
    QAccessible::Event type;
    QPointer<QObject> object;
    QVariant value;
};

inline QList<Event> &events()
{
    static QList<Event> kept;
    return kept;
}

// Keeps each event, then hands it to the platform's bridge as Qt would (on a desktop with an
// accessibility bus, readers over the bus hear the same events).
inline void activate()
{
    QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        QVariant value;
        if (event->type() == QAccessible::ValueChanged)
            value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
        events().append({ event->type(), event->object(), value });
        if (QAccessible::isActive())
            QGuiApplicationPrivate::platformIntegration()->accessibility()->notifyAccessibilityUpdate(event);
    });
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}

inline QString roleName(QAccessible::Role role)
{
    const char *key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(int(role), 16);
}

inline QString oneLine(const QString &text)
{
    return text.simplified();
}

// The node's children as a screen reader walks them.
inline QList<QAccessibleInterface *> children(QAccessibleInterface *node)
{
    QList<QAccessibleInterface *> found;
    for (int i = 0; node && i < node->childCount(); ++i) {
        if (QAccessibleInterface *child = node->child(i))
            found << child;
    }
    return found;
}

inline bool shown(QAccessibleInterface *node)
{
    return node && !node->state().invisible;
}

// Every shown node below (and with) `node`, depth first in reading order.
inline QList<QAccessibleInterface *> shownNodes(QAccessibleInterface *node)
{
    QList<QAccessibleInterface *> found;
    if (!shown(node))
        return found;
    found << node;
    for (QAccessibleInterface *child : children(node))
        found << shownNodes(child);
    return found;
}

inline QAccessibleInterface *nodeOf(QObject *object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

inline bool isWithin(QAccessibleInterface *node, QAccessibleInterface *ancestor)
{
    for (QAccessibleInterface *at = node; at; at = at->parent()) {
        if (at->object() == ancestor->object())
            return true;
    }
    return false;
}

// "Role 'name' (description) = value", one node a line, indented by depth.
inline QStringList dump(QAccessibleInterface *node, int depth = 0)
{
    QStringList lines;
    if (!shown(node))
        return lines;
    QString line = QString(qsizetype(depth) * 2, u' ') + roleName(node->role()) + QStringLiteral(" '")
        + oneLine(node->text(QAccessible::Name)) + u'\'';
    const QString description = oneLine(node->text(QAccessible::Description));
    if (!description.isEmpty())
        line += QStringLiteral(" (") + description + u')';
    if (QAccessibleValueInterface *value = node->valueInterface())
        line += QStringLiteral(" = ") + value->currentValue().toString();
    else if (!node->text(QAccessible::Value).isEmpty())
        line += QStringLiteral(" = ") + oneLine(node->text(QAccessible::Value));
    QStringList states;
    const QAccessible::State state = node->state();
    if (state.focused)
        states << QStringLiteral("focused");
    if (state.checkable)
        states << (state.checked ? QStringLiteral("checked") : QStringLiteral("unchecked"));
    if (state.selected)
        states << QStringLiteral("selected");
    if (state.busy)
        states << QStringLiteral("busy");
    if (state.modal)
        states << QStringLiteral("modal");
    if (!states.isEmpty())
        line += QStringLiteral(" [") + states.join(u',') + u']';
    for (const auto &relation : node->relations(QAccessible::Label))
        line += QStringLiteral(" label-for '") + oneLine(relation.first->text(QAccessible::Name)) + u'\'';
    lines << line;
    for (QAccessibleInterface *child : children(node))
        lines << dump(child, depth + 1);
    return lines;
}

namespace detail {

inline bool isTextItem(const QObject *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit")
        || item->inherits("QQuickTextInput");
}

inline bool effectivelyShown(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || qFuzzyIsNull(at->opacity()))
            return false;
    }
    return true;
}

inline QString shownText(const QQuickItem *item)
{
    const QVariant display = item->property("displayText");
    return oneLine(display.isValid() ? display.toString() : item->property("text").toString());
}

// The nearest node at or above the item among the nodes a reader reaches from the window.
inline QAccessibleInterface *nearestNode(QQuickItem *item, const QSet<QObject *> &reached)
{
    for (QQuickItem *at = item; at && at != at->window()->contentItem(); at = at->parentItem()) {
        if (reached.contains(at))
            return QAccessible::queryAccessibleInterface(at);
    }
    return nullptr;
}

inline QString spoken(QAccessibleInterface *node)
{
    QString said = node->text(QAccessible::Name) + u' ' + node->text(QAccessible::Description) + u' '
        + node->text(QAccessible::Value);
    if (QAccessibleValueInterface *value = node->valueInterface())
        said += u' ' + value->currentValue().toString();
    return oneLine(said);
}

inline bool readsText(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::StaticText:
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ListItem:
    case QAccessible::AlertMessage:
    case QAccessible::Dialog:
    case QAccessible::Link:
    case QAccessible::ComboBox:
        return true;
    default:
        return false;
    }
}

// A glyph drawn as text (an arrow, a check mark, a cross) that says nothing in words; the
// control it decorates has its own name or state.
inline bool isGlyph(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A node over the item on screen (a button laid over a tile or a box) that says its text.
inline bool saidByNodeOver(const QQuickItem *item, const QString &text, const QSet<QObject *> &reached)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPoint global = item->window()->mapToGlobal(centre.toPoint());
    for (QObject *object : reached) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(object);
        if (node && node->rect().contains(global) && spoken(node).contains(text))
            return true;
    }
    return false;
}

inline void auditTexts(QQuickItem *item, const QSet<QObject *> &reached, QStringList &faults)
{
    if (!effectivelyShown(item))
        return;
    if (isTextItem(item) && !isGlyph(shownText(item))) {
        const QString text = shownText(item);
        QAccessibleInterface *node = nearestNode(item, reached);
        if (!node) {
            faults << QStringLiteral("text \"%1\" (%2) is in no node").arg(text, item->objectName());
        } else if (node->role() != QAccessible::SpinBox && node->role() != QAccessible::EditableText
            && !spoken(node).contains(text) && !saidByNodeOver(item, text, reached)) {
            // A wheel's value says the row it stands on, a field's value what it holds.
            faults << QStringLiteral("text \"%1\" (%2) is not read: its node says \"%3\"")
                          .arg(text, item->objectName(), spoken(node));
        }
    }
    for (QQuickItem *child : item->childItems())
        auditTexts(child, reached, faults);
}

inline void auditNode(QAccessibleInterface *node, QStringList &faults)
{
    const QObject *object = node->object();
    const QString where = roleName(node->role()) + QStringLiteral(" '")
        + oneLine(node->text(QAccessible::Name)) + QStringLiteral("' (")
        + (object ? object->objectName() : QString()) + u')';
    const bool generic = node->role() == QAccessible::NoRole || node->role() == QAccessible::Client;
    const bool showsText = object && !oneLine(object->property("text").toString()).isEmpty();
    const QQuickItem *item = qobject_cast<const QQuickItem *>(object);
    const bool takesInput = (item && item->activeFocusOnTab())
        || (node->actionInterface() && !node->actionInterface()->actionNames().isEmpty());
    if (generic && (showsText || takesInput))
        faults << QStringLiteral("generic role: ") + where;
    if ((readsText(node->role()) || takesInput) && oneLine(node->text(QAccessible::Name)).isEmpty())
        faults << QStringLiteral("no name: ") + where;

    QRect previous;
    int index = 0;
    for (QAccessibleInterface *child : children(node)) {
        if (child->parent() == nullptr || child->parent()->object() != node->object()
            || node->indexOfChild(child) != index)
            faults << QStringLiteral("child %1 of %2 does not lead back to it").arg(index).arg(where);
        ++index;
        if (!shown(child))
            continue;
        auditNode(child, faults);
        // Overlays are read by their stacking, not their place; a scroll indicator runs beside
        // what it scrolls.
        if (child->role() == QAccessible::AlertMessage || child->role() == QAccessible::Dialog
            || child->role() == QAccessible::Notification || child->role() == QAccessible::Indicator)
            continue;
        const QRect at = child->rect();
        if (previous.isValid() && at.isValid() && at.bottom() < previous.top())
            faults << QStringLiteral("reading order: %1 '%2' stands above the node read before it in %3")
                          .arg(roleName(child->role()), oneLine(child->text(QAccessible::Name)), where);
        if (at.isValid())
            previous = at;
    }
}

} // namespace detail

// What a screen reader would miss on the window: shown texts no node reads, nodes without a
// name or with the generic role, children that do not lead back to their parent, and nodes
// read before one that stands above them.
inline QStringList audit(QQuickWindow *window)
{
    QStringList faults;
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    detail::auditNode(root, faults);
    QSet<QObject *> reached;
    for (QAccessibleInterface *node : shownNodes(root))
        reached.insert(node->object());
    detail::auditTexts(window->contentItem(), reached, faults);
    return faults;
}

// The texts a screen reader reads from `node` and every node below it.
inline QString spokenWithin(QAccessibleInterface *node)
{
    QString said;
    for (QAccessibleInterface *inner : shownNodes(node))
        said += detail::spoken(inner) + u' ';
    return said;
}

} // namespace AccessibilityTree
