import QtQuick
import QtQuick.Controls.Basic
import Brisa

// One row of a grouped settings table: icon, bold title, the detail text at the right of a
// Value1 row and the disclosure mark. Each row draws its part of its section's rounded card.
AbstractButton {
    id: cell

    property string detailText: ""
    property string cellStyle: "default"
    property url imageSource
    property string accessory: ""
    property bool firstRow: false
    property bool lastRow: false
    property bool highlights: true

    readonly property bool highlighted: cell.down && cell.highlights
    readonly property real cornerRadius: 9

    implicitHeight: 44
    focusPolicy: Qt.TabFocus
    Accessible.name: cellStyle === "value1" ? text + " " + detailText : text
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) cell.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) cell.clicked() }

    FocusFrame {
        inset: 2
        radius: cell.cornerRadius - 2
        surface: cell.highlighted ? Theme.selectionColor : "white"
    }

    background: SectionCard {
        firstRow: cell.firstRow
        lastRow: cell.lastRow
        cornerRadius: cell.cornerRadius
        color: cell.highlighted ? Theme.selectionColor : "white"

        Rectangle {
            visible: !cell.lastRow
            x: 1
            y: cell.height - 1
            width: cell.width - 2
            height: 1
            color: Theme.tableBorderColor
        }
    }

    contentItem: MoreMenuCellContent {
        imageSource: cell.imageSource
        highlighted: cell.highlighted
        text: cell.text
        cellStyle: cell.cellStyle
        detailText: cell.detailText
        accessory: cell.accessory
        cellName: cell.objectName
    }
}
