#include "ItemAccessible.h"

#include "AccessibleTraits.h"

#include <QQuickWindow>

namespace {

// Qt Quick's Accessible of an item (its attached object), or nullptr.
QObject *quickAccessibleOf(const QObject *item)
{
    // The attached object is a child of the item and its class is private to Qt Quick, so it is
    // found by class name and read through properties.
    for (QObject *child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

// The item's node, when it is in the tree: it has Qt Quick's Accessible, not ignored.
QAccessibleInterface *nodeOf(QQuickItem *item)
{
    const QObject *quick = quickAccessibleOf(item);
    return quick && !quick->property("ignored").toBool() ? QAccessible::queryAccessibleInterface(item)
                                                         : nullptr;
}

// Below `item`, the nearest items that have a node of their own, in the items' order.
void collectNodes(const QQuickItem *item, QList<QQuickItem *> &nodes)
{
    // The descent stops at an item with a node, because what lies below belongs to that node. With
    // a caption that has a node and a plain box around a button, the result is the caption and the
    // button.
    for (QQuickItem *child : item->childItems()) {
        if (nodeOf(child))
            nodes.append(child);
        else
            collectNodes(child, nodes);
    }
}

QAccessibleInterface *createForTraits(const QString &className, QObject *object)
{
    // Asked once per class of the object, most derived first; answer at the first, before
    // Qt Quick answers at QQuickItem.
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // Returning nullptr passes the object on, so an item without such traits still gets Qt Quick's
    // node.
    const AccessibleTraits *traits = AccessibleTraits::of(object);
    return traits && traits->wantsOwnNode() ? new ItemAccessible(item) : nullptr;
}

} // namespace

ItemAccessible::ItemAccessible(QQuickItem *item)
    : QAccessibleObject(item)
{ }

void ItemAccessible::install()
{
    // The static initializer runs once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&createForTraits);
        return true;
    }();
    Q_UNUSED(installed)
}

QObject *ItemAccessible::quickAccessible() const
{
    return quickAccessibleOf(object());
}

void ItemAccessible::renew(QQuickItem *item)
{
    if (!item)
        return;
    const AccessibleTraits *traits = AccessibleTraits::of(item);
    const bool wanted = traits && traits->wantsOwnNode();
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
    // Acts only when the existing kind and the wanted kind differ. Deleting the node also takes it
    // out of Qt's cache, so the next query runs the factories again and gets the right kind.
    if (node && (dynamic_cast<ItemAccessible *>(node) != nullptr) != wanted)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(node));
}

bool ItemAccessible::isSecret() const
{
    const AccessibleTraits *traits = AccessibleTraits::of(item());
    return traits && traits->isSecret();
}

bool ItemAccessible::isPressable() const
{
    // The signature must match exactly: a clicked signal with a parameter, such as MouseArea's,
    // does not count, since doAction invokes it without arguments.
    return item()->metaObject()->indexOfSignal("clicked()") >= 0 && item()->isEnabled();
}

QWindow *ItemAccessible::window() const
{
    return item()->window();
}

QAccessibleInterface *ItemAccessible::parent() const
{
    const QQuickWindow *window = item()->window();
    for (QQuickItem *above = item()->parentItem(); above; above = above->parentItem()) {
        // The window's content item ends the climb, and the window's own node becomes the parent
        // of the topmost items.
        if (window && above == window->contentItem())
            return QAccessible::queryAccessibleInterface(item()->window());
        if (QAccessibleInterface *node = nodeOf(above))
            return node;
    }
    return nullptr;
}

QList<QQuickItem *> ItemAccessible::childItems() const
{
    QList<QQuickItem *> nodes;
    collectNodes(item(), nodes);
    return nodes;
}

QAccessibleInterface *ItemAccessible::child(int index) const
{
    const QList<QQuickItem *> nodes = childItems();
    return index >= 0 && index < nodes.size() ? QAccessible::queryAccessibleInterface(nodes.at(index))
                                              : nullptr;
}

int ItemAccessible::childCount() const
{
    return int(childItems().size());
}

int ItemAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // An interface whose object is not a Quick item casts to null, which is not in the list, so it
    // gives -1 like a stranger does.
    return child ? int(childItems().indexOf(qobject_cast<QQuickItem *>(child->object()))) : -1;
}

QAccessibleInterface *ItemAccessible::childAt(int x, int y) const
{
    const QList<QQuickItem *> nodes = childItems();
    // Goes backwards because, at equal z, later siblings are painted over earlier ones; where two
    // overlap, the upper one is found.
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(*it);
        if (!node || node->state().invisible || !node->rect().contains(x, y))
            continue;
        // The deepest node under the point wins; a child with nothing more specific there answers
        // for itself.
        QAccessibleInterface *inner = node->childAt(x, y);
        return inner ? inner : node;
    }
    return nullptr;
}

