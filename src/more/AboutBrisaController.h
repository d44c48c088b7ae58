#pragma once

#include "TableRowModel.h"
#include "ViewController.h"

#include <QStringList>

// The about page: the platform's introduction, its SMS access number, the customer service
// number and the web site, one section each. The number rows send an SMS or dial, the web
// site row opens the site.
class AboutBrisaController : public ViewController
{
    Q_OBJECT
    Q_PROPERTY(TableRowModel *rows READ rows CONSTANT)
    // The table's current width; the view reports it, the row heights follow it.
    Q_PROPERTY(qreal tableWidth READ tableWidth WRITE setTableWidth NOTIFY tableWidthChanged)
    Q_PROPERTY(qreal headerHeight READ tableViewHeightForHeaderInSection CONSTANT)

public:
    enum Section { IntroductionSection = 0, SmsSection = 1, HotlineSection = 2, WebsiteSection = 3 };

    explicit AboutBrisaController(QObject *parent = nullptr);

    const QStringList &groupTitleArr() const { return m_groupTitleArr; }

    int numberOfSectionsInTableView() const { return int(m_groupTitleArr.size()); }
    int tableViewNumberOfRowsInSection(int) const { return 1; }
    QString tableViewTitleForHeaderInSection(int section) const { return m_groupTitleArr.value(section); }
    qreal tableViewHeightForHeaderInSection() const { return 28.0; }
    TableRow tableViewCellForRowAtIndexPath(int section) const;
    qreal tableViewHeightForRowAtIndexPath(int section) const;
    Q_INVOKABLE void tableViewDidSelectRowAtIndexPath(int section, int row = 0);

    qreal tableWidth() const { return m_tableWidth; }
    void setTableWidth(qreal width);

    TableRowModel *rows() { return &m_rows; }

    static QString introductionText();
    // The introduction as it is measured: one more line break between its two paragraphs.
    static QString measuredIntroductionText();

    static constexpr qreal introductionThreshold = 44.0;
    static constexpr qreal introductionMinimum = 44.0;

signals:
    void tableWidthChanged();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void reloadData();

    QStringList m_groupTitleArr;
    qreal m_tableWidth = 320.0;
    TableRowModel m_rows;
};
