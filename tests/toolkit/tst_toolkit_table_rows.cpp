// The row model as the table views read it: the role names they bind to, where sections begin
// and end, which reloads keep the cells on screen, how it asks its screen for the rows and how
// a touch on a row gets back to the screen.
#include "TableRowModel.h"

#include <QSignalSpy>
#include <QTest>

// Lets a TableRow be stored in a QVariant, which the test column of that type relies on. It has to
// stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(TableRow)

namespace {

// Takes one section number per row and counts rows within each run of equal numbers: { 0, 1, 1 }
// gives the texts "0-0", "1-0" and "1-1". Rows of a section must be adjacent, since { 0, 1, 0 }
// would produce "0-0" twice.
QList<TableRow> rowsInSections(const QList<int> &sections)
{
    QList<TableRow> rows;
    // No section is numbered -1, so the very first row always starts a new run at 0.
    int previous = -1;
    int rowInSection = 0;
    for (int section : sections) {
        rowInSection = section == previous ? rowInSection + 1 : 0;
        previous = section;
        TableRow row;
        row.section = section;
        row.row = rowInSection;
        row.text = QStringLiteral("%1-%2").arg(section).arg(rowInSection);
        rows.append(row);
    }
    return rows;
}

// Looks a field up by the name a view would use instead of by enum value, so a renamed role is
// noticed. The fallback of -1 matters: key() would otherwise return 0 for an unknown name, which
// is Qt::DisplayRole.
QVariant roleOf(const TableRowModel &model, int row, const QByteArray &name)
{
    return model.data(model.index(row), model.roleNames().key(name, -1));
}

} // namespace

// Rows get into the model in two ways, handed over whole with setRows() or collected from a data
// source by reloadData(). The tests read them back through the roles or rowAt(), and watch the
// signals for reloads and touches.
class TestToolkitTableRows : public QObject
{
    Q_OBJECT

private slots:
    void sectionEdges_data();
    void sectionEdges();
    void reloadKeepsCellsOnlyForTheSameShape_data();
    void reloadKeepsCellsOnlyForTheSameShape();
    void rowFieldsUnderTheirViewNames_data();
    void rowFieldsUnderTheirViewNames();
    void nothingPastTheEnd();
    void reloadAsksSectionAfterSection_data();
    void reloadAsksSectionAfterSection();
    void touchesReachTheScreenAsIndexPaths_data();
    void touchesReachTheScreenAsIndexPaths();
};

void TestToolkitTableRows::sectionEdges_data()
{
    QTest::addColumn<QList<int>>("sections");
    QTest::addColumn<QList<bool>>("first");
    QTest::addColumn<QList<bool>>("last");

    QTest::newRow("one row") << QList<int> { 0 } << QList<bool> { true } << QList<bool> { true };
    QTest::newRow("plain list") << QList<int> { 0, 0, 0 } << QList<bool> { true, false, false }
                                << QList<bool> { false, false, true };
    // Row 0 is alone in its section and so is both first and last. Section 1 covers rows 1 to 3,
    // with only row 1 first and only row 3 last; section 2 covers rows 4 and 5.
    QTest::newRow("sections of one, three and two")
        << QList<int> { 0, 1, 1, 1, 2, 2 } << QList<bool> { true, true, false, false, true, false }
        << QList<bool> { true, false, false, true, false, true };
}

void TestToolkitTableRows::sectionEdges()
{
    QFETCH(QList<int>, sections);
    QFETCH(QList<bool>, first);
    QFETCH(QList<bool>, last);

    TableRowModel model;
    model.setRows(rowsInSections(sections));
    QCOMPARE(model.rowCount(), sections.size());
    for (int i = 0; i < sections.size(); ++i) {
        QCOMPARE(roleOf(model, i, "section").toInt(), sections.at(i));
        QCOMPARE(roleOf(model, i, "firstInSection").toBool(), first.at(i));
        QCOMPARE(roleOf(model, i, "lastInSection").toBool(), last.at(i));
    }
}

void TestToolkitTableRows::reloadKeepsCellsOnlyForTheSameShape_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("resets");
    QTest::addColumn<int>("contentChanges");
    QTest::addColumn<int>("countChanges");

    // The shape is the number of rows plus the section each one belongs to. If both stay equal,
    // one dataChanged is enough and views can keep their cells; otherwise the model is reset.
    QTest::newRow("same rows") << QList<int> { 0, 1, 1 } << QList<int> { 0, 1, 1 } << 0 << 1 << 0;
    QTest::newRow("a row more") << QList<int> { 0, 1 } << QList<int> { 0, 1, 1 } << 1 << 0 << 1;
    QTest::newRow("all rows gone") << QList<int> { 0, 0 } << QList<int> {} << 1 << 0 << 1;
    QTest::newRow("first rows") << QList<int> {} << QList<int> { 0, 0 } << 1 << 0 << 1;
    // The count stays at 3 but the middle row changes section, so the section edges move. That
    // calls for a reset, while countChanged must stay silent.
    QTest::newRow("rows moved to another section")
        << QList<int> { 0, 1, 1 } << QList<int> { 0, 0, 1 } << 1 << 0 << 0;
    // Going from empty to empty sends nothing at all: there is no row that a dataChanged could
    // name.
    QTest::newRow("empty again") << QList<int> {} << QList<int> {} << 0 << 0 << 0;
}

