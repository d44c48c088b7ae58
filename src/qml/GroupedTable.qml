pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// A table screen's rows as its TableRowModel holds them, section after section, in one of the
// cell looks of the screens:
//   "subtitle"   TableCell: image, text, detail text below it, accessory (lists, account, search)
//   "menu"       MoreMenuCell: a settings row, Value1 rows with the detail at the right
//   "longText"   TextCell under its section's header (about, help)
//   "labelValue" LabelValueCell: a label and its value, all rows on one card (information)
//   "summary"    SummaryCell: a title centred over a summary line (records), the list one stop
//                of the Tab chain, at the row the keys last moved to
// A touch goes back to the model (select, tapAccessory), which tells the screen. Rows are named
// rowNamePrefix + index ("menu": + section_row; "longText": + section). Items declared inside
// the table lie over it; rowsTop leaves room above the rows for a header, which is put in
// headerSlot: it scrolls with the rows, and a screen reader reads it before them.
//
// Only the rows in sight and a screenful around them are made: a list of thousands of rows
// costs what a screenful does. Long texts and label/value cards are a few rows each, all made,
// so that their keys scroll over exact heights.
//
// The keyboard: Up and Down move between the rows that take it, PageUp and PageDown by a
// screenful, Home and End to the first and last, each brought into sight. A long-text table is
// itself a stop of the Tab chain, where the same keys scroll the text.
ListView {
    id: table

    required property TableRowModel rows
    property string cellKind: "subtitle"
    property string rowNamePrefix: "row"
    // Subtitle cells: drawn on grouped cards, or edge to edge.
    property bool grouped: true
    // A row that stays highlighted until the screen clears it; -1 for none.
    property int selectedIndex: -1
    property real rowsTop: 10
    property real rowsBottom: rowsTop
    property real sideInset: 0
    // The gap above every section but the first.
    property real sectionSpacing: 0
    property real sectionHeaderHeight: 28
    readonly property Item headerSlot: headerItem
    // The cell of each made row, by row index.
    property var cells: ({})
    // The first row's cell, while it is made.
    property Item firstRow: null
    readonly property real lineStep: 40
    // Summary rows: the one row in the Tab chain.
    property int tabRow: 0
    readonly property bool makesAllRows: cellKind === "longText" || cellKind === "labelValue"

    function addCell(index: int, cell: Item) {
        cells[index] = cell
        if (index === 0)
            firstRow = cell
    }

    function removeCell(index: int, cell: Item) {
        if (cells[index] === cell)
            delete cells[index]
        if (firstRow === cell)
            firstRow = null
    }

    // The cell of the row at `index`, or null while it is not made.
    function rowItem(index: int): Item {
        const cell = cells[index]
        return cell !== undefined ? cell : null
    }

    function focusedRow(): int {
        for (const index in cells) {
            if (FocusMoves.contains(cells[index], Window.activeFocusItem))
                return Number(index)
        }
        return -1
    }

    // Whether the row at `index` takes the keyboard, made or not.
    function takesFocus(index: int): bool {
        if (cellKind === "labelValue")
            return false
        return cellKind !== "longText" || rows.isTouchable(index)
    }

    // Moves the keyboard `step` rows on from the focused one (by whole pages for the page
    // keys), to the farthest row that takes it; false when no row does.
    function focusRowBy(step: int): bool {
        const from = focusedRow()
        if (from < 0)
            return false
        const last = count - 1
        let target = -1
        const direction = step > 0 ? 1 : -1
        for (let index = from + direction; index >= 0 && index <= last; index += direction) {
            if (takesFocus(index)) {
                target = index
                if (Math.abs(index - from) >= Math.abs(step))
                    break
            }
        }
        if (target < 0)
            return false
        if (rowItem(target) === null)
            positionViewAtIndex(target, ListView.Contain)
        const cell = rowItem(target)
        if (cell === null)
            return false
        cell.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    function scrollBy(distance: real) {
        const last = originY + Math.max(0, contentHeight - height)
        contentY = Math.max(originY, Math.min(last, contentY + distance))
    }

    function rowsPerPage(): int {
        const cell = rowItem(Math.max(0, focusedRow()))
        return Math.max(1, Math.floor(height / Math.max(1, cell !== null ? cell.height : 44)) - 1)
    }

    onRowsChanged: tabRow = 0

    model: rows
    // The rows are no list of choices: no current row, and the keys are the table's own.
    currentIndex: -1
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false
    cacheBuffer: makesAllRows ? 1000000 : 480
    boundsBehavior: Flickable.DragOverBounds

    activeFocusOnTab: cellKind === "longText"
    Keys.onPressed: event => {
        // Keys it does not use go on to the items around it.
        event.accepted = false
        // Keys from the table or its rows only, not from a header's field. (As a view, the
        // table is a focus scope: it has activeFocus while anything inside it has.)
        if (Window.activeFocusItem !== table && focusedRow() < 0)
            return
        const page = Math.max(1, height - lineStep)
        if (event.key === Qt.Key_Up) {
            if (!focusRowBy(-1))
                scrollBy(-lineStep)
        } else if (event.key === Qt.Key_Down) {
            if (!focusRowBy(1))
                scrollBy(lineStep)
        } else if (event.key === Qt.Key_PageDown) {
            if (!focusRowBy(rowsPerPage()))
                scrollBy(page)
        } else if (event.key === Qt.Key_PageUp) {
            if (!focusRowBy(-rowsPerPage()))
                scrollBy(-page)
        } else if (event.key === Qt.Key_End) {
            if (!focusRowBy(count))
                scrollBy(contentHeight)
        } else if (event.key === Qt.Key_Home) {
            if (!focusRowBy(-count))
                scrollBy(-contentHeight)
        } else {
            return
        }
        event.accepted = true
    }

    FocusFrame {
        parent: table
        target: table
        shown: Window.activeFocusItem === table
    }

    header: edges.edge
    footer: edges.edge
    onHeaderItemChanged: {
        if (headerItem === null)
            return
        headerItem.width = Qt.binding(() => table.width)
        headerItem.height = Qt.binding(() => table.rowsTop)
        // The first of the rows' parent's children, as it stands above them: the Tab chain and
        // a screen reader reach it first.
        FocusMoves.stackBefore(headerItem, contentItem.children[0])
    }
    onFooterItemChanged: {
        if (footerItem === null)
            return
        footerItem.width = Qt.binding(() => table.width)
        footerItem.height = Qt.binding(() => table.rowsBottom)
    }

    TableEdges {
        id: edges
    }

    // The one card of label/value rows, behind them from the first to the last.
    Rectangle {
        readonly property Item above: table.headerItem
        readonly property Item below: table.footerItem

        parent: table.contentItem
        x: table.sideInset
        y: above !== null ? above.y + above.height : 0
        z: -1
        width: table.width - 2 * table.sideInset
        height: below !== null ? below.y - y : 0
        visible: table.cellKind === "labelValue" && table.count > 0
        radius: 8
        color: "white"
        border.color: Theme.tableBorderColor
    }

    delegate: Column {
        id: entry

        required property int index
        required property int section
        required property int row
        required property string sectionTitle
        required property bool firstInSection
        required property bool lastInSection
        required property string cellStyle
        required property string text
        required property string detailText
        required property url imageSource
        required property string accessory
        required property real rowHeight
        required property bool multiline
        required property bool touchable
        required property bool highlights

        readonly property string rowName: table.cellKind === "menu"
            ? table.rowNamePrefix + section + "_" + row
            : table.rowNamePrefix + (table.cellKind === "longText" ? section : index)
        readonly property real cellWidth: width - 2 * table.sideInset

        width: table.width
        leftPadding: table.sideInset

        // The rows' order among their parent's children is the Tab chain's and a screen
        // reader's: a row made above the ones made (scrolling up) goes before them.
        Component.onCompleted: {
            FocusMoves.stackBefore(entry, table.itemAtIndex(entry.index + 1))
        }

        Item {
            width: entry.cellWidth
            height: entry.firstInSection && entry.section > 0 ? table.sectionSpacing : 0
        }

        // Each Repeater makes at most one item: the header over a long-text section, and
        // the row's cell in the table's look. (A Loader cannot make this file's bound
        // components in Qt 6.4.)
        Repeater {
            model: table.cellKind === "longText" && entry.firstInSection ? 1 : 0

            SectionHeader {
                objectName: table.rowNamePrefix + "Header" + entry.section
                width: entry.cellWidth
                height: table.sectionHeaderHeight
                text: entry.sectionTitle
            }
        }

        Repeater {
            model: table.cellKind === "subtitle" ? 1 : 0

            TableCell {
                objectName: entry.rowName
                Component.onCompleted: table.addCell(entry.index, this)
                Component.onDestruction: table.removeCell(entry.index, this)
                width: entry.cellWidth
                height: entry.rowHeight
                text: entry.text
                detailText: entry.detailText
                imageSource: entry.imageSource
                accessory: entry.accessory
                grouped: table.grouped
                firstInSection: entry.firstInSection
                lastInSection: entry.lastInSection
                down: pressed || table.selectedIndex === entry.index
                // A row on its way out (a cleared list) takes the keyboard no more.
                enabled: entry.index >= 0
                onClicked: table.rows.select(entry.index)
                onAccessoryClicked: table.rows.tapAccessory(entry.index)
            }
        }

        Repeater {
            model: table.cellKind === "menu" ? 1 : 0

            MoreMenuCell {
                objectName: entry.rowName
                Component.onCompleted: table.addCell(entry.index, this)
                Component.onDestruction: table.removeCell(entry.index, this)
                width: entry.cellWidth
                height: entry.rowHeight
                text: entry.text
                detailText: entry.detailText
                cellStyle: entry.cellStyle
                imageSource: entry.imageSource
                accessory: entry.accessory
                highlights: entry.highlights
                firstRow: entry.firstInSection
                lastRow: entry.lastInSection
                onClicked: table.rows.select(entry.index)
            }
        }

        Repeater {
            model: table.cellKind === "longText" ? 1 : 0

            TextCell {
                objectName: entry.rowName
                Component.onCompleted: table.addCell(entry.index, this)
                Component.onDestruction: table.removeCell(entry.index, this)
                width: entry.cellWidth
                height: entry.rowHeight
                textName: table.rowNamePrefix + "Text" + entry.section
                enabled: entry.touchable
                text: entry.text
                multiline: entry.multiline
                onClicked: table.rows.select(entry.index)
            }
        }

        Repeater {
            model: table.cellKind === "summary" ? 1 : 0

            SummaryCell {
                objectName: entry.rowName
                Component.onCompleted: table.addCell(entry.index, this)
                Component.onDestruction: table.removeCell(entry.index, this)
                width: entry.cellWidth
                height: entry.rowHeight
                textName: "resultMonths" + entry.index
                detailName: "resultSummary" + entry.index
                separatorName: "resultSeparator" + entry.index
                text: entry.text
                detailText: entry.detailText
                activeFocusOnTab: entry.index === Math.min(table.tabRow, table.count - 1)
                onActiveFocusChanged: if (activeFocus) table.tabRow = entry.index
            }
        }

        Repeater {
            model: table.cellKind === "labelValue" ? 1 : 0

            LabelValueCell {
                objectName: entry.rowName
                width: entry.cellWidth
                height: entry.rowHeight
                labelName: "nameLabel" + entry.index
                valueName: "valueLabel" + entry.index
                label: entry.text
                value: entry.detailText
                lastInSection: entry.lastInSection
            }
        }
    }
}
