import QtQuick
import Brisa

// A rounded cell of the feedback table, inset in the table's column.
Rectangle {
    x: 10
    width: parent.width - 20
    radius: 9
    color: "white"
    border.color: Theme.tableBorderColor
    clip: true
}