void TestToolkitTableRows::reloadKeepsCellsOnlyForTheSameShape()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    QFETCH(int, resets);
    QFETCH(int, contentChanges);
    QFETCH(int, countChanges);

    TableRowModel model;
    model.setRows(rowsInSections(before));
    // The spies are attached after the first setRows(), so the signals of filling the model are
    // not counted.
    QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changeSpy(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy countSpy(&model, &TableRowModel::countChanged);

    // Every text is altered so that the reload carries new content even where the shape is the
    // same. Otherwise the final loop could not tell updated rows from stale ones.
    QList<TableRow> rows = rowsInSections(after);
    for (TableRow &row : rows)
        row.text += QStringLiteral(" new");
    model.setRows(rows);

    QCOMPARE(resetSpy.size(), resets);
    QCOMPARE(changeSpy.size(), contentChanges);
    QCOMPARE(countSpy.size(), countChanges);
    // One signal has to span all rows, from 0 to the last: for { 0, 1, 1 } that is 0 to 2. A
    // shorter range would leave some cells showing old text.
    if (contentChanges) {
        QCOMPARE(changeSpy.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(changeSpy.first().at(1).toModelIndex().row(), after.size() - 1);
    }
    QCOMPARE(model.count(), after.size());
    for (int i = 0; i < after.size(); ++i)
        QCOMPARE(roleOf(model, i, "text").toString(), rows.at(i).text);
}

void TestToolkitTableRows::rowFieldsUnderTheirViewNames_data()
{
    QTest::addColumn<TableRow>("row");
    QTest::addColumn<QVariantMap>("expected");

    // An untouched row spells out the defaults that the views rely on, among them a height of 44
    // and being touchable. The missing image has to give an empty URL and not the bare resource
    // prefix. The later rows list only the fields they are about.
    TableRow plain;
    plain.text = QStringLiteral("流量包");
    QTest::newRow("plain row") << plain
                               << QVariantMap {
                                      { "text", QStringLiteral("流量包") },
                                      { "detailText", QString() },
                                      { "imageSource", QUrl() },
                                      { "accessory", QString() },
                                      { "cellStyle", QStringLiteral("default") },
                                      { "rowHeight", 44.0 },
                                      { "multiline", false },
                                      { "touchable", true },
                                      { "highlights", true },
                                      { "sectionTitle", QString() },
                                  };

    TableRow business;
    business.text = QStringLiteral("动感地带套餐");
    business.detailText = QStringLiteral("18元/月");
    // The row holds just the file name; the model puts the resource path in front, giving the full
    // qrc URL expected below.
    business.imageName = QStringLiteral("file_document.png");
    business.accessory = TableRow::Accessory::DetailDisclosureButton;
    business.height = 60;
    QTest::newRow("business with detail button")
        << business
        << QVariantMap {
               { "detailText", QStringLiteral("18元/月") },
               { "imageSource", QUrl(QStringLiteral("qrc:/brisa/images/file_document.png")) },
               { "accessory", QStringLiteral("detailDisclosureButton") },
               { "rowHeight", 60.0 },
           };

    TableRow version;
    version.style = TableRow::Style::Value1;
    version.detailText = QStringLiteral("1.0.0");
    version.accessory = TableRow::Accessory::DisclosureIndicator;
    // Highlighting and touchability are separate fields: this one turns off "highlights", while
    // userInteractionEnabled in the next row drives "touchable".
    version.highlightsWhenTouched = false;
    QTest::newRow("value1 row") << version
                                << QVariantMap {
                                       { "cellStyle", QStringLiteral("value1") },
                                       { "accessory", QStringLiteral("disclosureIndicator") },
                                       { "highlights", false },
                                   };

    TableRow text;
    text.sectionTitle = QStringLiteral("适用对象");
    text.multiline = true;
    text.userInteractionEnabled = false;
    QTest::newRow("long text row") << text
                                   << QVariantMap {
                                          { "sectionTitle", QStringLiteral("适用对象") },
                                          { "multiline", true },
                                          { "touchable", false },
                                      };
}

void TestToolkitTableRows::rowFieldsUnderTheirViewNames()
{
    QFETCH(TableRow, row);
    QFETCH(QVariantMap, expected);

    TableRowModel model;
    model.setRows({ row });
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // The name is checked first, so a missing role fails with its own name and not as a
        // puzzling difference in value.
        QVERIFY2(model.roleNames().values().contains(it.key().toUtf8()), qPrintable(it.key()));
        QCOMPARE(roleOf(model, 0, it.key().toUtf8()), it.value());
    }
}

