pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The account tab: its three rows in one section of a grouped table.
Rectangle {
    id: view

    required property UserController controller

    color: Theme.bgGrayColor

    Flickable {
        id: table
        objectName: "userTable"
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
                    required imageSource
                    required accessory
                    required firstInSection
                    required lastInSection

                    objectName: "userRow" + index
                    width: rows.width
                    grouped: true
                    onClicked: view.controller.tableViewDidSelectRowAtIndexPath(index)
                }
            }
        }
    }
}
