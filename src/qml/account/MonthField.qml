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
        border.color: field.down ? Theme.navigationBarBgColor : Theme.fieldBorderColor
    }

    contentItem: MonthFieldContent {
        text: field.text
        placeholder: field.placeholder
    }
}
