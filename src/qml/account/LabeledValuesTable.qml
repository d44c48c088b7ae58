pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// A grouped table of label/value rows: the label in the plain system font at 13, right-aligned
// in blue, the value beside it. Rows cannot be selected.
Flickable {
    id: table

    property TableRowModel rows

    contentWidth: width
    contentHeight: column.height + 20
    boundsBehavior: Flickable.DragOverBounds

    Rectangle {
        id: card
        x: 10
        y: 10
        width: table.width - 20
        height: column.height
        visible: repeater.count > 0
        radius: 8
        color: "white"
        border.color: Theme.tableBorderColor
    }

    Column {
        id: column
        x: card.x
        y: card.y
        width: card.width

        Repeater {
            id: repeater
            model: table.rows

            Item {
                required property int index
                required property string text
                required property string detailText

                objectName: "valueRow" + index
                width: column.width
                height: 44

                PlainText {
                    objectName: "nameLabel" + parent.index
                    x: 0
                    width: 83
                    height: parent.height
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.labelTextColor
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    text: parent.text
                }

                PlainText {
                    objectName: "valueLabel" + parent.index
                    x: 93
                    width: parent.width - x - 8
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: "black"
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                    text: parent.detailText
                }

                Rectangle {
                    visible: parent.index < repeater.count - 1
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.rowSeparatorColor
                }
            }
        }
    }
}
