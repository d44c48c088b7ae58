pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The business list: its rows in a grouped table, and the hint of an empty list.
Rectangle {
    id: view

    required property BusiListController controller

    color: Theme.bgGrayColor

    Flickable {
        id: table
        objectName: "busiTable"
        anchors.fill: parent
        contentWidth: width
        contentHeight: rows.height + 20
        boundsBehavior: Flickable.DragOverBounds

        Column {
            id: rows
            y: 10
            width: table.width

            Repeater {
                model: view.controller.rows

                TableCell {
                    required property int index
                    required text
                    required detailText
                    required imageSource
                    required accessory
                    required firstInSection
                    required lastInSection
                    required property real rowHeight

                    objectName: "busiRow" + index
                    width: rows.width
                    height: rowHeight
                    grouped: true
                    onClicked: view.controller.tableViewDidSelectRowAtIndexPath(index)
                    onAccessoryClicked: view.controller.tableViewAccessoryButtonTappedForRowWithIndexPath(index)
                }
            }
        }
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
