/*
 * Keeps a copy of the screen's cells and serves them to QML as a flat list that is replaced as a
 * whole. Views bind to the names from roleNames(), and data() answers those roles from the stored
 * cell, deriving the image URL and the accessory string anew on each read.
 */
#include "browse/BusiListRowModel.h"

#include "app/toolkit/ImageResources.h"

BusiListRowModel::BusiListRowModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void BusiListRowModel::setCells(const QList<BusiListCell> &cells)
{
    // Taken before the swap so that countChanged is emitted just for a different length: replacing
    // 5 cells with 5 others resets the model but leaves count alone.
    const int before = count();
    beginResetModel();
    m_cells = cells;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int BusiListRowModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : count();
}

QVariant BusiListRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const BusiListCell &cell = m_cells.at(index.row());
    switch (role) {
    case TextRole:
        return cell.text;
    case DetailTextRole:
        return cell.detailText;
    case ImageNameRole:
        return cell.imageName;
    case ImageSourceRole:
        return ImageResources::imageUrl(cell.imageName);
    case AccessoryRole:
        return accessoryName(cell.accessory);
    case RowHeightRole:
        return cell.height;
    // A role outside roleNames() yields an invalid QVariant.
    default:
        return {};
    }
}

QHash<int, QByteArray> BusiListRowModel::roleNames() const
{
    return {
        { TextRole, "text" },
        { DetailTextRole, "detailText" },
        { ImageNameRole, "imageName" },
        { ImageSourceRole, "imageSource" },
        { AccessoryRole, "accessory" },
        { RowHeightRole, "rowHeight" },
    };
}

QString BusiListRowModel::accessoryName(BusiListCell::Accessory accessory)
{
    switch (accessory) {
    case BusiListCell::Accessory::DisclosureIndicator:
        return QStringLiteral("disclosureIndicator");
    case BusiListCell::Accessory::DetailDisclosureButton:
        return QStringLiteral("detailDisclosureButton");
    case BusiListCell::Accessory::None:
        break;
    }
    return {};
}
