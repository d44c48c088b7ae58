import QtQuick
import Brisa

// A plain table of one row per section under a titled header, for the about and help pages.
// Long-text rows wrap their text in as many lines as it needs, by words and inside a word only
// when it is wider than the row (as TextMeasure measures it), and ignore touches.
Rectangle {
    id: view

    required property var controller
    property string rowNamePrefix: "textRow"

    color: "white"
    onWidthChanged: if (controller && width > 0) controller.tableWidth = width
    Component.onCompleted: if (controller && width > 0) controller.tableWidth = width

    GroupedTable {
        objectName: "textTable"
        anchors.fill: parent
        clip: true
        rows: view.controller ? view.controller.rows : null
        cellKind: "longText"
        rowNamePrefix: view.rowNamePrefix
        rowsTop: 0
        sectionHeaderHeight: view.controller ? view.controller.headerHeight : 28
    }
}
