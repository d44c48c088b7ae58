/*
 * Holds a screen's account cells and exposes them as a flat list model with named roles and a
 * count property. The cells change only through setCells, so a change of content reaches the views
 * as a model reset.
 */
#pragma once

#include "account/AccountCell.h"

#include <QAbstractListModel>
#include <QList>

// The rows of an account table as its screen last filled them.
class AccountCellModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        // Starts above Qt::UserRole to stay clear of the roles Qt defines itself.
        TextRole = Qt::UserRole + 1,
        DetailTextRole,
        ImageSourceRole,
        DisclosureRole,
    };

    explicit AccountCellModel(QObject *parent = nullptr);

    void setCells(const QList<AccountCell> &cells);
    QList<AccountCell> cells() const { return m_cells; }
    // A row outside the list gives a default cell: empty texts, no image, no indicator.
    AccountCell cellAt(int row) const { return m_cells.value(row); }
    int count() const { return int(m_cells.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<AccountCell> m_cells;
};
