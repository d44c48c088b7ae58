#pragma once

#include "TableRow.h"

#include <QAbstractListModel>
#include <QList>

// The rows of a table in order, sections one after the other, as its screen last filled them.
class TableRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        SectionRole = Qt::UserRole + 1,
        RowRole,
        SectionTitleRole,
        FirstInSectionRole,
        LastInSectionRole,
        StyleRole,
        TextRole,
        DetailTextRole,
        ImageSourceRole,
        AccessoryRole,
        RowHeightRole,
        MultilineRole,
        TouchableRole,
        HighlightsRole,
    };

    explicit TableRowModel(QObject *parent = nullptr);

    void setRows(const QList<TableRow> &rows);
    QList<TableRow> rows() const { return m_rows; }
    // A default row past the end.
    TableRow rowAt(int index) const { return m_rows.value(index); }
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The names the views know: "default", "value1"; "", "disclosureIndicator", "detailDisclosureButton".
    static QString styleName(TableRow::Style style);
    static QString accessoryName(TableRow::Accessory accessory);

signals:
    void countChanged();

private:
    QList<TableRow> m_rows;
};
