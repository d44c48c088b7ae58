#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>

// An ordered list of objects for a QML Repeater: one role, "overlay", holding the object.
// An object that is destroyed leaves the list by itself. The list owns nothing.
class ObjectListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { OverlayRole = Qt::UserRole + 1 };

    explicit ObjectListModel(QObject *parent = nullptr);

    void append(QObject *object);
    bool remove(QObject *object);
    bool contains(QObject *object) const { return m_objects.contains(object); }
    QList<QObject *> objects() const { return m_objects; }
    int count() const { return int(m_objects.size()); }
    Q_INVOKABLE QObject *at(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<QObject *> m_objects;
};
