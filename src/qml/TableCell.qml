import QtQuick
import QtQuick.Controls.Basic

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
    Accessible.name: text

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: cell.grouped ? 10 : 0
            anchors.rightMargin: cell.grouped ? 10 : 0
            radius: cell.grouped && (cell.firstInSection || cell.lastInSection) ? 8 : 0
            color: cell.down ? "#d9e6f2" : "white"
            border.color: cell.grouped ? "#c8c7cc" : "transparent"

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
            color: "#e0e0e0"
        }
    }

    contentItem: Item {
        Image {
            id: image
            x: cell.grouped ? 18 : 8
            anchors.verticalCenter: parent.verticalCenter
            visible: status === Image.Ready
            source: cell.imageSource
        }

        Column {
            anchors.left: image.visible ? image.right : parent.left
            anchors.leftMargin: image.visible ? 8 : (cell.grouped ? 20 : 10)
            anchors.right: accessoryBox.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter

            PlainText {
                width: parent.width
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: cell.textPixelSize
                font.bold: true
                text: cell.text
            }
            PlainText {
                width: parent.width
                visible: text !== ""
                elide: Text.ElideRight
                color: "#808080"
                font.family: Theme.fontFamily
                font.pixelSize: cell.detailPixelSize
                text: cell.detailText
            }
        }

        Item {
            id: accessoryBox
            anchors.right: parent.right
            anchors.rightMargin: cell.grouped ? 18 : 8
            anchors.verticalCenter: parent.verticalCenter
            width: cell.accessory === "" ? 0 : 30
            height: 30

            PlainText {
                anchors.centerIn: parent
                visible: cell.accessory === "disclosureIndicator" || cell.accessory === "checkmark"
                color: cell.accessory === "checkmark" ? Theme.buttonTextColor : "#999999"
                font.pixelSize: 22
                font.bold: true
                text: cell.accessory === "checkmark" ? "✓" : "›"
            }

            AbstractButton {
                id: detailButton
                objectName: cell.objectName !== "" ? cell.objectName + "Accessory" : ""
                focusPolicy: Qt.TabFocus
                anchors.fill: parent
                visible: cell.accessory === "detailDisclosureButton"
                Accessible.name: "详情"
                onClicked: cell.accessoryClicked()

                background: Rectangle {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    radius: 12
                    color: detailButton.down ? Qt.darker(Theme.navigationBarBgColor, 1.3) : Theme.navigationBarBgColor
                    border.color: "white"
                    border.width: 2
                }
                contentItem: PlainText {
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "white"
                    font.pixelSize: 18
                    font.bold: true
                    text: "›"
                }
            }
        }
    }
}
