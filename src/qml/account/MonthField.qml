import QtQuick
import QtQuick.Controls.Basic
import Brisa

// A month field: a rounded text box with the calendar at its right. It takes no typing;
// a tap opens the month chooser.
AbstractButton {
    id: field

    property string placeholder

    focusPolicy: Qt.TabFocus
    Accessible.name: text !== "" ? text : placeholder

    background: Rectangle {
        radius: 7
        color: "white"
        border.color: field.down ? Theme.navigationBarBgColor : "#9a9a9a"
    }

    contentItem: Item {
        PlainText {
            x: 8
            width: parent.width - calendar.width - 12
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: field.text !== "" ? "black" : "#b3b3b3"
            font.family: Theme.fontFamily
            font.pixelSize: 15
            text: field.text !== "" ? field.text : field.placeholder
        }

        Image {
            id: calendar
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/brisa/images/calendar.png"
        }
    }
}
