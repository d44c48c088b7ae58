#pragma once

#include <QAccessibleObject>
#include <QList>
#include <QQuickItem>

// The accessible node of an item whose AccessibleTraits want one of its own: what Qt Quick's
// node says (the name and description of its Accessible, its role unless the traits give one,
// its states, its place in the tree, its geometry and focus) and what the traits add: the
// label-for relation, the busy and modal states, and a secret field's masked text. Qt Quick
// 6.4 reads a password field's typed text out as its value and drops its name; this node names
// it and gives only the dots, as its value and as its text (the bridge sends the field's caret
// moves, which need a text interface). A control keeps its press; a spin box gives its item's
// `value`, also as its text: over AT-SPI a value is a number, so a reader speaks the text. Qt Quick keeps its
// node class to itself, so this one walks the item tree the same way: an item is in the tree when it has a Qt
// Quick Accessible that is not ignored, and the items between nodes are passed through.
class ItemAccessible : public QAccessibleObject,
                       public QAccessibleActionInterface,
                       public QAccessibleValueInterface,
                       public QAccessibleTextInterface
{
public:
    explicit ItemAccessible(QQuickItem *item);

    // Serves the items whose traits want it from now on; call once, before any window is shown.
    static void install();
    // Drops the item's node, so that the next reader's question makes the right one.
    static void renew(QQuickItem *item);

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
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &) override { }
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return {}; }

    // The text of a secret field (its dots) or a spin box (its value), read-only, no selection.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int) override { }
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint &) const override { return 0; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }
    // Qt Quick's Accessible of the item (its attached object), or nullptr.
    QObject *quickAccessible() const;
    QList<QQuickItem *> childItems() const;
    bool isSecret() const;
    bool isPressable() const;
    // Whether the node has a text interface, and the text it gives.
    bool hasText() const;
    QString shownText() const;
};
