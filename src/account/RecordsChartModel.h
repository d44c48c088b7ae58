#pragma once

#include "RecordsChart.h"

#include <QAbstractListModel>

// The bars of one records answer for the chart view, one row per bar in the answer's order,
// with the range's sums. Made with its answer and never changed: a further query makes a
// new one.
class RecordsChartModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(QString sumsLine READ sumsLine CONSTANT)
    Q_PROPERTY(bool anyUnknown READ anyUnknown CONSTANT)

public:
    enum Role {
        MonthsRole = Qt::UserRole + 1,
        TotalLabelRole,
        TotalHeightRole,
        SucceededHeightRole,
        FailedHeightRole,
        UnknownRole,
        AccessibleNameRole,
    };

    explicit RecordsChartModel(RecordsChart::Chart chart, QObject *parent = nullptr);

    const RecordsChart::Chart &chart() const { return m_chart; }
    int count() const { return int(m_chart.bars.size()); }
    QString sumsLine() const { return m_chart.sumsLine; }
    bool anyUnknown() const { return m_chart.anyUnknown; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    RecordsChart::Chart m_chart;
};