void TestToolkitTableRows::nothingPastTheEnd()
{
    TableRowModel model;
    model.setRows(rowsInSections({ 0 }));
    // The only row is 0, so index(1) is an invalid index, for which data() must return an invalid
    // QVariant.
    QVERIFY(!model.data(model.index(1), TableRowModel::TextRole).isValid());
    // rowAt() returns a row by value or reference even when there is none, so past the end it must
    // look like a default row, with no text and the standard height.
    QCOMPARE(model.rowAt(1).text, QString());
    QCOMPARE(model.rowAt(1).height, TableRow::defaultHeight);
}

void TestToolkitTableRows::reloadAsksSectionAfterSection_data()
{
    QTest::addColumn<QList<int>>("rowsPerSection");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("no sections") << QList<int> {} << QStringList {};
    QTest::newRow("plain list") << QList<int> { 3 } << QStringList { "0-0", "0-1", "0-2" };
    QTest::newRow("sections of one, three and two")
        << QList<int> { 1, 3, 2 } << QStringList { "0-0", "1-0", "1-1", "1-2", "2-0", "2-1" };
    // An empty section adds no rows but still uses up its number, so the rows after "0-0" belong
    // to section 2 and not to section 1.
    QTest::newRow("an empty section between two")
        << QList<int> { 1, 0, 2 } << QStringList { "0-0", "2-0", "2-1" };
}

void TestToolkitTableRows::reloadAsksSectionAfterSection()
{
    QFETCH(QList<int>, rowsPerSection);
    QFETCH(QStringList, texts);

    TableRowModel model;
    // The lambdas capture rowsPerSection by reference, which lets the test change the answers
    // later without setting a new data source. value() returns 0 for a section outside the list.
    model.setDataSource({ .numberOfSections = [&] { return int(rowsPerSection.size()); },
        .numberOfRows = [&](int section) { return rowsPerSection.value(section); },
        .cellForRow =
            [](int section, int row) {
                // A cell that leaves its place alone (or gets it wrong) still lands where it was asked for.
                TableRow cell;
                // No test row has a section 7, so if the model kept the cell's own numbers the
                // position check below would fail. The row number is left at its default for the
                // same reason.
                cell.section = 7;
                cell.text = QStringLiteral("%1-%2").arg(section).arg(row);
                return cell;
            } });
    model.reloadData();

    QCOMPARE(model.count(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        const TableRow row = model.rowAt(i);
        // The text shows which section and row the model asked for; the next check shows which
        // ones it stored. Both must agree with the expected order.
        QCOMPARE(row.text, texts.at(i));
        QCOMPARE(QStringLiteral("%1-%2").arg(row.section).arg(row.row), texts.at(i));
    }

    // The data source is asked again on every reload.
    rowsPerSection.append(1);
    // For { 1, 3, 2 } the list is now { 1, 3, 2, 1 }, so the count goes from 6 to 7 and the new
    // last row is in section 3. Starting from no sections, it becomes the single row of section 0.
    model.reloadData();
    QCOMPARE(model.count(), texts.size() + 1);
    QCOMPARE(model.rowAt(model.count() - 1).section, rowsPerSection.size() - 1);
}

void TestToolkitTableRows::touchesReachTheScreenAsIndexPaths_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("indexPath");

    // Rows: 0-0, 1-0 (ignores touches), 1-1.
    QTest::newRow("first row") << 0 << QList<int> { 0, 0 };
    QTest::newRow("second row of a section") << 2 << QList<int> { 1, 1 };
    // The empty path stands for no signal at all, which is also what an index outside the rows
    // must lead to.
    QTest::newRow("a row that ignores touches") << 1 << QList<int> {};
    QTest::newRow("before the first row") << -1 << QList<int> {};
    QTest::newRow("past the end") << 3 << QList<int> {};
}

void TestToolkitTableRows::touchesReachTheScreenAsIndexPaths()
{
    QFETCH(int, index);
    QFETCH(QList<int>, indexPath);

    TableRowModel model;
    QList<TableRow> rows = rowsInSections({ 0, 1, 1 });
    // This is row 1-0. It still occupies its place, so flat index 2 has to arrive as section 1,
    // row 1.
    rows[1].userInteractionEnabled = false;
    model.setRows(rows);
    QSignalSpy selected(&model, &TableRowModel::rowSelected);
    QSignalSpy accessory(&model, &TableRowModel::accessoryTapped);

    // The same index goes through both kinds of touch, because a row that ignores touches must
    // also ignore taps on its accessory.
    model.select(index);
    model.tapAccessory(index);

    // At most one emission is expected, carrying section and row as two arguments: index 2 gives {
    // { 1, 1 } }.
    const QList<QVariantList> expected = indexPath.isEmpty()
        ? QList<QVariantList> {}
        : QList<QVariantList> { { indexPath.at(0), indexPath.at(1) } };
    // Copying each spy into a plain list compares the number of emissions and their arguments in
    // one step.
    QCOMPARE(QList<QVariantList>(selected), expected);
    QCOMPARE(QList<QVariantList>(accessory), expected);
}

// The model is used without any view, so a QCoreApplication is enough and no display is required.
// The moc include has to follow the class, as its Q_OBJECT code is generated from this source
// file.
QTEST_GUILESS_MAIN(TestToolkitTableRows)
#include "tst_toolkit_table_rows.moc"
