import QtQuick
import Brisa

// A section title of the feedback table, over the full width of the table's column.
PlainText {
    x: 20
    width: parent.width - 40
    verticalAlignment: Text.AlignBottom
    bottomPadding: 6
    color: Theme.headerTextColor
    style: Text.Raised
    styleColor: "white"
    font.family: Theme.fontFamily
    font.pixelSize: 17
    font.bold: true
}
