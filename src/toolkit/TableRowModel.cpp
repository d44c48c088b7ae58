/*
 * Flattens a screen's sections and rows into one list that views read by role, and sends touches
 * back as section and row numbers. reloadData queries the data source and hands the result to
 * setRows, which either refreshes the rows in place or resets the model. Touches arrive as flat
 * indexes and pass isTouchable before a signal goes out. The data source's row callbacks must be
 * set before reloadData, or the table ends up empty.
 */
#include "TableRowModel.h"

#include "ImageResources.h"

#include <algorithm>

TableRowModel::TableRowModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void TableRowModel::reloadData()
{
    // Gathered apart from m_rows, so callbacks that read the model during a reload still see the
    // old rows.
    QList<TableRow> rows;
    if (m_dataSource.numberOfRows && m_dataSource.cellForRow) {
        const int sections = m_dataSource.numberOfSections ? m_dataSource.numberOfSections() : 1;
        for (int section = 0; section < sections; ++section) {
            const int count = m_dataSource.numberOfRows(section);
            for (int row = 0; row < count; ++row) {
                TableRow cell = m_dataSource.cellForRow(section, row);
                // Overwrites whatever numbers cellForRow filled in, since setRows and the touch
                // signals rely on them.
                cell.section = section;
                cell.row = row;
                rows.append(cell);
            }
        }
    }
    setRows(rows);
}

bool TableRowModel::isTouchable(int index) const
{
    // The range check comes first because at() must not get an index outside the list.
    return index >= 0 && index < count() && m_rows.at(index).userInteractionEnabled;
}

void TableRowModel::select(int index)
{
    if (isTouchable(index))
        emit rowSelected(m_rows.at(index).section, m_rows.at(index).row);
}

void TableRowModel::tapAccessory(int index)
{
    if (isTouchable(index))
        emit accessoryTapped(m_rows.at(index).section, m_rows.at(index).row);
}

void TableRowModel::setRows(const QList<TableRow> &rows)
{
    // The same rows with new contents keep their cells on screen; only a new shape rebuilds.
    const bool sameShape = std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
        [](const TableRow &a, const TableRow &b) { return a.section == b.section && a.row == b.row; });
    // Rows numbered (0,0), (0,1), (1,0) replaced by (0,0), (1,0), (1,1) are still three but differ
    // in shape, so the model resets and countChanged stays silent.
    if (sameShape) {
        m_rows = rows;
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(count() - 1));
        return;
    }
    // Compared before the assignment below, after which both sizes would be equal.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int TableRowModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so only the invalid root parent reports rows.
    return parent.isValid() ? 0 : count();
}

QVariant TableRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const int i = index.row();
    const TableRow &row = m_rows.at(i);
    switch (role) {
    case SectionRole:
        return row.section;
    case RowRole:
        return row.row;
    case SectionTitleRole:
        return row.sectionTitle;
    case FirstInSectionRole:
        // Read from the neighbouring row: with sections 0, 0, 1, indexes 0 and 2 come first and
        // indexes 1 and 2 come last. Rows set out of section order would give a section several
        // first rows.
        return i == 0 || m_rows.at(i - 1).section != row.section;
    case LastInSectionRole:
        return i == count() - 1 || m_rows.at(i + 1).section != row.section;
    case StyleRole:
        return styleName(row.style);
    case TextRole:
        return row.text;
    case DetailTextRole:
        return row.detailText;
    case ImageSourceRole:
        return ImageResources::imageUrl(row.imageName);
    case AccessoryRole:
        return accessoryName(row.accessory);
    case RowHeightRole:
        return row.height;
    case MultilineRole:
        return row.multiline;
    case TouchableRole:
        return row.userInteractionEnabled;
    case HighlightsRole:
        return row.highlightsWhenTouched;
    default:
        return {};
    }
}

QHash<int, QByteArray> TableRowModel::roleNames() const
{
    return {
        { SectionRole, "section" },
        { RowRole, "row" },
        { SectionTitleRole, "sectionTitle" },
        { FirstInSectionRole, "firstInSection" },
        { LastInSectionRole, "lastInSection" },
        { StyleRole, "cellStyle" },
        { TextRole, "text" },
        { DetailTextRole, "detailText" },
        { ImageSourceRole, "imageSource" },
        { AccessoryRole, "accessory" },
        { RowHeightRole, "rowHeight" },
        { MultilineRole, "multiline" },
        { TouchableRole, "touchable" },
        { HighlightsRole, "highlights" },
    };
}

QString TableRowModel::styleName(TableRow::Style style)
{
    return style == TableRow::Style::Value1 ? QStringLiteral("value1") : QStringLiteral("default");
}

QString TableRowModel::accessoryName(TableRow::Accessory accessory)
{
    switch (accessory) {
    case TableRow::Accessory::DisclosureIndicator:
        return QStringLiteral("disclosureIndicator");
    case TableRow::Accessory::DetailDisclosureButton:
        return QStringLiteral("detailDisclosureButton");
    case TableRow::Accessory::None:
        break;
    }
    return {};
}
