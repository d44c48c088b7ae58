#pragma once

#include "TableRowModel.h"
#include "TableScreen.h"

#include <QStringList>

// What the about and help pages share: a plain table of titled sections with one row each,
// whose long-text rows are as high as their text wrapped in the table's current width. Each
// page gives its titles, its cells (tableViewCellForRowAtIndexPath, by section) and what a
// touch on a row does; long-text rows ignore touches.
class TextTableController : public TableScreen
{
    Q_OBJECT
    Q_PROPERTY(TableRowModel *rows READ rows CONSTANT)
    // The table's current width; the view reports it, the row heights follow it.
    Q_PROPERTY(qreal tableWidth READ tableWidth WRITE setTableWidth NOTIFY tableWidthChanged)
    Q_PROPERTY(qreal headerHeight READ tableViewHeightForHeaderInSection CONSTANT)

public:
    explicit TextTableController(QObject *parent = nullptr);

    int numberOfSectionsInTableView() const override { return int(m_sectionTitles.size()); }
    int tableViewNumberOfRowsInSection(int) const override { return 1; }
    QString tableViewTitleForHeaderInSection(int section) const { return m_sectionTitles.value(section); }
    qreal tableViewHeightForHeaderInSection() const { return 28.0; }

    qreal tableWidth() const { return m_tableWidth; }
    void setTableWidth(qreal width);

    TableRowModel *rows() { return &m_rows; }

signals:
    void tableWidthChanged();

protected:
    const QStringList &sectionTitles() const { return m_sectionTitles; }
    // One section per title, in order; the rows are asked for again.
    void setSectionTitles(const QStringList &titles);
    // The height of a row that shows `measuredText` wrapped in the table's width.
    qreal longTextRowHeight(const QString &measuredText, qreal threshold, qreal minimum) const;

private:
    QStringList m_sectionTitles;
    qreal m_tableWidth = 320.0;
    TableRowModel m_rows;
};
