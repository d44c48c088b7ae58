#pragma once

#include "TableRowModel.h"
#include "ViewController.h"

#include <QStringList>

// The help page: seven questions as section titles, each with its answer in one row.
class BrisaHelpController : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(TableRowModel *rows READ rows CONSTANT)
    // The table's current width; the view reports it, the row heights follow it.
    Q_PROPERTY(qreal tableWidth READ tableWidth WRITE setTableWidth NOTIFY tableWidthChanged)
    Q_PROPERTY(qreal headerHeight READ tableViewHeightForHeaderInSection CONSTANT)

public:
    explicit BrisaHelpController(QObject *parent = nullptr);

    const QStringList &titleArr() const { return m_titleArr; }
    const QStringList &brisaHelpArr() const { return m_brisaHelpArr; }

    int numberOfSectionsInTableView() const { return int(m_titleArr.size()); }
    int tableViewNumberOfRowsInSection(int) const { return 1; }
    QString tableViewTitleForHeaderInSection(int section) const { return m_titleArr.value(section); }
    qreal tableViewHeightForHeaderInSection() const { return 28.0; }
    TableRow tableViewCellForRowAtIndexPath(int section) const;
    qreal tableViewHeightForRowAtIndexPath(int section) const;
    // Help rows ignore touches.
    Q_INVOKABLE void tableViewDidSelectRowAtIndexPath(int, int = 0) { }

    qreal tableWidth() const { return m_tableWidth; }
    void setTableWidth(qreal width);

    TableRowModel *rows() { return &m_rows; }

    static constexpr qreal answerThreshold = 58.0;
    static constexpr qreal answerMinimum = 58.0;

signals:
    void tableWidthChanged();

protected:
    void viewDidLoad() override;

private:
    void reloadData();

    QStringList m_titleArr;
    QStringList m_brisaHelpArr;
    qreal m_tableWidth = 320.0;
    TableRowModel m_rows;
};
