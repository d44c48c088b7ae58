#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

// What a view says of an item's accessible node that Qt Quick 6.4's Accessible cannot say:
// the control a caption labels (the label-for relation), that a panel is busy or modal, the
// role of a control whose own role is wrong for it (a control's C++ role wins over
// Accessible.role), and that a field's text is secret. An item that says any of these is
// served by ItemAccessible instead of Qt Quick's own node; it still sets Qt Quick's
// Accessible (name, description), which also lists it in its parent's node.
class AccessibleTraits : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *labelFor READ labelFor WRITE setLabelFor NOTIFY labelForChanged)
    Q_PROPERTY(bool busy READ isBusy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(bool modal READ isModal WRITE setModal NOTIFY modalChanged)
    // A QAccessible::Role (Accessible.PageTab, ...); Accessible.NoRole keeps the control's own.
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY roleChanged)
    Q_PROPERTY(bool secret READ isSecret WRITE setSecret NOTIFY secretChanged)
    QML_ELEMENT
    QML_UNCREATABLE("attached only")
    QML_ATTACHED(AccessibleTraits)

public:
    explicit AccessibleTraits(QObject *attachee);
    static AccessibleTraits *qmlAttachedProperties(QObject *attachee)
    {
        return new AccessibleTraits(attachee);
    }
    // The traits an item has set; nullptr for none.
    static AccessibleTraits *of(const QObject *item);

    QQuickItem *labelFor() const { return m_labelFor; }
    void setLabelFor(QQuickItem *control);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    bool isModal() const { return m_modal; }
    void setModal(bool modal);
    int role() const { return m_role; }
    void setRole(int role);
    bool isSecret() const { return m_secret; }
    void setSecret(bool secret);

    // Whether the item needs ItemAccessible's node rather than Qt Quick's.
    bool wantsOwnNode() const;

signals:
    void labelForChanged();
    void busyChanged();
    void modalChanged();
    void roleChanged();
    void secretChanged();

private:
    // Hands the item to the other node when wantsOwnNode() has changed.
    void changed(bool wantedBefore);

    QPointer<QQuickItem> m_labelFor;
    bool m_busy = false;
    bool m_modal = false;
    int m_role = 0;
    bool m_secret = false;
};
