#pragma once

#include "TableRow.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>

// What a table asks its screen for, as a table view asks its data source.
struct TableDataSource
{
    std::function<int()> numberOfSections = [] { return 1; };
    std::function<int(int section)> numberOfRows;
    std::function<TableRow(int section, int row)> cellForRow;
};

// The rows of a table in order, sections one after the other, as its screen last filled them.
// The view hands touches back here; the screen hears them as rowSelected / accessoryTapped.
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

    void setDataSource(TableDataSource source) { m_dataSource = std::move(source); }
    // Asks the data source for every row again, section after section, and shows them; each
    // row gets its section and row numbers here.
    void reloadData();
    void setRows(const QList<TableRow> &rows);
    QList<TableRow> rows() const { return m_rows; }
    // A default row past the end.
    TableRow rowAt(int index) const { return m_rows.value(index); }
    int count() const { return int(m_rows.size()); }

    // A touch on the row at `index` in the view's order; rows that ignore touches, and rows
    // past the end, do nothing.
    Q_INVOKABLE void select(int index);
    // A touch on the detail button of the row at `index`.
    Q_INVOKABLE void tapAccessory(int index);
    // Whether the row at `index` takes touches (and so the keyboard); false past the end.
    Q_INVOKABLE bool isTouchable(int index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The names the views know: "default", "value1"; "", "disclosureIndicator", "detailDisclosureButton".
    static QString styleName(TableRow::Style style);
    static QString accessoryName(TableRow::Accessory accessory);

signals:
    void countChanged();
    void rowSelected(int section, int row);
    void accessoryTapped(int section, int row);

private:
    TableDataSource m_dataSource;
    QList<TableRow> m_rows;
};
