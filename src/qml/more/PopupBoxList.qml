pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The list of a selection box, carried by its alert. It lies over the alert's empty message
// lines at its own place in the alert.
Item {
    id: list

    property PopupViewController controller

    readonly property rect frame: controller ? controller.popUpBoxTableViewFrame : Qt.rect(0, 0, 0, 0)
    // Where the alert put us: the list is placed from the alert's top instead.
    readonly property real placedAt: parent ? parent.y : 0

    implicitHeight: Math.max(0, frame.y + frame.height - placedAt)

    ListView {
        id: table
        objectName: "popUpBoxTableView"
        x: list.parent ? (list.parent.width - list.frame.width) / 2 : list.frame.x
        y: list.frame.y - list.placedAt
        width: list.frame.width
        height: list.frame.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: list.controller ? list.controller.popUpBoxDatasource : []

        Rectangle {
            z: -1
            anchors.fill: parent
            color: "white"
            radius: 4
        }

        delegate: AbstractButton {
            id: choice

            required property int index
            required property string modelData

            objectName: "suggestTypeRow" + index
            focusPolicy: Qt.TabFocus
            width: table.width
            height: list.controller.rowHeight
            text: modelData
            Accessible.name: modelData
            onClicked: list.controller.tableViewDidSelectRowAtIndexPath(index)
            Keys.onReturnPressed: event => { if (!event.isAutoRepeat) choice.clicked() }
            Keys.onEnterPressed: event => { if (!event.isAutoRepeat) choice.clicked() }

            FocusFrame {
                surface: choice.down ? Theme.selectionColor : "white"
            }

            background: Rectangle {
                color: choice.down ? Theme.selectionColor : "transparent"

                Rectangle {
                    y: parent.height - 1
                    width: parent.width
                    height: 1
                    color: Theme.rowSeparatorColor
                }
            }

            contentItem: PlainText {
                leftPadding: 10
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: choice.down ? "white" : "black"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                text: choice.modelData
                Accessible.ignored: true
            }
        }
    }
}
