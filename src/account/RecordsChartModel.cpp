/*
 * Offers a finished chart to the view as a flat list: data picks the bar by row and one of its
 * fields by role, and roleNames gives the names by which QML reads those roles.
 */
#include "RecordsChartModel.h"

RecordsChartModel::RecordsChartModel(RecordsChart::Chart chart, QObject *parent)
    : QAbstractListModel(parent)
    , m_chart(std::move(chart))
{ }

int RecordsChartModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows; a bar has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : count();
}

QVariant RecordsChartModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const RecordsChart::Bar &bar = m_chart.bars.at(index.row());
    switch (role) {
    case MonthsRole:
        return bar.months;
    case TotalLabelRole:
        return bar.totalLabel;
    case TotalHeightRole:
        return bar.totalHeight;
    case SucceededHeightRole:
        return bar.succeededHeight;
    case FailedHeightRole:
        return bar.failedHeight;
    case UnknownRole:
        return bar.unknown;
    case AccessibleNameRole:
        return bar.accessibleName;
    default:
        return {};
    }
}

// A role added to the enum needs an entry here as well as a case in data, or QML cannot reach it
// by name.
QHash<int, QByteArray> RecordsChartModel::roleNames() const
{
    return { { MonthsRole, "months" }, { TotalLabelRole, "totalLabel" }, { TotalHeightRole, "totalHeight" },
        { SucceededHeightRole, "succeededHeight" }, { FailedHeightRole, "failedHeight" },
        { UnknownRole, "unknown" }, { AccessibleNameRole, "accessibleName" } };
}
