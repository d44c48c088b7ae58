import QtQuick
import Brisa

// The agent's personal details as label/value rows.
Rectangle {
    id: view

    required property var controller

    color: Theme.bgGrayColor

    GroupedTable {
        objectName: "userInfoTable"
        anchors.fill: parent
        rows: view.controller.mTableView
        cellKind: "labelValue"
        rowNamePrefix: "valueRow"
        sideInset: 10
    }
}
