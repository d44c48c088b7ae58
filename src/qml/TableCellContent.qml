import QtQuick
import QtQuick.Controls.Basic
import Brisa

// What a TableCell shows: image, text and detail text, accessory.
Item {
    id: content

    required property TableCell row

    Image {
        id: image
        x: content.row.grouped ? 18 : 8
        anchors.verticalCenter: parent.verticalCenter
        visible: status === Image.Ready
        source: content.row.imageSource
    }

    Column {
        anchors.left: image.visible ? image.right : parent.left
        anchors.leftMargin: image.visible ? 8 : (content.row.grouped ? 20 : 10)
        anchors.right: accessoryBox.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter

        PlainText {
            width: parent.width
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: content.row.textPixelSize
            font.bold: true
            text: content.row.text
        }
        PlainText {
            width: parent.width
            visible: text !== ""
            elide: Text.ElideRight
            color: "#808080"
            font.family: Theme.fontFamily
            font.pixelSize: content.row.detailPixelSize
            text: content.row.detailText
        }
    }

    Item {
        id: accessoryBox
        anchors.right: parent.right
        anchors.rightMargin: content.row.grouped ? 18 : 8
        anchors.verticalCenter: parent.verticalCenter
        width: content.row.accessory === "" ? 0 : 30
        height: 30

        PlainText {
            anchors.centerIn: parent
            visible: content.row.accessory === "disclosureIndicator" || content.row.accessory === "checkmark"
            color: content.row.accessory === "checkmark" ? Theme.buttonTextColor : "#999999"
            font.pixelSize: 22
            font.bold: true
            text: content.row.accessory === "checkmark" ? "✓" : "›"
        }

        AbstractButton {
            id: detailButton
            objectName: content.row.objectName !== "" ? content.row.objectName + "Accessory" : ""
            anchors.fill: parent
            visible: content.row.accessory === "detailDisclosureButton"
            Accessible.name: "详情"
            onClicked: content.row.accessoryClicked()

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
