#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

// What a view says of an item's accessible node that Qt Quick's Accessible cannot say: the
// control a caption labels (the label-for relation), that a panel is busy, and that it is
// modal. An item that sets any of these is served by ItemAccessible instead of Qt Quick's
// own node; it still sets Qt Quick's Accessible (role, name), which also lists it in its
// parent's node.
class AccessibleTraits : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *labelFor READ labelFor WRITE setLabelFor NOTIFY labelForChanged)
    Q_PROPERTY(bool busy READ isBusy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(bool modal READ isModal WRITE setModal NOTIFY modalChanged)
    QML_ELEMENT
    QML_UNCREATABLE("attached only")
    QML_ATTACHED(AccessibleTraits)

public:
    explicit AccessibleTraits(QObject *attachee);
    static AccessibleTraits *qmlAttachedProperties(QObject *attachee) { return new AccessibleTraits(attachee); }
    // The traits an item has set; nullptr for none.
    static AccessibleTraits *of(const QObject *item);

    QQuickItem *labelFor() const { return m_labelFor; }
    void setLabelFor(QQuickItem *control);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    bool isModal() const { return m_modal; }
    void setModal(bool modal);

signals:
    void labelForChanged();
    void busyChanged();
    void modalChanged();

private:
    QPointer<QQuickItem> m_labelFor;
    bool m_busy = false;
    bool m_modal = false;
};
