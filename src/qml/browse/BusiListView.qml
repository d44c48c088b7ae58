import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The business list: its rows in a grouped table, and the hint of an empty list.
Rectangle {
    id: view

    required property var controller

    color: Theme.bgGrayColor

    GroupedTable {
        objectName: "busiTable"
        anchors.fill: parent
        rows: view.controller.rows
        rowNamePrefix: "busiRow"
    }

    PlainText {
        objectName: "emptyHint"
        x: 8
        y: 0
        width: view.width - 16
        height: 30
        visible: view.controller.hintShown
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: "black"
        font.family: Theme.fontFamily
        font.pixelSize: 17
        text: view.controller.hintText
    }
}
