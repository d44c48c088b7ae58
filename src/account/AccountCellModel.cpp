/*
 * Serves a list of account cells to Qt views, one row per cell and one role per field. A screen
 * replaces the whole list through setCells, and the views then read it back through rowCount, data
 * and the role names.
 */
#include "account/AccountCellModel.h"

#include "app/toolkit/ImageResources.h"

AccountCellModel::AccountCellModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void AccountCellModel::setCells(const QList<AccountCell> &cells)
{
    // The old size is taken before the assignment so that countChanged goes out only when the
    // number differs: replacing 3 cells with 3 others resets the model but leaves count silent.
    const int before = count();
    beginResetModel();
    m_cells = cells;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int AccountCellModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : count();
}

QVariant AccountCellModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const AccountCell &cell = m_cells.at(index.row());
    switch (role) {
    case TextRole:
        return cell.text;
    case DetailTextRole:
        return cell.detailText;
    case ImageSourceRole:
        return cell.imageName.isEmpty() ? QUrl() : ImageResources::imageUrl(cell.imageName);
    case DisclosureRole:
        return cell.hasDisclosureIndicator;
    default:
        return {};
    }
}

QHash<int, QByteArray> AccountCellModel::roleNames() const
{
    return {
        { TextRole, "text" },
        { DetailTextRole, "detailText" },
        { ImageSourceRole, "imageSource" },
        { DisclosureRole, "disclosure" },
    };
}
