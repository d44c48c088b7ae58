import QtQuick
import QtQuick.Controls.Basic
import Brisa

// A table row for the screens' lists: image, text, detail text below it, and an accessory
// ("disclosureIndicator", "detailDisclosureButton", "checkmark" or none). In a grouped table
// the first and last rows of a section round their outer corners.
// Give it an objectName; the detail button is then named objectName + "Accessory".
AbstractButton {
    id: cell

    property string detailText
    property url imageSource
    property string accessory
    property bool grouped: false
    property bool firstInSection: true
    property bool lastInSection: true
    property int textPixelSize: 18
    property int detailPixelSize: 14

    signal accessoryClicked

    implicitHeight: 44
    implicitWidth: 320
    focusPolicy: Qt.TabFocus
    // One node per row: the title as name, the detail text as description; the detail button
    // is its child.
    Accessible.name: text
    Accessible.description: detailText
    Accessible.selectable: accessory === "checkmark"
    Accessible.selected: accessory === "checkmark"
    // Return opens the row as Space and a tap do.
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) cell.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) cell.clicked() }

    FocusFrame {
        sideInset: cell.grouped ? 11 : 1
        surface: cell.down ? Theme.cellPressedColor : "white"
    }

    background: Item {
        // In a grouped table each row draws its part of its section's card: the card reaches
        // past the row's ends that face other rows, and the row cuts it there, so corners and
        // the card's border show only at the ends of a section, and one separator between rows.
        clip: cell.grouped

        Rectangle {
            readonly property real reach: cell.grouped ? radius + 2 : 0

            x: cell.grouped ? 10 : 0
            y: cell.firstInSection ? 0 : -reach
            width: parent.width - 2 * x
            height: parent.height + (cell.firstInSection ? 0 : reach) + (cell.lastInSection ? 0 : reach)
            radius: cell.grouped ? 8 : 0
            color: cell.down ? Theme.cellPressedColor : "white"
            border.color: cell.grouped ? Theme.separatorColor : "transparent"
        }
        Rectangle {
            visible: !cell.lastInSection
            anchors.bottom: parent.bottom
            x: cell.grouped ? 11 : 0
            width: parent.width - 2 * x
            height: 1
            color: Theme.rowSeparatorColor
        }
    }

    contentItem: TableCellContent {
        grouped: cell.grouped
        imageSource: cell.imageSource
        text: cell.text
        detailText: cell.detailText
        accessory: cell.accessory
        textPixelSize: cell.textPixelSize
        detailPixelSize: cell.detailPixelSize
        cellName: cell.objectName
        onAccessoryClicked: cell.accessoryClicked()
    }
}
