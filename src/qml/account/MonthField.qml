import QtQuick
import QtQuick.Controls.Basic
import Brisa

// A month field: a rounded text box with the calendar at its right. It takes no typing;
// a tap opens the month chooser. A screen reader reads it as a button named by its caption
// (accessibleLabel, which a CaptionText sets) and the month it shows.
AbstractButton {
    id: field

    property string placeholder
    property string accessibleLabel

    focusPolicy: Qt.TabFocus
    readonly property string shown: text !== "" ? text : placeholder

    Accessible.name: accessibleLabel !== "" ? accessibleLabel + " " + shown : shown
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) field.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) field.clicked() }

    FocusFrame {
        radius: 7
    }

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