QString ItemAccessible::text(QAccessible::Text type) const
{
    const QObject *quick = quickAccessible();
    switch (type) {
    case QAccessible::Name: {
        QString name = quick ? quick->property("name").toString() : item()->property("text").toString();
        if (!name.isEmpty() || !isSecret())
            return name;
        // Qt Quick withholds a password field's name: the field's caption, else its placeholder.
        const QString label = item()->property("accessibleLabel").toString();
        return label.isEmpty() ? item()->property("placeholderText").toString() : label;
    }
    case QAccessible::Description:
        return quick ? quick->property("description").toString() : QString();
    case QAccessible::Value:
        return isSecret() ? item()->property("displayText").toString() : QString();
    default:
        return QString();
    }
}

QRect ItemAccessible::rect() const
{
    const QQuickWindow *window = item()->window();
    if (!window || !item()->isVisible())
        return QRect();
    // Mapping through the scene takes in the item's position and scaling. An unscaled 100 by 44
    // item at scene (10, 20) in a window at (200, 100) gives (210, 120) with the same size.
    const QRectF scene = item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
    return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QAccessible::Role ItemAccessible::role() const
{
    const AccessibleTraits *traits = AccessibleTraits::of(item());
    // The traits' role comes first, then the one set through Accessible, and Client when neither
    // names one.
    if (traits && traits->role() != QAccessible::NoRole)
        return QAccessible::Role(traits->role());
    const QObject *quick = quickAccessible();
    const auto role = quick ? QAccessible::Role(quick->property("role").toInt()) : QAccessible::NoRole;
    return role == QAccessible::NoRole ? QAccessible::Client : role;
}

QAccessible::State ItemAccessible::state() const
{
    QAccessible::State state;
    const QQuickWindow *window = item()->window();
    // Invisible is tested before offscreen because rect() is empty for a hidden item, which would
    // otherwise count as outside the window.
    if (!window || !window->isVisible() || !item()->isVisible() || qFuzzyIsNull(item()->opacity()))
        state.invisible = true;
    else if (!QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).intersects(rect()))
        state.offscreen = true;
    // A secret field is reported as focusable even when the Tab key does not stop at it.
    state.focusable = item()->activeFocusOnTab() || isSecret();
    state.focused = item()->hasActiveFocus();
    state.disabled = !item()->isEnabled();
    if (const QObject *quick = quickAccessible()) {
        state.selectable = quick->property("selectable").toBool();
        state.selected = quick->property("selected").toBool();
        state.checkable = quick->property("checkable").toBool();
        state.checked = quick->property("checked").toBool();
        state.readOnly = quick->property("readOnly").toBool();
    }
    if (isSecret()) {
        state.editable = true;
        state.passwordEdit = true;
    }
    if (const AccessibleTraits *traits = AccessibleTraits::of(item())) {
        state.busy = traits->isBusy();
        state.modal = traits->isModal();
    }
    return state;
}

QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> ItemAccessible::relations(
    QAccessible::Relation match) const
{
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> found;
    const AccessibleTraits *traits = AccessibleTraits::of(item());
    // The match argument is a set of flags; Label is the one relation given here, so a query
    // without it gets an empty list.
    if (!traits || !traits->labelFor() || !(match & QAccessible::Label))
        return found;
    // The labelled item's node, or the first node inside it (a box around a text view).
    QAccessibleInterface *control = nodeOf(traits->labelFor());
    if (!control) {
        QList<QQuickItem *> inside;
        collectNodes(traits->labelFor(), inside);
        control = inside.isEmpty() ? nullptr : QAccessible::queryAccessibleInterface(inside.first());
    }
    if (control)
        found.append({ control, QAccessible::Label });
    return found;
}

void *ItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface && isPressable())
        return static_cast<QAccessibleActionInterface *>(this);
    if (type == QAccessible::ValueInterface && role() == QAccessible::SpinBox)
        return static_cast<QAccessibleValueInterface *>(this);
    if (type == QAccessible::TextInterface && hasText())
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

QStringList ItemAccessible::actionNames() const
{
    return isPressable() ? QStringList { pressAction() } : QStringList();
}

// Pressability is checked again because the control may have been disabled since its action names
// were read. Invoking the signal by name runs the handlers connected to it.
void ItemAccessible::doAction(const QString &actionName)
{
    // A press is the control's click, as a tap gives it.
    if (actionName == pressAction() && isPressable())
        QMetaObject::invokeMethod(item(), "clicked");
}

QVariant ItemAccessible::currentValue() const
{
    // An item without a value property gives an invalid QVariant.
    return item()->property("value");
}

bool ItemAccessible::hasText() const
{
    return isSecret() || role() == QAccessible::SpinBox;
}

QString ItemAccessible::shownText() const
{
    return isSecret() ? item()->property("displayText").toString() : currentValue().toString();
}

QString ItemAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = shownText();
    const int start = qBound(0, startOffset, int(shown.size()));
    const int end = endOffset < 0 ? int(shown.size()) : qBound(start, endOffset, int(shown.size()));
    return shown.mid(start, end - start);
}

int ItemAccessible::characterCount() const
{
    return int(shownText().size());
}

int ItemAccessible::cursorPosition() const
{
    // A secret field's caret is where the field has it; a spin box has none.
    return isSecret() ? qBound(0, item()->property("cursorPosition").toInt(), characterCount()) : 0;
}

void ItemAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString ItemAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One run of plain text over the whole text.
    Q_UNUSED(offset)
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
