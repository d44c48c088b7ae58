import QtQuick
import Brisa

// The agent's bank account as label/value rows.
Rectangle {
    id: view

    required property var controller

    color: Theme.bgGrayColor

    GroupedTable {
        objectName: "userBankTable"
        anchors.fill: parent
        rows: view.controller.mTableView
        cellKind: "labelValue"
        rowNamePrefix: "valueRow"
        sideInset: 10
    }
}
