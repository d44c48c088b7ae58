import QtQuick
import QtQuick.Controls.Basic
import Brisa

// What a TableCell shows: image, text and detail text, accessory; the cell hands it its
// properties (cellName is its objectName).
Item {
    id: content

    property bool grouped
    property url imageSource
    property string text
    property string detailText
    property string accessory
    property int textPixelSize
    property int detailPixelSize
    property string cellName

    signal accessoryClicked

    Image {
        id: image
        x: content.grouped ? 18 : 8
        anchors.verticalCenter: parent.verticalCenter
        visible: status === Image.Ready
        source: content.imageSource
    }

    Column {
        anchors.left: image.visible ? image.right : parent.left
        anchors.leftMargin: image.visible ? 8 : (content.grouped ? 20 : 10)
        anchors.right: accessoryBox.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter

        PlainText {
            width: parent.width
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: content.textPixelSize
            font.bold: true
            text: content.text
            Accessible.ignored: true
        }
        PlainText {
            width: parent.width
            visible: text !== ""
            elide: Text.ElideRight
            color: Theme.detailTextColor
            font.family: Theme.fontFamily
            font.pixelSize: content.detailPixelSize
            text: content.detailText
            Accessible.ignored: true
        }
    }

    Item {
        id: accessoryBox
        anchors.right: parent.right
        anchors.rightMargin: content.grouped ? 18 : 8
        anchors.verticalCenter: parent.verticalCenter
        width: content.accessory === "" ? 0 : 30
        height: 30

        PlainText {
            anchors.centerIn: parent
            visible: content.accessory === "disclosureIndicator" || content.accessory === "checkmark"
            color: content.accessory === "checkmark" ? Theme.buttonTextColor : Theme.accessoryColor
            font.pixelSize: 22
            font.bold: true
            text: content.accessory === "checkmark" ? "✓" : "›"
            Accessible.ignored: true
        }

        AbstractButton {
            id: detailButton
            objectName: content.cellName !== "" ? content.cellName + "Accessory" : ""
            focusPolicy: Qt.TabFocus
            anchors.fill: parent
            visible: content.accessory === "detailDisclosureButton"
            Accessible.name: "详情"
            onClicked: content.accessoryClicked()
            Keys.onReturnPressed: event => { if (!event.isAutoRepeat) detailButton.clicked() }
            Keys.onEnterPressed: event => { if (!event.isAutoRepeat) detailButton.clicked() }

            FocusFrame {
                inset: 0
                radius: 15
            }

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
                Accessible.ignored: true
            }
        }
    }
}
