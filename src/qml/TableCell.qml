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
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: cell.grouped ? 10 : 0
            anchors.rightMargin: cell.grouped ? 10 : 0
            radius: cell.grouped && (cell.firstInSection || cell.lastInSection) ? 8 : 0
            color: cell.down ? Theme.cellPressedColor : "white"
            border.color: cell.grouped ? Theme.separatorColor : "transparent"

            // Square off the corners that face the neighbouring rows.
            Rectangle {
                visible: cell.grouped && !cell.firstInSection && cell.lastInSection
                width: parent.width
                height: parent.radius
                color: parent.color
                border.color: parent.border.color
            }
            Rectangle {
                visible: cell.grouped && cell.firstInSection && !cell.lastInSection
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
                border.color: parent.border.color
            }
        }
        Rectangle {
            visible: !cell.lastInSection
            anchors.bottom: parent.bottom
            x: cell.grouped ? 10 : 0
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
