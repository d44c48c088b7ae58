#pragma once

#include "TableRowModel.h"
#include "ViewController.h"

// A screen drawn as a table. Its tables ask it for their sections, rows and cells, as a table
// view asks its data source, and tell it of touches, as a table view tells its delegate. A
// table kept for the screen's life is attached once (attachTable, in the constructor); one made
// when there is something to show comes from newTable().
class TableScreen : public ViewController
{
    Q_OBJECT

public:
    explicit TableScreen(QObject *parent = nullptr);

    // One section unless the screen has more.
    virtual int numberOfSectionsInTableView() const { return 1; }
    virtual int tableViewNumberOfRowsInSection(int section) const = 0;
    virtual TableRow tableViewCellForRowAtIndexPath(int section, int row) const = 0;
    // A touch on a row, and on a row's detail button; nothing happens unless the screen says.
    virtual void tableViewDidSelectRowAtIndexPath(int section, int row);
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(int section, int row);

protected:
    // From now on `table` asks this screen for its rows (at its next reloadData) and tells it
    // of touches.
    void attachTable(TableRowModel &table);
    // A table of this screen's, attached, with its rows loaded.
    TableRowModel *newTable();
};
