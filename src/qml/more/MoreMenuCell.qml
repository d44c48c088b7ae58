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

    background: Item {
        clip: true

        // The card: its rounded corners show only at the ends of a section.
        Rectangle {
            x: 0
            y: cell.firstRow ? 0 : -cell.cornerRadius - 2
            width: parent.width
            height: parent.height + (cell.firstRow ? 0 : cell.cornerRadius + 2)
                    + (cell.lastRow ? 0 : cell.cornerRadius + 2)
            radius: cell.cornerRadius
            color: cell.highlighted ? "#0a7cf0" : "white"
            border.color: "#acacac"
        }

        Rectangle {
            visible: !cell.lastRow
            x: 1
            y: cell.height - 1
            width: cell.width - 2
            height: 1
            color: "#acacac"
        }
    }

    contentItem: Item {
        Image {
            id: icon
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            source: cell.imageSource
            sourceSize: Qt.size(28, 28)
        }

        PlainText {
            anchors.left: icon.right
            anchors.leftMargin: 10
            anchors.right: detail.visible ? detail.left : chevron.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            color: cell.highlighted ? "white" : "black"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
            text: cell.text
        }

        PlainText {
            id: detail
            objectName: cell.objectName + "Detail"
            visible: cell.cellStyle === "value1"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            color: cell.highlighted ? "white" : "#385487"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            text: cell.detailText
        }

        MoreChevron {
            id: chevron
            objectName: cell.objectName + "Chevron"
            visible: cell.accessory === "disclosureIndicator"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            color: cell.highlighted ? "white" : "#8e8e93"
        }
    }
}
