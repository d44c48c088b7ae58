import QtQuick
import Brisa

// The account tab: its three rows in one section of a grouped table.
Rectangle {
    id: view

    required property var controller

    color: Theme.bgGrayColor

    GroupedTable {
        objectName: "userTable"
        anchors.fill: parent
        rows: view.controller.rows
        rowNamePrefix: "userRow"
    }
}
