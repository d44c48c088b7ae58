#include "TableScreen.h"

TableScreen::TableScreen(QObject *parent)
    : ViewController(parent)
{ }

void TableScreen::tableViewDidSelectRowAtIndexPath(int, int)
{ }

void TableScreen::tableViewAccessoryButtonTappedForRowWithIndexPath(int, int)
{ }

void TableScreen::attachTable(TableRowModel &table)
{
    table.setDataSource({ .numberOfSections = [this] { return numberOfSectionsInTableView(); },
        .numberOfRows = [this](int section) { return tableViewNumberOfRowsInSection(section); },
        .cellForRow
        = [this](int section, int row) { return tableViewCellForRowAtIndexPath(section, row); } });
    connect(&table, &TableRowModel::rowSelected, this, &TableScreen::tableViewDidSelectRowAtIndexPath);
    connect(&table, &TableRowModel::accessoryTapped, this,
        &TableScreen::tableViewAccessoryButtonTappedForRowWithIndexPath);
}

TableRowModel *TableScreen::newTable()
{
    auto *table = new TableRowModel(this);
    attachTable(*table);
    table->reloadData();
    return table;
}
