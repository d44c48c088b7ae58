import QtQuick
import QtQuick.Controls.Basic

// A plain table row of text in the system font at 14: one line cut at the end, or (multiline)
// as many lines as the text needs, wrapped by words and inside a word only when it is wider
// than the row. The text item is named textName.
AbstractButton {
    id: cell

    property string textName
    property bool multiline: false

    focusPolicy: Qt.TabFocus
    Accessible.name: text

    background: Rectangle {
        color: cell.down ? "#0a7cf0" : "white"

        Rectangle {
            y: parent.height - 1
            width: parent.width
            height: 1
            color: "#e0e0e0"
        }
    }

    contentItem: Item {
        clip: true

        PlainText {
            objectName: cell.textName
            x: 6
            width: parent.width - 12
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: cell.multiline ? Text.Wrap : Text.NoWrap
            elide: cell.multiline ? Text.ElideNone : Text.ElideRight
            color: cell.down ? "white" : "black"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            text: cell.text
        }
    }
}
