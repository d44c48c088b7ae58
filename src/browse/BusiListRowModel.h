#pragma once

#include "browse/BusiListCell.h"

#include <QAbstractListModel>
#include <QList>

// The rows of a catalogue table, as its screen last filled them. Changes only when the screen
// reloads its table.
class BusiListRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        TextRole = Qt::UserRole + 1,
        DetailTextRole,
        ImageNameRole,
        ImageSourceRole,
        AccessoryRole,
        RowHeightRole,
    };

    explicit BusiListRowModel(QObject *parent = nullptr);

    void setCells(const QList<BusiListCell> &cells);
    QList<BusiListCell> cells() const { return m_cells; }
    BusiListCell cellAt(int row) const { return m_cells.value(row); }
    int count() const { return int(m_cells.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The accessory as the views name it: "", "disclosureIndicator", "detailDisclosureButton".
    static QString accessoryName(BusiListCell::Accessory accessory);

signals:
    void countChanged();

private:
    QList<BusiListCell> m_cells;
};
