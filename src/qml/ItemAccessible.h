#pragma once

#include <QAccessibleObject>
#include <QList>
#include <QQuickItem>

// The accessible node of an item that sets AccessibleTraits, and of a password field: what Qt
// Quick's own node says (the role, name and description of its Accessible, its place in the
// tree, its geometry and focus) and what the traits add: the label-for relation, the busy and
// modal states. Qt Quick 6.4 reads a password field's typed text out as its value, and drops
// its name; this node gives the field its name and only the masked text, with no text
// interface. Qt Quick keeps its node class to itself, so this one walks the item tree the
// same way: an item is in the tree when it has a node, and the items between nodes are
// passed through.
class ItemAccessible : public QAccessibleObject
{
public:
    explicit ItemAccessible(QQuickItem *item);

    // Serves the items that set traits from now on; call once, before any window is shown.
    static void install();

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override;

private:
    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }
    // Qt Quick's Accessible of the item (its attached object), or nullptr.
    QObject *quickAccessible() const;
    QList<QQuickItem *> childItems() const;
    bool isSecret() const;
};
