import QtQuick
import QtQuick.Controls.Basic
import Brisa

// A plain table row of text in the system font at 14: one line cut at the end, or (multiline)
// as many lines as the text needs, wrapped by words and inside a word only when it is wider
// than the row. The text item is named textName.
AbstractButton {
    id: cell

    property string textName
    property bool multiline: false

    focusPolicy: Qt.TabFocus
    // A row that takes no touch is read as text, not as a button (whose own role wins over
    // Accessible.role).
    AccessibleTraits.role: enabled ? Accessible.NoRole : Accessible.StaticText
    Accessible.name: text
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) cell.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) cell.clicked() }

    FocusFrame {
        surface: cell.down ? Theme.selectionColor : "white"
    }

    background: Rectangle {
        color: cell.down ? Theme.selectionColor : "white"

        Rectangle {
            y: parent.height - 1
            width: parent.width
            height: 1
            color: Theme.rowSeparatorColor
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
            Accessible.ignored: true
        }
    }
}
