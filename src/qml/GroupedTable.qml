pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// A table screen's rows as its TableRowModel holds them, section after section, in one of the
// cell looks of the screens:
//   "subtitle"   TableCell: image, text, detail text below it, accessory (lists, account, search)
//   "menu"       MoreMenuCell: a settings row, Value1 rows with the detail at the right
//   "longText"   TextCell under its section's header (about, help)
//   "labelValue" LabelValueCell: a label and its value, all rows on one card (information)
// A touch goes back to the model (select, tapAccessory), which tells the screen. Rows are named
// rowNamePrefix + index ("menu": + section_row; "longText": + section). Items declared inside
// the table scroll with the rows; rowsTop leaves room for one above them, a header, which is
// put in headerSlot so that a screen reader reads it before the rows.
//
// The keyboard: Up and Down move between the rows that take it, PageUp and PageDown by a
// screenful, Home and End to the first and last. A long-text table is itself a stop of the
// Tab chain, where the same keys scroll the text.
Flickable {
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
    readonly property Item headerSlot: headerSlotItem
    // The cell of each row, by row index, as the rows make them.
    property var cells: ({})
    // The first row's cell, once it is made.
    property Item firstRow: null
    readonly property real lineStep: 40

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

    // The cell of the row at `index`, or null.
    function rowItem(index: int): Item {
        const cell = cells[index]
        return cell !== undefined ? cell : null
    }

    function focusedRow(): int {
        for (let index = 0; index < repeater.count; ++index) {
            const cell = rowItem(index)
            if (cell !== null && FocusMoves.contains(cell, Window.activeFocusItem))
                return index
        }
        return -1
    }

    // Moves the keyboard `step` rows on from the focused one (by whole pages for the page
    // keys), to the farthest row that takes it; false when no row does.
    function focusRowBy(step: int): bool {
        const from = focusedRow()
        if (from < 0)
            return false
        const last = repeater.count - 1
        let target = -1
        const direction = step > 0 ? 1 : -1
        for (let index = from + direction; index >= 0 && index <= last; index += direction) {
            const cell = rowItem(index)
            if (cell !== null && cell.visible && cell.enabled && cell.activeFocusOnTab) {
                target = index
                if (Math.abs(index - from) >= Math.abs(step))
                    break
            }
        }
        if (target < 0)
            return false
        rowItem(target).forceActiveFocus(Qt.TabFocusReason)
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

    activeFocusOnTab: cellKind === "longText"
    Keys.onPressed: event => {
        // Keys it does not use go on to the items around it.
        event.accepted = false
        // Keys from the table or its rows only, not from a header's field.
        if (!table.activeFocus && focusedRow() < 0)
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
            if (!focusRowBy(repeater.count))
                scrollBy(contentHeight)
        } else if (event.key === Qt.Key_Home) {
            if (!focusRowBy(-repeater.count))
                scrollBy(-contentHeight)
        } else {
            return
        }
        event.accepted = true
    }

    FocusFrame {
        parent: table
        target: table
    }

    contentWidth: width
    contentHeight: rowsTop + column.height + rowsBottom
    boundsBehavior: Flickable.DragOverBounds

    Item {
        id: headerSlotItem
        width: table.width
    }

    Rectangle {
        x: column.x
        y: column.y
        width: column.width
        height: column.height
        visible: table.cellKind === "labelValue" && repeater.count > 0
        radius: 8
        color: "white"
        border.color: Theme.tableBorderColor
    }

    Column {
        id: column
        x: table.sideInset
        y: table.rowsTop
        width: table.width - 2 * table.sideInset

        Repeater {
            id: repeater
            model: table.rows

            Column {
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

                width: column.width

                Item {
                    width: parent.width
                    height: entry.firstInSection && entry.section > 0 ? table.sectionSpacing : 0
                }

                // Each Repeater makes at most one item: the header over a long-text section, and
                // the row's cell in the table's look. (A Loader cannot make this file's bound
                // components in Qt 6.4.)
                Repeater {
                    model: table.cellKind === "longText" && entry.firstInSection ? 1 : 0

                    SectionHeader {
                        objectName: table.rowNamePrefix + "Header" + entry.section
                        width: entry.width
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
                        width: entry.width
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
                        width: entry.width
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
                        width: entry.width
                        height: entry.rowHeight
                        textName: table.rowNamePrefix + "Text" + entry.section
                        enabled: entry.touchable
                        text: entry.text
                        multiline: entry.multiline
                        onClicked: table.rows.select(entry.index)
                    }
                }

                Repeater {
                    model: table.cellKind === "labelValue" ? 1 : 0

                    LabelValueCell {
                        objectName: entry.rowName
                        width: entry.width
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
    }
}
