/*
 * Keeps a flat list of distinct objects for views and announces each insertion and removal around
 * the actual change, as the model protocol requires. countChanged() follows once the list is
 * consistent again.
 */
#include "ObjectListModel.h"

ObjectListModel::ObjectListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void ObjectListModel::append(QObject *object)
{
    // Duplicates are refused, so remove() needs to take out just one row.
    if (!object || m_objects.contains(object))
        return;
    const int row = count();
    beginInsertRows({}, row, row);
    m_objects.append(object);
    endInsertRows();
    // By now the object is only a QObject; remove() just compares its address and disconnects it.
    connect(object, &QObject::destroyed, this, [this](QObject *gone) { remove(gone); });
    emit countChanged();
}

bool ObjectListModel::remove(QObject *object)
{
    const int row = int(m_objects.indexOf(object));
    if (row < 0)
        return false;
    disconnect(object, nullptr, this, nullptr);
    beginRemoveRows({}, row, row);
    m_objects.removeAt(row);
    endRemoveRows();
    emit countChanged();
    return true;
}

QObject *ObjectListModel::at(int row) const
{
    return row >= 0 && row < count() ? m_objects.at(row) : nullptr;
}

int ObjectListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant ObjectListModel::data(const QModelIndex &index, int role) const
{
    if (role != OverlayRole || !index.isValid() || index.row() >= count())
        return {};
    return QVariant::fromValue(m_objects.at(index.row()));
}

QHash<int, QByteArray> ObjectListModel::roleNames() const
{
    return { { OverlayRole, "overlay" } };
}
