// A table screen's tables, the one it keeps and those it makes later, ask it for their rows
// section after section and hand every touch back to it by section and row.
#include "TableScreen.h"

#include <QTest>

namespace {

// A screen of `rowsPerSection`; each cell names its index path, each touch is written down.
class SectionsScreen : public TableScreen
{
public:
    explicit SectionsScreen(const QList<int> &rowsPerSection)
        : m_rowsPerSection(rowsPerSection)
    {
        attachTable(m_rows);
    }

    int numberOfSectionsInTableView() const override { return int(m_rowsPerSection.size()); }
    int tableViewNumberOfRowsInSection(int section) const override { return m_rowsPerSection.value(section); }
    TableRow tableViewCellForRowAtIndexPath(int section, int row) const override
    {
        TableRow cell;
        cell.text = QStringLiteral("%1-%2").arg(section).arg(row);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(int section, int row) override
    {
        touches << QStringLiteral("row %1-%2").arg(section).arg(row);
    }
    void tableViewAccessoryButtonTappedForRowWithIndexPath(int section, int row) override
    {
        touches << QStringLiteral("button %1-%2").arg(section).arg(row);
    }

    TableRowModel *keptTable() { return &m_rows; }
    TableRowModel *laterTable() { return newTable(); }

    QStringList touches;

private:
    QList<int> m_rowsPerSection;
    TableRowModel m_rows;
};

QStringList textsOf(const TableRowModel &table)
{
    QStringList texts;
    for (const TableRow &row : table.rows())
        texts << row.text;
    return texts;
}

} // namespace

class TestToolkitTableScreen : public QObject
{
    Q_OBJECT

private slots:
    void tablesAskAndAnswerTheScreen_data();
    void tablesAskAndAnswerTheScreen();
};

void TestToolkitTableScreen::tablesAskAndAnswerTheScreen_data()
{
    QTest::addColumn<bool>("later");
    QTest::addColumn<QList<int>>("rowsPerSection");
    QTest::addColumn<QStringList>("texts");

    for (const bool later : { false, true }) {
        const char *table = later ? "made later" : "kept";
        QTest::addRow("%s: one section", table) << later << QList<int> { 2 } << QStringList { "0-0", "0-1" };
        QTest::addRow("%s: an empty section between two", table)
            << later << QList<int> { 1, 0, 2 } << QStringList { "0-0", "2-0", "2-1" };
        QTest::addRow("%s: no sections", table) << later << QList<int> {} << QStringList {};
    }
}

void TestToolkitTableScreen::tablesAskAndAnswerTheScreen()
{
    QFETCH(bool, later);
    QFETCH(QList<int>, rowsPerSection);
    QFETCH(QStringList, texts);

    SectionsScreen screen(rowsPerSection);
    TableRowModel *table = later ? screen.laterTable() : screen.keptTable();
    if (!later)
        table->reloadData();
    QCOMPARE(textsOf(*table), texts);

    // Each row and its button, in the view's order, reach the screen as the row's index path;
    // touches past the end do not.
    QStringList expected;
    for (int index = 0; index <= table->count(); ++index) {
        table->select(index);
        table->tapAccessory(index);
        if (index < table->count())
            expected << "row " + texts.at(index) << "button " + texts.at(index);
    }
    QCOMPARE(screen.touches, expected);
}

QTEST_GUILESS_MAIN(TestToolkitTableScreen)
#include "tst_toolkit_table_screen.moc"
