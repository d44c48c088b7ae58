import QtQuick
import Brisa

// A row of label and value (a Value2 cell): the label in the plain system font at 13,
// right-aligned in blue, the value beside it in bold. The row cannot be selected; it draws no
// card of its own, only the line below it. The labels are named labelName and valueName.
// A screen reader reads the row as one text: the label, then the value.
Item {
    id: cell

    property string labelName
    property string valueName
    property string label
    property string value
    property bool lastInSection: true

    Accessible.role: Accessible.StaticText
    Accessible.name: value !== "" ? label + " " + value : label

    PlainText {
        objectName: cell.labelName
        x: 0
        width: 83
        height: parent.height
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.labelTextColor
        font.family: Theme.fontFamily
        font.pixelSize: 13
        text: cell.label
        Accessible.ignored: true
    }

    PlainText {
        objectName: cell.valueName
        x: 93
        width: parent.width - x - 8
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: "black"
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.bold: true
        text: cell.value
        Accessible.ignored: true
    }

    Rectangle {
        visible: !cell.lastInSection
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.rowSeparatorColor
    }
}
