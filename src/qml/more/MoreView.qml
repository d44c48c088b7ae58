import QtQuick
import Brisa

// The More menu: a grouped table of three sections without headers.
Rectangle {
    id: view

    required property var controller

    color: Theme.bgGrayColor

    GroupedTable {
        objectName: "moreTable"
        anchors.fill: parent
        rows: view.controller.rows
        cellKind: "menu"
        rowNamePrefix: "moreRow"
        sideInset: 10
        sectionSpacing: 20
    }
}
